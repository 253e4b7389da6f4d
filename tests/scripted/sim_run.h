// Runs a program entry on a fresh simulated PC, for tests.
#pragma once

#include "host/sim/machine.h"

#include <string>

struct RunResult {
    int exitCode;
    bool noInput; // the program waited for a key that never came
};

// Powers on a machine built from config (with tail as the command tail)
// and runs entry to its end.
RunResult RunProgram(void (*entry)(), MachineConfig config, const std::string& tail);

// The screen rows first..last as plain UTF-8 lines, trailing blanks dropped.
std::string ScreenText(int first, int last);
