// The host launchers' command line: options that begin with "--" set up the
// simulated machine, every other argument is a DOS parameter, in order.
#pragma once

#include "host/launcher/key_script.h"
#include "host/launcher/sound.h"
#include "host/sim/machine.h"

#include <string>
#include <vector>

struct HelpExample {
    const char* arguments; // after the program's name
    const char* what;
};

// What the launcher tells of the program it runs.
struct LaunchedProgram {
    const char* installName;     // its name in bin/ (argv[0] is shown when it is a plain name)
    bool takesDosParameters;     // the demo takes none
    const char* about;           // the help's paragraph under the usage lines
    const HelpExample* examples; // ended by one without arguments
};
extern const LaunchedProgram TavlinProgram, DemoProgram;

struct LaunchOptions {
    MachineConfig machine;
    bool help = false;
    bool version = false;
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
    std::string hint;  // then, when known: what the option takes
    // Where the option is documented: the options kept out of --help are
    // in the manual alone (tavlin-demo's refers to tavlin's for them).
    const char* documented = "--help";
};

// argv[0] is skipped. The DOS parameters are joined into the command tail.
LaunchOptions ParseLaunchOptions(int argc, const char* const* argv);
// program: the name the launcher was started as.
std::string LaunchHelpText(const char* program, const LaunchedProgram& launched);
// The tail as COMMAND.COM builds it: a blank before each word, at most 127
// characters.
// The most characters of a DOS command tail (before its CR).
const size_t MostTailCharacters = 126;
std::string JoinCommandTail(const std::vector<std::string>& parameters);
