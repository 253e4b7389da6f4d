// BRKVEC FILE: writes the INT 1Bh (Ctrl-Break) vector to FILE as
// "SSSS:OOOO" and a line end.
#include "console/platform.h"
#include "dos/tools/dos_file.h"
#include "dos/tools/tool_args.h"

extern "C" [[noreturn]] void DosMain() {
    ToolArgs args;
    ReadToolArgs(args);
    if (args.count != 1) {
        PrintText("usage: BRKVEC FILE\r\n");
        ProgramExit(2);
    }
    uint32_t vector = BreakVectorGet();
    char line[12];
    FormatHex(line, vector >> 16, 4);
    line[4] = ':';
    FormatHex(line + 5, vector & 0xFFFF, 4);
    line[9] = '\r';
    line[10] = '\n';
    line[11] = 0;
    uint16_t file = FileCreate(args.word[0]);
    if (file == NoFile)
        ProgramExit(1);
    bool written = FileWriteText(file, line);
    FileClose(file);
    ProgramExit(written ? 0 : 1);
}
