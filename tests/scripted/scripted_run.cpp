/*
 * Collects key, check and idle steps through chained calls; Run then powers the machine on,
 * applies the setup and lets a KeyScriptPlayer play the steps into TavlinMain from the key-wait
 * hook. Checks sit in a list of their own and are matched to the Shot steps by order.
 */
#include "tests/scripted/scripted_run.h"

#include "host/launcher/key_script_player.h"
#include "host/sim/keyboard.h"
#include "host/sim/video.h"
#include "mixer/app/tavlin.h"

#include <stdexcept>

ScriptedRun::ScriptedRun(MachineConfig config) : config_(std::move(config)) {}

ScriptedRun& ScriptedRun::Prepare(std::function<void()> setUp) {
    setUp_ = std::move(setUp);
    return *this;
}

ScriptedRun& ScriptedRun::Key(uint16_t key) {
    steps_.push_back(ScriptStep{ScriptStep::Key, key, 0});
    return *this;
}

ScriptedRun& ScriptedRun::Keys(std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys)
        Key(key);
    return *this;
}

// A check is the script's shot: it looks at the machine as it stands.
ScriptedRun& ScriptedRun::Then(std::function<void()> check) {
    steps_.push_back(ScriptStep{ScriptStep::Shot, 0, 0});
    checks_.push_back(std::move(check));
    return *this;
}

ScriptedRun& ScriptedRun::Idle(unsigned polls) {
    ScriptStep step{ScriptStep::Polls, 0, 0};
    step.polls = polls;
    steps_.push_back(step);
    return *this;
}

int ScriptedRun::Run() {
    SimPowerOn(config_);
    if (setUp_)
        setUp_();
    size_t checked = 0;
    // The callback is not told which step it serves, so checked counts the shots: the nth Shot
    // runs the nth check.
    KeyScriptPlayer player(steps_, [&] { checks_[checked++](); });
    SimSetKeyWaitHook(
        [&player](bool blocking, unsigned emptyPolls) { player.OnKeyWait(blocking, emptyPolls); });
    int code;
    try {
        code = SimRun(TavlinMain);
    } catch (...) {
        // The hook refers to the local player, so it must be gone before the exception leaves this
        // function.
        SimSetKeyWaitHook(nullptr);
        throw;
    }
    SimSetKeyWaitHook(nullptr);
    if (!player.Finished())
        throw std::logic_error("the program ended before the key script did");
    return code;
}

bool TextAt(int column, int row, const std::string& text) {
    // The end column is inclusive, hence the -1.
    return SimRowText(row, column, column + static_cast<int>(text.size()) - 1) == text;
}
