// SETCLOCK TICKS: sets the BIOS tick count (INT 1Ah, function 01h) to TICKS
// (decimal, ticks since midnight) right after a tick begins, so a program
// started next reads the time of day that count gives for a whole tick;
// then prints the time DOS reads back (INT 21h 2Ch) as "HH:MM:SS.hh". The
// harness sets the referee's clock with it to the time the host's runs at.
#include "console/platform.h"
#include "dos/far_memory.h"
#include "dos/interrupts.h"
#include "dos/tools/dos_file.h"
#include "dos/tools/tool_args.h"

namespace {

const uint32_t TicksPerDay = 0x1800B0;

uint32_t Ticks() {
    return static_cast<uint32_t>(FarPeekWord(0x40, 0x6E)) << 16 | FarPeekWord(0x40, 0x6C);
}

bool ParseTicks(const char* text, uint32_t& value) {
    value = 0;
    uint8_t digits = 0;
    for (; *text != 0; ++text, ++digits) {
        if (*text < '0' || *text > '9' || digits == 7)
            return false;
        value = value * 10 + static_cast<uint32_t>(*text - '0');
    }
    return digits > 0 && value < TicksPerDay;
}

void PutTwo(char* out, uint8_t value) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

} // namespace

extern "C" [[noreturn]] void DosMain() {
    ToolArgs args;
    ReadToolArgs(args);
    uint32_t ticks = 0;
    if (args.count != 1 || !ParseTicks(args.word[0], ticks)) {
        PrintText("usage: SETCLOCK TICKS (0 to 1573039)\r\n");
        ProgramExit(2);
    }
    uint32_t start = Ticks();
    while (Ticks() == start) {
    }
    Registers r{};
    r.ax = 0x0100;
    r.cx = static_cast<uint16_t>(ticks >> 16);
    r.dx = static_cast<uint16_t>(ticks);
    Interrupt<0x1A>(r);
    TimeOfDay t = DosGetTime();
    char line[] = "00:00:00.00\r\n";
    PutTwo(line, t.hour);
    PutTwo(line + 3, t.minute);
    PutTwo(line + 6, t.second);
    PutTwo(line + 9, t.hundredths);
    PrintText(line);
    ProgramExit(0);
}
