// The interactive front end: the terminal is the simulated machine's screen
// and keyboard while a program runs on it. The program keeps the main
// thread; the front end runs inside the machine's hooks (the program's
// waits, as the front end core takes them): it reads and decodes the
// terminal's keys into the BIOS buffer, draws at most one frame every
// 16 ms, and sleeps on the terminal instead of spinning while the program
// waits.
#pragma once

#include "host/front_end/front_end_run.h"
#include "host/terminal/held_keys.h"
#include "host/terminal/screen_renderer.h"
#include "host/terminal/terminal_keys.h"
#include "host/terminal/terminal_module.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class TerminalFrontEnd : public FrontEndRun {
  public:
    TerminalFrontEnd();
    ~TerminalFrontEnd();
    // Takes the terminal and lets the clock follow real time. Answers false
    // with a message when the terminal cannot be used.
    bool Start(std::string& error);
    // Gives everything back; safe to call twice.
    void Stop();

  protected:
    void Serve(Micros upTo) override;
    Micros KeyWaitSlice() const override { return TimeToNextFrame(); }
    bool LookDue() override;

  private:
    using Clock = std::chrono::steady_clock;

    void Service(std::chrono::microseconds timeout);
    void Act(const TerminalKey& key);
    void Perform(const TerminalKey& key);
    void ReleaseHeldKeys();
    void DrawIfDue();
    std::chrono::microseconds TimeToNextFrame() const;

    TerminalKeyDecoder decoder;
    ColourMode colours;
    std::unique_ptr<ScreenRenderer> renderer;
    uint8_t rendererMode = 0;
    Clock::time_point lastFrame;
    Clock::time_point lastService;
    TerminalGeometry terminal{0, 0}; // read again after a resize
    Clock::time_point pendingSince;
    bool wasPending = false;
    bool started = false;
    bool screenSeen = true; // the terminal is large enough for the screen
    HeldKeys heldKeys;      // typed while it was not
};
