// SCRDUMP FILE: writes the text screen, cursor and rows to FILE.
#include "console/platform.h"
#include "dos/tools/dos_file.h"
#include "dos/tools/screen_dump.h"
#include "dos/tools/tool_args.h"

extern "C" [[noreturn]] void DosMain() {
    ToolArgs args;
    ReadToolArgs(args);
    if (args.count != 1) {
        PrintText("usage: SCRDUMP FILE\r\n");
        ProgramExit(2);
    }
    ProgramExit(WriteScreenDump(args.word[0]) ? 0 : 1);
}
