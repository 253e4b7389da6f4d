/*
 * Queues keys, checks and idle steps through chained calls and plays them into TavlinMain from the
 * key-wait hook. Run powers the machine on, applies the setup, installs OnWait as the hook and
 * clears it on either way out. OnWait takes steps off the front of the queue as they are done, so
 * an empty queue at the program's end means the whole script was played.
 */
#include "tests/session/tavlin_session.h"

#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"
#include "mixer/app/tavlin.h"

#include <stdexcept>

namespace {

// A program that keeps testing for keys after the script has ended would
// run for ever; this many empty tests in a row end the run.
const unsigned EndOfScriptPolls = 100000;
const unsigned PollsBeforeKey = 2;

} // namespace

TavlinSession::TavlinSession(MachineConfig config) : config_(std::move(config)) {}

TavlinSession& TavlinSession::Prepare(std::function<void()> setUp) {
    setUp_ = std::move(setUp);
    return *this;
}

TavlinSession& TavlinSession::Key(uint16_t key) {
    steps_.push_back(Step{Step::TypeKey, key, nullptr, 0});
    return *this;
}

TavlinSession& TavlinSession::Keys(std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys)
        Key(key);
    return *this;
}

TavlinSession& TavlinSession::Then(std::function<void()> check) {
    steps_.push_back(Step{Step::Check, 0, std::move(check), 0});
    return *this;
}

TavlinSession& TavlinSession::Idle(unsigned polls) {
    steps_.push_back(Step{Step::IdlePolls, 0, nullptr, polls});
    return *this;
}

// One call works through checks and satisfied idle steps until it has typed a key, so at most one
// key is typed a call.
void TavlinSession::OnWait(bool blocking, unsigned emptyPolls) {
    if (!blocking && emptyPolls < PollsBeforeKey)
        return;
    while (!steps_.empty()) {
        Step& step = steps_.front();
        if (step.kind == Step::IdlePolls) {
            // Idle steps in a row share one count: Idle(5) then Idle(10) wait for 10 empty polls,
            // not 15. A blocking wait passes them at once.
            if (!blocking && emptyPolls < step.polls)
                return;
            steps_.pop_front();
        } else if (step.kind == Step::Check) {
            // Moved out before the pop, which destroys the step; a check that throws is already
            // off the queue.
            std::function<void()> check = std::move(step.check);
            steps_.pop_front();
            check();
        } else {
            SimTypeKey(step.key);
            steps_.pop_front();
            return;
        }
    }
    if (!blocking && emptyPolls > EndOfScriptPolls)
        throw SimNoInput("the key script has ended and the program still waits");
}

int TavlinSession::Run() {
    SimPowerOn(config_);
    if (setUp_)
        setUp_();
    SimSetKeyWaitHook([this](bool blocking, unsigned emptyPolls) { OnWait(blocking, emptyPolls); });
    int code;
    try {
        code = SimRun(TavlinMain);
    } catch (...) {
        SimSetKeyWaitHook(nullptr);
        throw;
    }
    SimSetKeyWaitHook(nullptr);
    if (!steps_.empty())
        throw std::logic_error("the program ended before the key script did");
    return code;
}

bool TextAt(int column, int row, const std::string& text) {
    return SimRowText(row, column, column + static_cast<int>(text.size()) - 1) == text;
}
