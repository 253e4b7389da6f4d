// QEMUEXIT: the last command of a QEMU run. It puts 0 out on the debug
// console port (E9h) and keeps the screen still for half a second, so the
// harness can capture what the display shows at the end, then ends QEMU
// through its isa-debug-exit device at port 501h (QEMU exits with status 1).
// Elsewhere both ports are unused and it just returns.
#include "console/platform.h"
#include "dos/far_memory.h"

namespace {

const uint16_t DebugPort = 0xE9;
const uint16_t ExitPort = 0x501;
const uint32_t HoldTicks = 9; // about half a second

uint32_t Ticks() {
    return static_cast<uint32_t>(FarPeekWord(0x40, 0x6E)) << 16 | FarPeekWord(0x40, 0x6C);
}

} // namespace

extern "C" [[noreturn]] void DosMain() {
    PortOut(DebugPort, 0);
    uint32_t start = Ticks();
    while (Ticks() - start < HoldTicks) {
    }
    PortOut(ExitPort, 0);
    ProgramExit(0);
}
