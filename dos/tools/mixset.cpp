// MIXSET PORT RR=VV | RR-SS=VV ...: writes mixer registers of the sound
// card at PORT (hex, e.g. 220), each value VV (hex) to register RR or to
// every register RR..SS, in the order given. A QEMU run uses it to start
// its SB16 from the simulated PC's power-on levels, as ROWS starts the
// screen in the scenario's text mode. A write to register 00h resets the
// mixer first, as on any SB Pro or SB16.
#include "console/platform.h"
#include "dos/tools/dos_file.h"
#include "dos/tools/tool_args.h"

namespace {

// Answers the hex number at text, moving text past it; -1 when none.
int32_t ReadHex(const char*& text) {
    int32_t value = -1;
    for (;; ++text) {
        char c = *text;
        int32_t digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                               : -1;
        if (digit < 0 || value > 0xFFF)
            return value;
        value = (value < 0 ? 0 : value * 16) + digit;
    }
}

[[noreturn]] void Usage() {
    PrintText("usage: MIXSET PORT RR=VV | RR-SS=VV ...\r\n");
    ProgramExit(2);
}

} // namespace

extern "C" [[noreturn]] void DosMain() {
    ToolArgs args;
    ReadToolArgs(args);
    const char* text = args.count > 0 ? args.word[0] : "";
    int32_t port = ReadHex(text);
    if (args.count < 2 || *text != 0 || port < 0x210 || port > 0x290)
        Usage();
    for (uint8_t i = 1; i < args.count; ++i) {
        text = args.word[i];
        int32_t first = ReadHex(text);
        int32_t last = first;
        if (*text == '-') {
            ++text;
            last = ReadHex(text);
        }
        if (*text++ != '=')
            Usage();
        int32_t value = ReadHex(text);
        if (first < 0 || last < first || last > 0xFF || value < 0 || value > 0xFF || *text != 0)
            Usage();
        for (int32_t r = first; r <= last; ++r) {
            PortOut(static_cast<uint16_t>(port + 4), static_cast<uint8_t>(r));
            PortOut(static_cast<uint16_t>(port + 5), static_cast<uint8_t>(value));
        }
    }
    ProgramExit(0);
}
