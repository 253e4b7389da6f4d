// Tavlin's program entry, the same on DOS and on the simulated PC.
#pragma once

#include <stdint.h>

void TavlinMain();
// Every way out: the Ctrl-Break vector back in place, then exit.
[[noreturn]] void EndProgram(uint8_t exitCode);
