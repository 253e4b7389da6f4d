// MIXREG PORT ITEM...: writes and reads mixer registers of the card at PORT
// (hexadecimal, e.g. 220), item by item: "RR=VV" writes VV to register RR,
// "RR" prints "RR VV" with what the register reads. The harness uses it to
// give a referee the power-on levels the scenarios assume; the device
// probes use it to see what a mixer keeps.
#include "console/platform.h"
#include "dos/tools/dos_file.h"
#include "dos/tools/tool_args.h"

namespace {

const uint16_t IndexPort = 4;
const uint16_t DataPort = 5;

bool ParseHex(const char* text, uint16_t& value) {
    value = 0;
    uint8_t digits = 0;
    for (; *text != 0 && *text != '='; ++text, ++digits) {
        char c = *text;
        uint8_t nibble;
        if (c >= '0' && c <= '9')
            nibble = static_cast<uint8_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            nibble = static_cast<uint8_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            nibble = static_cast<uint8_t>(c - 'a' + 10);
        else
            return false;
        value = static_cast<uint16_t>(value * 16 + nibble);
    }
    return digits > 0 && digits <= 4;
}

const char* ValueOf(const char* item) {
    for (; *item != 0; ++item)
        if (*item == '=')
            return item + 1;
    return nullptr;
}

[[noreturn]] void Usage() {
    PrintText("usage: MIXREG PORT RR[=VV]...\r\n");
    ProgramExit(2);
}

void RunItem(uint16_t port, const char* item) {
    uint16_t reg;
    uint16_t value;
    const char* written = ValueOf(item);
    if (!ParseHex(item, reg) || reg > 0xFF ||
        (written && (!ParseHex(written, value) || value > 0xFF)))
        Usage();
    PortOut(static_cast<uint16_t>(port + IndexPort), static_cast<uint8_t>(reg));
    if (written) {
        PortOut(static_cast<uint16_t>(port + DataPort), static_cast<uint8_t>(value));
        return;
    }
    char line[8];
    FormatHex(line, reg, 2);
    line[2] = ' ';
    FormatHex(line + 3, PortIn(static_cast<uint16_t>(port + DataPort)), 2);
    PrintText(line);
    PrintText("\r\n");
}

} // namespace

extern "C" [[noreturn]] void DosMain() {
    ToolArgs args;
    ReadToolArgs(args);
    uint16_t port;
    if (args.count < 2 || !ParseHex(args.word[0], port))
        Usage();
    for (uint8_t i = 1; i < args.count; ++i)
        RunItem(port, args.word[i]);
    ProgramExit(0);
}
