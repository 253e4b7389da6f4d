// The kept machine state around one run: where it lives, the lock that
// makes runs of one machine take turns, the load before the run and the
// save after it.
#pragma once

#include "host/launcher/options.h"
#include "host/launcher/state_lock.h"

#include <functional>
#include <string>

struct StateKeeping {
    std::string path; // empty: nothing is kept
    bool saveAtEnd = false;
    StateLock lock;
};

typedef std::function<void(const std::string&)> StateWarning;

// Finds the state's place, takes its lock and loads it into the powered-on
// machine. Answers false with a one-line message when the run must not
// start (the place holds something that is not a regular file).
bool BeginKeeping(const LaunchOptions& options, bool interactive, StateKeeping& keeping,
                  const StateWarning& warn, std::string& error);
// Saves the state (unless the file was unreadable and is kept as it is,
// or its folder cannot be written) and lets the next run have the machine.
// Answers false when a save was due and failed (a full disk).
bool EndKeeping(StateKeeping& keeping, const StateWarning& warn);
