#include "host/terminal/front_end.h"

#include "host/front_end/key_model.h"
#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/video.h"
#include "host/terminal/key_hold.h"
#include "host/terminal/screen_text.h"
#include "host/terminal/terminal_session.h"

#include <algorithm>

namespace {

using std::chrono::microseconds;

const std::chrono::milliseconds FrameInterval(16);
// A quarter of a frame: keys stay prompt, and a loop that tests for a key
// a thousand times a second costs a quarter of the terminal reads.
const microseconds InputCheckInterval(4000);

} // namespace

TerminalFrontEnd::TerminalFrontEnd() : colours(TerminalColourMode()) {}

TerminalFrontEnd::~TerminalFrontEnd() {
    Stop();
}

bool TerminalFrontEnd::Start(std::string& error) {
    if (!TerminalSessionStart(error))
        return false;
    started = true;
    SimFollowRealTime(true);
    lastFrame = Clock::now() - FrameInterval;
    return true;
}

void TerminalFrontEnd::Stop() {
    if (!started)
        return;
    started = false;
    SimFollowRealTime(false);
    TerminalSessionStop();
}

// Never past the next frame: the screen goes on while the program waits.
void TerminalFrontEnd::Serve(Micros upTo) {
    Service(std::min(upTo, TimeToNextFrame()));
}

bool TerminalFrontEnd::LookDue() {
    return Clock::now() - lastService >= InputCheckInterval;
}

// Reads the terminal (waiting up to timeout for input), types its keys and
// draws a frame when one is due.
void TerminalFrontEnd::Service(microseconds timeout) {
    Clock::time_point now = Clock::now();
    if (decoder.Pending()) {
        Clock::time_point due =
            pendingSince + std::chrono::milliseconds(decoder.WaitMilliseconds());
        timeout = std::min(timeout, std::chrono::duration_cast<microseconds>(due - now));
    }
    std::string bytes;
    TerminalRead(timeout, bytes);
    lastService = Clock::now();
    if (TerminalInputClosed() || TerminalEndRequest() != 0)
        throw TerminalQuit{TerminalEndRequest()};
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
    ReleaseHeldKeys();
}

// Nothing is carried out unseen: while the screen cannot be seen (and
// until the keys held back meanwhile are through) keys wait, in order.
void TerminalFrontEnd::Act(const TerminalKey& key) {
    if (heldKeys.PassNow(key, screenSeen))
        Perform(key);
}

void TerminalFrontEnd::ReleaseHeldKeys() {
    TerminalKey key;
    while (heldKeys.Next(screenSeen, SimKeysWaiting(), key))
        Perform(key);
}

void TerminalFrontEnd::Perform(const TerminalKey& key) {
    switch (key.action) {
    case TerminalKey::Type:
        TypeAndHoldKey(key.code);
        break;
    case TerminalKey::CtrlBreak:
        DeliverCtrlBreak();
        break;
    case TerminalKey::Quit:
        throw TerminalQuit{};
    }
}

microseconds TerminalFrontEnd::TimeToNextFrame() const {
    auto left = std::chrono::duration_cast<microseconds>(lastFrame + FrameInterval - Clock::now());
    return std::clamp(left, microseconds(0), microseconds(FrameInterval));
}

void TerminalFrontEnd::DrawIfDue() {
    Clock::time_point now = Clock::now();
    if (now - lastFrame < FrameInterval)
        return;
    lastFrame = now;
    bool full = TerminalNeedsFullRedraw();
    if (full || terminal.columns == 0)
        terminal = TerminalSize();
    uint8_t mode = SimVideoMode();
    if (!renderer || !SameRenderer(mode, rendererMode)) {
        renderer = RendererForVideoMode(mode);
        rendererMode = mode;
        full = true;
    }
    screenSeen = renderer->Shows(terminal);
    std::string update = renderer->Update(terminal, colours, full);
    if (update.empty())
        return;
    TerminalWrite(update);
    // A terminal slower than the frames: the next waits a frame after it
    // has taken this one.
    if (Clock::now() - now > FrameInterval)
        lastFrame = Clock::now();
}
