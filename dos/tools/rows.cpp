// ROWS N: colour text mode 3 with N (25, 28, 43 or 50) rows, as the machine
// of a scenario has it before the program starts.
#include "console/platform.h"
#include "dos/tools/dos_file.h"
#include "dos/tools/tool_args.h"

extern "C" [[noreturn]] void DosMain() {
    ToolArgs args;
    ReadToolArgs(args);
    if (args.count != 1) {
        PrintText("usage: ROWS N\r\n");
        ProgramExit(2);
    }
    BiosSetTextMode(static_cast<uint8_t>(ParseDecimal(args.word[0])));
    ProgramExit(0);
}
