// Turns Ctrl+Break into a beep for the whole run.
#pragma once

#include <stdint.h>

struct BreakGuard {
    uint32_t savedVector;
};

void BreakGuardInit(BreakGuard& guard);
void BreakGuardDone(BreakGuard& guard);
// The program's one guard, installed at start-up and restored on every way
// out.
void ProgramBreakGuardInit();
// Every way out: the Ctrl-Break vector back in place, then exit.
[[noreturn]] void EndProgram(uint8_t exitCode);
