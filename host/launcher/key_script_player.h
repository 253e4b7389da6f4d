// Plays a key script into the simulated keyboard, from the key-wait hook.
//
// Keys and shots wait until the program waits for a key (ProgramWaitsForKey,
// host/sim/key_wait.h), so a loop that only drains the buffer neither
// swallows the next key nor has its screen shot too early. A wait
// lets program time pass: a blocked read skips straight to its end; a
// program that polls gets the clock moved on to the next millisecond
// between its polls when its own work took less, so a loop that polls with
// no wait of its own (the deep screen saver) polls once a millisecond, and
// a loop whose passes take longer (the demo's unpaced frames) keeps its own
// pace: N milliseconds of program time pass whatever N is. A key stays down
// (its make code at port 60h) until the script's next key.
#pragma once

#include "host/launcher/key_script.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown from the hook when the program waits for a key after the last
// step: the run ends there instead of hanging.
struct KeyScriptEnded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class KeyScriptPlayer {
  public:
    // shot is called with nothing; it takes the screen as it stands.
    KeyScriptPlayer(std::vector<ScriptStep> steps, std::function<void()> shot);
    // The SimSetKeyWaitHook hook.
    void OnKeyWait(bool blocking, unsigned emptyPolls);
    bool Finished() const { return next == steps.size(); }
    // What a run that ended before its script did leaves unplayed: "2 keys
    // and 1 shot"; empty when no key or shot is left (a wait left over
    // loses nothing).
    std::string LeftOver() const;

  private:
    bool RunWait(const ScriptStep& step, bool blocking);

    std::vector<ScriptStep> steps;
    std::function<void()> shot;
    size_t next = 0;
    bool waitStarted = false;
    uint64_t waitEnd = 0; // microseconds of program time
    uint64_t lastPoll = 0;
};

// The form a shot takes on the output: the whole text screen, then a line
// holding a single form feed.
std::string ShotText(const std::string& screen);
