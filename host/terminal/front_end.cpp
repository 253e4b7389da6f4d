#include "host/terminal/front_end.h"

#include "host/sim/sim.h"
#include "host/terminal/screen_dump.h"
#include "host/terminal/terminal_session.h"

#include <algorithm>
#include <cstdlib>

namespace {

const std::chrono::milliseconds FrameInterval(16);
// After this many empty key tests in a row the program is idle: each
// further test sleeps on the terminal for a millisecond.
const unsigned IdlePolls = 4;
const int IdleSleepMs = 1;

} // namespace

TerminalFrontEnd::TerminalFrontEnd()
    : decoder(std::getenv("TERM")), colours(TerminalColourMode()) {}

TerminalFrontEnd::~TerminalFrontEnd() {
    Stop();
}

bool TerminalFrontEnd::Start(std::string& error) {
    if (!decoder.Ready()) {
        error = "cannot decode this terminal's keys";
        return false;
    }
    if (!TerminalSessionStart(error))
        return false;
    started = true;
    SimSetKeyWaitHook([this](bool blocking, unsigned polls) { OnKeyWait(blocking, polls); });
    SimSetRealTimeWait([this](uint64_t microseconds) { OnRealTimeWait(microseconds); });
    SimFollowRealTime(true);
    lastFrame = Clock::now() - FrameInterval;
    return true;
}

void TerminalFrontEnd::Stop() {
    if (!started)
        return;
    started = false;
    SimFollowRealTime(false);
    SimSetKeyWaitHook(nullptr);
    SimSetRealTimeWait(nullptr);
    TerminalSessionStop();
}

void TerminalFrontEnd::OnKeyWait(bool blocking, unsigned emptyPolls) {
    SimSyncRealTime();
    Service(0);
    if (blocking) {
        while (SimKeysWaiting() == 0)
            Service(MillisecondsToNextFrame());
        SimSyncRealTime();
    } else if (SimKeysWaiting() == 0 && emptyPolls >= IdlePolls) {
        Service(std::min(IdleSleepMs, MillisecondsToNextFrame()));
        SimSyncRealTime();
    }
}

void TerminalFrontEnd::OnRealTimeWait(uint64_t microseconds) {
    Clock::time_point end = Clock::now() + std::chrono::microseconds(microseconds);
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        Service(static_cast<int>(std::min<long long>(left, MillisecondsToNextFrame())));
    }
}

// Reads the terminal (waiting up to timeoutMs for input), types its keys
// and draws a frame when one is due.
void TerminalFrontEnd::Service(int timeoutMs) {
    Clock::time_point now = Clock::now();
    if (decoder.Pending()) {
        auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - pendingSince);
        timeoutMs = std::max(0, std::min<int>(timeoutMs, decoder.WaitMilliseconds() -
                                                             static_cast<int>(waited.count())));
    }
    std::string bytes;
    TerminalRead(timeoutMs, bytes);
    if (TerminalInputClosed())
        throw TerminalQuit{};
    decoder.Push(bytes.data(), bytes.size());
    now = Clock::now();
    bool force = wasPending && bytes.empty() &&
                 now - pendingSince >= std::chrono::milliseconds(decoder.WaitMilliseconds());
    TerminalKey key;
    while (decoder.Next(key, force))
        Act(key);
    if (decoder.Pending() && !wasPending)
        pendingSince = now;
    wasPending = decoder.Pending();
    DrawIfDue();
}

void TerminalFrontEnd::Act(const TerminalKey& key) {
    switch (key.action) {
    case TerminalKey::Type:
        SimTypeKey(key.code);
        break;
    case TerminalKey::CtrlBreak:
        // As the BIOS does: INT 1Bh, then an empty key word in the buffer.
        SimCtrlBreak();
        SimTypeKey(0x0000);
        break;
    case TerminalKey::Quit:
        throw TerminalQuit{};
    }
}

int TerminalFrontEnd::MillisecondsToNextFrame() const {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastFrame + FrameInterval -
                                                                      Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count() + 1, 0, FrameInterval.count()));
}

void TerminalFrontEnd::DrawIfDue() {
    Clock::time_point now = Clock::now();
    if (now - lastFrame < FrameInterval)
        return;
    lastFrame = now;
    bool full = TerminalNeedsFullRedraw();
    uint8_t mode = SimVideoMode();
    if (!renderer || !SameRenderer(mode, rendererMode)) {
        renderer = RendererForVideoMode(mode);
        rendererMode = mode;
        full = true;
    }
    TerminalGeometry terminal;
    TerminalSize(terminal.columns, terminal.lines);
    std::string update = renderer->Update(terminal, colours, full);
    if (!update.empty())
        TerminalWrite(update);
}
