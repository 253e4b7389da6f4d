// The I/O bus: a table of handlers by port. A port nobody answers reads FFh,
// as on an ISA bus with nothing behind the address. Every access costs a
// microsecond of virtual time, so polling loops see the clock move.
#include "host/sim/bus.h"

#include "host/sim/clock.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct Handler {
    PortReader reader = nullptr;
    PortWriter writer = nullptr;
};

struct Bus {
    std::array<Handler, 65536> handlers;
    // The ranges attached since the last reset: only they need clearing
    // (the whole table is a megabyte). Past a few dozen, all of it is.
    std::vector<std::pair<uint16_t, uint16_t>> attached;
    bool clearAll = false;
    bool logging = false;
    std::vector<PortAccess> log;
};

Bus bus;

const uint64_t AccessCost = 1;
const size_t MaxAttachedRanges = 32;

} // namespace

void SimBusReset() {
    if (bus.clearAll)
        bus.handlers.fill(Handler{});
    else
        for (const auto& [first, last] : bus.attached)
            std::fill(bus.handlers.begin() + first, bus.handlers.begin() + last + 1, Handler{});
    bus.attached.clear();
    bus.clearAll = false;
    bus.log.clear();
    bus.logging = false;
}

void SimBusAttach(uint16_t first, uint16_t last, PortReader reader, PortWriter writer) {
    if (bus.attached.size() < MaxAttachedRanges)
        bus.attached.emplace_back(first, last);
    else
        bus.clearAll = true;
    for (uint32_t port = first; port <= last; ++port)
        bus.handlers[port] = Handler{reader, writer};
}

void SimBusLogging(bool on) {
    bus.logging = on;
}

const std::vector<PortAccess>& SimBusLog() {
    return bus.log;
}

void SimBusClearLog() {
    bus.log.clear();
}

namespace {

// Out of the way of the accesses themselves, which then need no stack
// frame of their own to speak of (a program polls ports a million times a
// second).
[[gnu::noinline, gnu::cold]] void Log(bool write, uint16_t port, uint8_t value) {
    bus.log.push_back(PortAccess{write, port, value});
}

} // namespace

uint8_t SimPortIn(uint16_t port) {
    SimAdvance(AccessCost);
    const Handler& handler = bus.handlers[port];
    uint8_t value = handler.reader ? handler.reader(port) : 0xFF;
    if (bus.logging)
        Log(false, port, value);
    return value;
}

void SimPortOut(uint16_t port, uint8_t value) {
    SimAdvance(AccessCost);
    if (bus.logging)
        Log(true, port, value);
    const Handler& handler = bus.handlers[port];
    if (handler.writer)
        handler.writer(port, value);
}
