#include "host/launcher/key_script_player.h"

#include "host/sim/clock.h"
#include "host/sim/key_wait.h"
#include "host/sim/keyboard.h"

#include <algorithm>

namespace {

// Between two polls of a wait at least a millisecond passes (what a pass of
// the mixer's idle loop takes anyway). The spacing does not grow with the
// wait: a program that polls keeps seeing the clock in the same steps, so a
// long wait gives what as many short ones give (the saver's stages, the
// demo's frames).
const uint64_t PollSpacing = 1000;
// A key of the script stays down until the script's next key (the last one
// stays down), so port 60h shows its make code meanwhile: "` wait:2000 Esc"
// holds the grave-accent key for two seconds, then Esc.
const uint64_t UntilNextKey = 24ull * 3600 * 1000000;

} // namespace

KeyScriptPlayer::KeyScriptPlayer(std::vector<ScriptStep> script, std::function<void()> takeShot)
    : steps(std::move(script)), shot(std::move(takeShot)) {}

void KeyScriptPlayer::OnKeyWait(bool blocking, unsigned emptyPolls) {
    bool waiting = ProgramWaitsForKey(blocking, emptyPolls);
    while (next < steps.size()) {
        const ScriptStep& step = steps[next];
        if (step.kind == ScriptStep::Wait) {
            if (!RunWait(step, blocking))
                return;
        } else if (step.kind == ScriptStep::Polls) {
            if (!blocking && emptyPolls < step.polls)
                return;
        } else if (!waiting) {
            return;
        } else if (step.kind == ScriptStep::Shot) {
            shot();
        } else {
            SimTypeKey(step.key);
            SimHoldTypedKey(step.key, UntilNextKey);
            ++next;
            return; // the program acts on this key before the next step
        }
        ++next;
    }
    if (waiting)
        throw KeyScriptEnded("the key script ended while the program waits for a key");
}

// Answers true once the wait is over.
bool KeyScriptPlayer::RunWait(const ScriptStep& step, bool blocking) {
    uint64_t now = SimNow();
    if (!waitStarted) {
        waitStarted = true;
        waitEnd = now + step.milliseconds * 1000ull;
        lastPoll = now;
    }
    if (now < waitEnd) {
        if (blocking) {
            SimAdvance(waitEnd - now);
        } else {
            uint64_t due = std::min(lastPoll + PollSpacing, waitEnd);
            if (due > now)
                SimAdvance(due - now);
            lastPoll = SimNow();
            if (lastPoll < waitEnd)
                return false;
        }
    }
    waitStarted = false;
    return true;
}

std::string KeyScriptPlayer::LeftOver() const {
    size_t keys = 0, shots = 0;
    for (size_t i = next; i < steps.size(); ++i) {
        keys += steps[i].kind == ScriptStep::Key;
        shots += steps[i].kind == ScriptStep::Shot;
    }
    auto count = [](size_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    if (keys && shots)
        return count(keys, "key") + " and " + count(shots, "shot");
    return keys ? count(keys, "key") : shots ? count(shots, "shot") : "";
}

std::string ShotText(const std::string& screen) {
    return screen + "\f\n";
}
