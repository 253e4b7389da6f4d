#include "host/launcher/run.h"

#include "host/launcher/cell_dump.h"
#include "host/launcher/key_script_player.h"
#include "host/launcher/options.h"
#include "host/launcher/sound.h"
#include "host/launcher/state_keeping.h"
#include "host/sim/sim.h"
#include "host/terminal/graphics_picture.h"
#include "host/terminal/screen_text.h"
#include "host/terminal/terminal_module.h"

#include <cstdio>
#include <iostream>
#include <new>
#include <unistd.h>

namespace {

const int UsageExitCode = 2;
// The program waited for a key that could not come: no keyboard, or the
// key script had ended.
const int NoInputExitCode = 3;
// The user left the host run from the terminal (Ctrl+\), as after SIGINT.
const int QuitExitCode = 130;

void Warn(const char* program, const std::string& message) {
    std::cerr << program << ": " << message << "\n";
}

// A disc named on the command line replaces the one the kept state left in
// the drive; the same disc again keeps playing where it was.
void ChangeDiscs(const MachineConfig& machine) {
    std::string letters = SimCdLetters();
    for (size_t i = 0; i < letters.size(); ++i) {
        CdDisc wanted = i < machine.cdDiscs.size() ? machine.cdDiscs[i] : CdDisc{};
        if (SimCdDrive(letters[i]).disc != wanted)
            SimCdInsertDisc(letters[i], wanted);
    }
}

void WriteOut(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Runs entry; a program that waits for a key nobody will type ends the run.
int RunGuarded(const char* program, void (*entry)()) {
    try {
        return SimRun(entry);
    } catch (const SimNoInput&) {
        Warn(program, "the program waits for a key and no keyboard is attached");
    } catch (const KeyScriptEnded& ended) {
        Warn(program, ended.what());
    }
    return NoInputExitCode;
}

// A shot of a text mode is the screen's text; of a graphic mode, a PNG file
// named by the shot's number, whose path is printed.
void TakeShot(const char* program, const std::string& shotDir, int number, ColourMode mode) {
    if (!InGraphicsMode()) {
        WriteOut(ShotText(DumpWholeScreen(mode)));
        return;
    }
    std::string error;
    std::string path = SaveGraphicsShot(shotDir, number, error);
    if (path.empty())
        Warn(program, error);
    WriteOut(ShotText(path.empty() ? "" : path + "\n"));
}

int RunScripted(const LaunchOptions& options, const char* program, void (*entry)()) {
    ColourMode mode = ColourModeForStdout();
    int shots = 0;
    KeyScriptPlayer player(options.keys, [&] {
        TakeShot(program, options.shotDir, ++shots, mode);
        if (!options.cellDumpPath.empty()) {
            WriteCellDump(ShotDumpPath(options.cellDumpPath, shots));
            WritePictureDump(ShotPicturePath(options.cellDumpPath, shots));
        }
    });
    SimSetKeyWaitHook(
        [&player](bool blocking, unsigned polls) { player.OnKeyWait(blocking, polls); });
    int code = RunGuarded(program, entry);
    SimSetKeyWaitHook(nullptr);
    // Keys never read and shots never taken are a script that did not run
    // as written: say what was left, and end as a script that ran out.
    std::string left = player.LeftOver();
    if (!left.empty()) {
        Warn(program, "the program ended with " + left + " of the key script not played");
        return NoInputExitCode;
    }
    return code;
}

// The terminal is taken when the program first waits, for a key or for real
// time to catch up: a run that ends before (a command line) neither clears
// the terminal nor loads the terminal module. Without the module, or when
// the terminal cannot be used, the run goes on unattended.
class LazyFrontEnd {
  public:
    explicit LazyFrontEnd(const char* programName) : program(programName) {}

    void KeyWait(bool blocking, unsigned emptyPolls) {
        if (Running())
            module->keyWait(blocking, emptyPolls);
        else if (blocking || emptyPolls >= 2)
            throw SimNoInput("no keyboard");
    }
    // Starting the front end takes real time while the program's clock
    // stands ahead in a delay (a beep's): the wait still owed starts when
    // the front end is up, so the delay lasts its program time and the
    // clock does not jump over the start-up.
    void RealTimeWait(uint64_t ahead) {
        bool starting = !running && !failed;
        if (!Running())
            return;
        if (starting)
            SimFollowRealTimeAhead(ahead);
        module->realTimeWait(ahead);
    }
    void Stop() {
        if (running)
            module->stopFrontEnd();
        running = false;
    }

  private:
    bool Running() {
        if (running || failed)
            return running;
        std::string error;
        module = LoadTerminalModule(error);
        running = module != nullptr && module->startFrontEnd(error);
        if (!running) {
            failed = true;
            SimFollowRealTime(false);
            Warn(program, error);
        }
        return running;
    }

    const char* program;
    const TerminalModule* module = nullptr;
    bool running = false, failed = false;
};

int RunInTerminal(const char* program, void (*entry)()) {
    LazyFrontEnd frontEnd(program);
    SimFollowRealTime(true);
    SimSetKeyWaitHook(
        [&frontEnd](bool blocking, unsigned polls) { frontEnd.KeyWait(blocking, polls); });
    SimSetRealTimeWait([&frontEnd](uint64_t ahead) { frontEnd.RealTimeWait(ahead); });
    SoundHoldWarnings(true); // the terminal shows the program meanwhile
    int code;
    try {
        code = RunGuarded(program, entry);
    } catch (const TerminalQuit& quit) {
        // A signal's run ends as the signal would have ended it.
        code = quit.signal != 0 ? 128 + quit.signal : QuitExitCode;
    }
    frontEnd.Stop();
    SimFollowRealTime(false);
    SimSetKeyWaitHook(nullptr);
    SimSetRealTimeWait(nullptr);
    SoundHoldWarnings(false);
    return code;
}

// With no terminal and no script nobody can type: the run ends as soon as
// the program waits for a key, as a script that has run out would.
int RunUnattended(const char* program, void (*entry)()) {
    SimSetKeyWaitHook([](bool blocking, unsigned emptyPolls) {
        if (blocking || emptyPolls >= 2)
            throw SimNoInput("no keyboard");
    });
    int code = RunGuarded(program, entry);
    SimSetKeyWaitHook(nullptr);
    return code;
}

bool Interactive(const LaunchOptions& options) {
    return !options.scripted && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

int RunProgram(const LaunchOptions& options, const char* program, void (*entry)()) {
    if (options.scripted)
        return RunScripted(options, program, entry);
    if (Interactive(options))
        return RunInTerminal(program, entry);
    return RunUnattended(program, entry);
}

int Launch(int argc, const char* const* argv, const char* programName, void (*entry)()) {
    LaunchOptions options = ParseLaunchOptions(argc, argv);
    if (!options.error.empty()) {
        Warn(programName, options.error + " (see --help)");
        return UsageExitCode;
    }
    if (options.help) {
        std::cout << LaunchHelpText(programName);
        return 0;
    }
    SoundPrepareMachine(options.sound, options.machine, programName);
    SimPowerOn(options.machine);
    StateKeeping keeping;
    auto warn = [programName](const std::string& message) { Warn(programName, message); };
    std::string error;
    if (!BeginKeeping(options, Interactive(options), keeping, warn, error)) {
        Warn(programName, error);
        return UsageExitCode;
    }
    if (options.discChosen)
        ChangeDiscs(options.machine);

    SoundStart(options.sound, Interactive(options), programName);
    int code = RunProgram(options, programName, entry);
    SoundFinish(options.sound, programName);

    EndKeeping(keeping, warn);
    if (!options.cellDumpPath.empty() && !WriteCellDump(options.cellDumpPath))
        Warn(programName, "cannot write " + options.cellDumpPath);
    WriteOut(DumpToCursorRow(ColourModeForStdout()));
    return code;
}

} // namespace

// Memory that cannot be had (a limit set by ulimit) ends the run with one
// line, as a bad option does; the terminal is given back on the way out.
int RunLauncher(int argc, const char* const* argv, const char* programName, void (*entry)()) {
    try {
        return Launch(argc, argv, programName, entry);
    } catch (const std::bad_alloc&) {
        Warn(programName, "out of memory");
        return UsageExitCode;
    }
}
