// One host run of a program on the simulated PC: machine options, the kept
// device state, the run itself and the screen it leaves.
#pragma once

struct LaunchedProgram;

// The launchers: the program named as started (argv[0]), its help and its
// rule on DOS parameters from launched.
int RunLauncher(int argc, const char* const* argv, const LaunchedProgram& launched,
                void (*entry)());
// A program under test or bench, named programName, that takes DOS parameters.
int RunLauncher(int argc, const char* const* argv, const char* programName, void (*entry)());
