#include "host/launcher/run.h"

#include "host/files/cd_image.h"
#include "host/front_end/front_end_run.h"
#include "host/launcher/cell_dump.h"
#include "host/launcher/key_script_player.h"
#include "host/launcher/options.h"
#include "host/launcher/sound.h"
#include "host/launcher/standard_output.h"
#include "host/launcher/state_keeping.h"
#include "host/messages/outside_text.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/key_wait.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/terminal/graphics_picture.h"
#include "host/terminal/screen_text.h"
#include "host/terminal/terminal_module.h"

#include <cstdio>
#include <new>
#include <unistd.h>

namespace {

const int UsageExitCode = 2;
// The program waited for a key that could not come: no keyboard, or the
// key script had ended.
const int NoInputExitCode = 3;
// The run's output or its machine state could not be written: what it did
// is lost, though the program ran through.
const int LostExitCode = 4;
// The user left the host run from the terminal (Ctrl+\), as after SIGINT.
const int QuitExitCode = 130;

void Warn(const char* program, const std::string& message) {
    PrintMessage(program, message);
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

// In a key script a lost output ends the run: nobody reads its shots.
void WriteOut(const std::string& text) {
    if (!WriteStandardOutput(text))
        throw OutputLost("the output cannot be written");
}

// With nobody to type, the run ends as soon as the program waits for a key,
// as a script that has run out would.
void NoKeyboard(bool blocking, unsigned emptyPolls) {
    if (ProgramWaitsForKey(blocking, emptyPolls))
        throw SimNoInput("no keyboard");
}

// Runs entry; a program that waits for a key nobody will type ends the run.
int RunGuarded(const char* program, void (*entry)()) {
    try {
        return SimRun(entry);
    } catch (const SimNoInput&) {
        Warn(program, "the program waits for a key and no keyboard is attached");
    } catch (const KeyScriptEnded& ended) {
        Warn(program, ended.what());
    } catch (const OutputLost&) {
        return LostExitCode; // said once, at the end of the run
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
    WriteOut(ShotText(path.empty() ? "" : EscapeOutsideText(path) + "\n"));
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
    if (!left.empty() && StandardOutputFailure().empty()) {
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
        int endSignal = 0;
        if (Running()) {
            if (!module->keyWait(blocking, emptyPolls, endSignal))
                throw TerminalQuit{endSignal};
        } else {
            NoKeyboard(blocking, emptyPolls);
        }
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
        int endSignal = 0;
        if (!module->realTimeWait(ahead, endSignal))
            throw TerminalQuit{endSignal};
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
    SoundHoldWarnings(true); // the terminal shows the program meanwhile
    int code;
    {
        LiveRun live(
            [&frontEnd](bool blocking, unsigned polls) { frontEnd.KeyWait(blocking, polls); },
            [&frontEnd](uint64_t ahead) { frontEnd.RealTimeWait(ahead); });
        try {
            code = RunGuarded(program, entry);
        } catch (const TerminalQuit& quit) {
            // A signal's run ends as the signal would have ended it.
            code = quit.signal != 0 ? 128 + quit.signal : QuitExitCode;
        }
        frontEnd.Stop();
    }
    SoundHoldWarnings(false);
    return code;
}

// With no terminal and no script nobody can type.
int RunUnattended(const char* program, void (*entry)()) {
    SimSetKeyWaitHook(NoKeyboard);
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

// A run whose output was lost says so once, and ends with its own code.
int CheckOutput(const char* program, int code) {
    std::string failure = StandardOutputFailure();
    if (failure.empty())
        return code;
    Warn(program, "cannot write the output (" + failure + "); what the run printed is lost");
    return LostExitCode;
}

// The name the program was started as, when it is a plain file name: what
// a user typed is what the messages say (tavlin-demo once installed, demo
// in the build tree).
std::string ShownName(const char* argv0, const char* installName) {
    std::string path = argv0 != nullptr ? argv0 : "";
    std::string name = path.substr(path.find_last_of('/') + 1);
    bool plain =
        !name.empty() && name.size() <= 64 && name[0] != '-' &&
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._+-") == std::string::npos;
    return plain ? name : installName;
}

int LaunchNamed(int argc, const char* const* argv, const char* programName,
                const LaunchedProgram& launched, void (*entry)()) {
    GuardStandardStreams();
    LaunchOptions options = ParseLaunchOptions(argc, argv);
    if (options.error.empty() && !launched.takesDosParameters && !options.dosParameters.empty())
        options.error = "unexpected parameter " + options.dosParameters[0] +
                        ": the program takes no DOS parameters";
    if (!options.error.empty()) {
        std::string hint = options.hint.empty() ? "" : options.hint + "; ";
        Warn(programName, options.error + " (" + hint + "see " + options.documented + ")");
        return UsageExitCode;
    }
    if (options.help) {
        WriteStandardOutput(LaunchHelpText(programName, launched));
        return CheckOutput(programName, 0);
    }
    if (options.version) {
        WriteStandardOutput(std::string(programName) + " (Tavlin) " + TAVLIN_VERSION + "\n");
        return CheckOutput(programName, 0);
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

    if (!EndKeeping(keeping, warn))
        code = LostExitCode;
    if (!options.cellDumpPath.empty() && !WriteCellDump(options.cellDumpPath))
        Warn(programName, "cannot write " + options.cellDumpPath);
    WriteStandardOutput(DumpToCursorRow(ColourModeForStdout()));
    return CheckOutput(programName, code);
}

// Memory that cannot be had (a limit set by ulimit) ends the run with one
// line, as a bad option does; the terminal is given back on the way out.
int RunNamed(int argc, const char* const* argv, const char* programName,
             const LaunchedProgram& launched, void (*entry)()) {
    try {
        return LaunchNamed(argc, argv, programName, launched, entry);
    } catch (const std::bad_alloc&) {
        Warn(programName, "out of memory");
        return UsageExitCode;
    }
}

} // namespace

int RunLauncher(int argc, const char* const* argv, const char* programName, void (*entry)()) {
    static const HelpExample noExamples[] = {{nullptr, nullptr}};
    const LaunchedProgram launched = {programName, true, "Runs the program on a simulated PC.\n",
                                      noExamples};
    return RunNamed(argc, argv, programName, launched, entry);
}

int RunLauncher(int argc, const char* const* argv, const LaunchedProgram& launched,
                void (*entry)()) {
    std::string name = ShownName(argc > 0 ? argv[0] : nullptr, launched.installName);
    return RunNamed(argc, argv, name.c_str(), launched, entry);
}
