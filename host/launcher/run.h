// One host run of a program on the simulated PC: machine options, the kept
// device state, the run itself and the screen it leaves.
#pragma once

int RunLauncher(int argc, const char* const* argv, const char* programName, void (*entry)());
