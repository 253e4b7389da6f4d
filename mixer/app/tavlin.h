// Tavlin's program entry, the same on DOS and on the simulated PC.
#pragma once

#include <stdint.h>

void TavlinMain();
// Every module back to its start values, in the fixed order of start-up.
void InitTavlinModules();
// Every way out: the Ctrl-Break vector back in place, then exit.
[[noreturn]] void EndProgram(uint8_t exitCode);
