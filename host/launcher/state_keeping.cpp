/*
 * Brackets a run with the load and the save of its machine state, and with a lock around both.
 * BeginKeeping settles the path, the lock and whether to save; EndKeeping acts on that decision
 * and releases the lock. Problems that merely cost the state are warned of and the run goes on,
 * while an unusable state file or lock stops it.
 */
#include "host/launcher/state_keeping.h"

#include "host/files/file_replacing.h"
#include "host/launcher/machine_state.h"
#include "host/launcher/state_place.h"

namespace {

// "none" keeps nothing; so does /dev/null, the usual name for nothing, which
// is never replaced.
bool KeepsNothing(const std::string& path) {
    return path == "none" || path == "/dev/null";
}

bool FindPlace(const LaunchOptions& options, std::string& path, const StateWarning& warn) {
    if (KeepsNothing(options.statePath))
        return false;
    if (!options.statePath.empty()) {
        path = options.statePath;
        return true;
    }
    std::string message;
    if (DefaultStatePath(path, message))
        return true;
    warn(message);
    return false;
}

} // namespace

bool BeginKeeping(const LaunchOptions& options, bool interactive, StateKeeping& keeping,
                  const StateWarning& warn, std::string& error) {
    std::string path;
    if (!FindPlace(options, path, warn))
        return true;
    // The folders first: one that is something else is named for what it is.
    std::string message;
    if (!MakeStateFolder(path, message)) {
        warn(message + "; no machine state is kept");
        return true;
    }
    std::string why;
    FileWrite target = ReplaceableTarget(path, why);
    if (target != FileWrite::Done) {
        error = "the machine state " + path + (target == FileWrite::Refused ? " is " : ": ") + why +
                "; use --state=none to keep nothing";
        return false;
    }
    if (!keeping.lock.Take(path, interactive, warn, error))
        return false;
    keeping.path = path;
    keeping.saveAtEnd = keeping.lock.ReadOnly().empty();
    if (keeping.saveAtEnd)
        RemoveStaleTemporaries(path);
    else
        warn("the machine state " + path + " cannot be kept (" + keeping.lock.ReadOnly() +
             "); this run saves nothing");
    // A power cycle skips only the load: the lock is kept and saveAtEnd stands, so a writable old
    // state is still replaced at the end.
    if (options.powerCycle)
        return true;
    StateLoad load = LoadMachineState(path, message);
    if (load != StateLoad::Loaded)
        warn(message);
    // The load can only turn saving off: a read-only place stays unsaved even when its state was
    // loaded.
    keeping.saveAtEnd = keeping.saveAtEnd && load != StateLoad::Unreadable;
    return true;
}

bool EndKeeping(StateKeeping& keeping, const StateWarning& warn) {
    std::string message;
    // With no save due, the answer is true.
    bool saved = !keeping.saveAtEnd || SaveMachineState(keeping.path, message);
    if (!saved)
        warn(message);
    // Released after the save, so a waiting run loads the finished state.
    keeping.lock.Release();
    return saved;
}
