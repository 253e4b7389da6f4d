// TAVLIN.EXE: the start-up code calls DosMain.
#include "console/platform.h"
#include "mixer/app/tavlin.h"

extern "C" [[noreturn]] void DosMain() {
    TavlinMain();
    ProgramExit(0);
}
