// Interrupt services of the simulated PC that are not video or keyboard:
// the Ctrl-Break vector (INT 1Bh) and MSCDEX on the multiplex interrupt.
// Far addresses of program objects are handed out from a small registry,
// so request packets can carry them as DOS would (segment:offset).
#include "host/sim/interrupts.h"

#include "host/sim/clock.h"
#include "host/sim/machine.h"

#include <cstring>

namespace {

struct Interrupts {
    uint32_t breakVector = SimBiosBreakVector;
    void (*breakHandler)() = nullptr;
    bool mscdex = false;
    std::vector<uint8_t> drives; // drive numbers, 0 = A:
    uint16_t version = 0;
    DeviceRequestHandler deviceRequests = nullptr;
    std::vector<const void*> farObjects;
};

Interrupts interrupts;

const uint32_t FarSegmentBase = 0x8000;

bool IsCdDrive(uint16_t drive) {
    for (uint8_t d : interrupts.drives)
        if (d == drive)
            return true;
    return false;
}

void MscdexCall(SimMultiplex& r, void* buffer) {
    switch (r.ax) {
    case 0x1500:
        r.ax = 0x15FF;
        r.bx = static_cast<uint16_t>(interrupts.drives.size());
        if (!interrupts.drives.empty())
            r.cx = interrupts.drives.front();
        break;
    case 0x150B:
        r.ax = IsCdDrive(r.cx) ? 0x5AD8 : 0x0000;
        r.bx = 0xADAD;
        break;
    case 0x150C:
        r.bx = interrupts.version;
        break;
    case 0x150D:
        if (buffer != nullptr && !interrupts.drives.empty())
            std::memcpy(buffer, interrupts.drives.data(), interrupts.drives.size());
        break;
    case 0x1510:
        // A drive that is not a CD-ROM is refused with error 0Fh (invalid
        // drive) and the packet is not touched.
        if (!IsCdDrive(r.cx))
            r.ax = 0x000F;
        else if (interrupts.deviceRequests != nullptr && buffer != nullptr)
            interrupts.deviceRequests(r.cx, static_cast<uint8_t*>(buffer));
        break;
    default:
        break;
    }
}

} // namespace

void SimInterruptsReset(const MachineConfig& config) {
    interrupts = Interrupts{};
    interrupts.mscdex = config.mscdexPresent;
    interrupts.version = config.mscdexVersion;
    if (config.mscdexPresent)
        for (char letter : config.cdDrives)
            if (letter >= 'A' && letter <= 'Z')
                interrupts.drives.push_back(static_cast<uint8_t>(letter - 'A'));
}

uint32_t SimBreakVector() {
    return interrupts.breakVector;
}
void SimSetBreakVector(uint32_t vector) {
    interrupts.breakVector = vector;
}

void SimInstallBreakHandler(void (*handler)()) {
    interrupts.breakHandler = handler;
    interrupts.breakVector = SimBreakStubVector;
}

void SimCtrlBreak() {
    // The BIOS's own vector is a bare IRET; only the program's stub acts.
    if (interrupts.breakVector == SimBreakStubVector && interrupts.breakHandler != nullptr)
        interrupts.breakHandler();
}

void SimMultiplexCall(SimMultiplex& registers, void* buffer) {
    SimAdvance(50);
    // Without MSCDEX, function 15h goes unanswered: nothing changes.
    if (interrupts.mscdex && (registers.ax >> 8) == 0x15)
        MscdexCall(registers, buffer);
}

void SimSetDeviceRequestHandler(DeviceRequestHandler handler) {
    interrupts.deviceRequests = handler;
}

uint32_t SimFarAddressOf(const void* object) {
    size_t index = 0;
    for (; index < interrupts.farObjects.size(); ++index)
        if (interrupts.farObjects[index] == object)
            break;
    if (index == interrupts.farObjects.size())
        interrupts.farObjects.push_back(object);
    return static_cast<uint32_t>(FarSegmentBase + index) << 16;
}

void* SimResolveFar(uint32_t address) {
    uint32_t segment = address >> 16;
    if ((address & 0xFFFF) != 0 || segment < FarSegmentBase)
        return nullptr;
    size_t index = segment - FarSegmentBase;
    if (index >= interrupts.farObjects.size())
        return nullptr;
    return const_cast<void*>(interrupts.farObjects[index]);
}
