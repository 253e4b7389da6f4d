/*
 * Carries one launch from the command line to an exit code. Parsed options configure the machine,
 * kept state is laid over it, a disc chosen on the command line goes in last, and then the program
 * runs. Afterwards the state is saved, the cells are dumped if asked for, and the screen goes to
 * standard output. Trouble with the state or dump file is only warned about and leaves the exit
 * code alone.
 */
#include "host/launcher/launcher_run.h"

#include "host/launcher/launcher_cell_dump.h"
#include "host/launcher/launcher_options.h"
#include "host/launcher/launcher_state.h"
#include "host/sim/sim.h"
#include "host/terminal/screen_dump.h"

#include <cstdio>
#include <iostream>

namespace {

const int UsageExitCode = 2;
const int NoInputExitCode = 3;

std::string StatePathFor(const LaunchOptions& options) {
    // An empty path switches off both loading and saving; a file really called none needs a path
    // such as ./none.
    if (options.statePath == "none")
        return "";
    return options.statePath.empty() ? DefaultStatePath() : options.statePath;
}

void Warn(const char* program, const std::string& message) {
    std::cerr << program << ": " << message << "\n";
}

// A disc named on the command line replaces the one the kept state left in
// the drive; the same disc again keeps playing where it was.
void ChangeDiscs(const MachineConfig& machine) {
    std::string letters = SimCdLetters();
    for (size_t i = 0; i < letters.size(); ++i) {
        // Drives beyond the list get a default CdDisc: with drives DE and one disc named, E loses
        // what the state left there.
        CdDisc wanted = i < machine.cdDiscs.size() ? machine.cdDiscs[i] : CdDisc{};
        if (SimCdDrive(letters[i]).disc != wanted)
            SimCdInsertDisc(letters[i], wanted);
    }
}

} // namespace

int RunLauncher(int argc, const char* const* argv, const char* programName, void (*entry)()) {
    LaunchOptions options = ParseLaunchOptions(argc, argv);
    if (!options.error.empty()) {
        Warn(programName, options.error + " (see --help)");
        return UsageExitCode;
    }
    if (options.help) {
        std::cout << LaunchHelpText(programName);
        return 0;
    }
    SimPowerOn(options.machine);
    std::string statePath = StatePathFor(options);
    std::string message;
    if (!statePath.empty() && !options.powerCycle && !LoadMachineState(statePath, message))
        Warn(programName, message);
    if (options.discChosen)
        ChangeDiscs(options.machine);

    int code;
    try {
        code = SimRun(entry);
    } catch (const SimNoInput&) {
        Warn(programName, "the program waits for a key and no keyboard is attached");
        // Caught here so that the state is still saved and the screen still shown.
        code = NoInputExitCode;
    }

    if (!statePath.empty() && !SaveMachineState(statePath, message))
        Warn(programName, message);
    if (!options.cellDumpPath.empty() && !WriteCellDump(options.cellDumpPath))
        Warn(programName, "cannot write " + options.cellDumpPath);
    std::string screen = DumpToCursorRow(ColourModeForStdout());
    std::fwrite(screen.data(), 1, screen.size(), stdout);
    std::fflush(stdout);
    return code;
}
