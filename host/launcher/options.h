// The host launchers' command line: options that begin with "--" set up the
// simulated machine, every other argument is a DOS parameter, in order.
#pragma once

#include "host/launcher/key_script.h"
#include "host/launcher/sound.h"
#include "host/sim/sim.h"

#include <string>
#include <vector>

struct LaunchOptions {
    MachineConfig machine;
    bool help = false;
    bool powerCycle = false; // start from power-on defaults
    std::string statePath;   // empty: the default place; "none": no state
    bool discChosen = false; // --no-disc or --cd-image: the drives get these discs
    std::vector<std::string> dosParameters;
    bool scripted = false;        // --keys given: an unattended run
    std::vector<ScriptStep> keys; // its steps
    std::string shotDir = ".";    // where shots of graphic screens go as PNG files
    std::string cellDumpPath;     // end-of-run screen as raw cells (harness)
    SoundOptions sound;
    std::string error; // set when an option was not understood
};

// argv[0] is skipped. The DOS parameters are joined into the command tail.
LaunchOptions ParseLaunchOptions(int argc, const char* const* argv);
std::string LaunchHelpText(const char* program);
// The tail as COMMAND.COM builds it: a blank before each word, at most 127
// characters.
// The most characters of a DOS command tail (before its CR).
const size_t MostTailCharacters = 126;
std::string JoinCommandTail(const std::vector<std::string>& parameters);
