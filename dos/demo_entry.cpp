// DEMO.EXE: the start-up code calls DosMain.
#include "console/platform.h"
#include "demo/demo.h"

extern "C" [[noreturn]] void DosMain() {
    DemoMain();
    ProgramExit(0);
}
