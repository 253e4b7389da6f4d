// The browser's keys on the key model: a KeyboardEvent as the page
// forwards it (its `code`, the physical position, and its `key`, what it
// types), a key of the page's own key bar, characters typed with no
// physical key behind them (a phone's keyboard). The page hands them over
// from its events; the machine takes them at the program's next safe point
// (Deliver, from a key wait or a real-time wait), never inside an event.
// Each physical key's make code shows at port 60h from its press to its
// release, and at least ShortestHoldMs from the moment the machine got it,
// so a program that looks at the port once a frame sees even a tap, however
// late the page came to hand it over.
#pragma once

#include "host/front_end/key_model.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

// The modifiers of an event, as the page forwards them.
enum BrowserModifier {
    BrowserShift = 1,
    BrowserCtrl = 2,
    BrowserAlt = 4,
    BrowserAltGraph = 8, // AltGr: the character typed is the key's, no Ctrl or Alt
};

// Letters follow the layout's label (`key`) with or without Ctrl or Alt;
// the position (`code`) counts only for keys whose character Ctrl or Alt
// change (the digit row) and for keys without one.
KeyPress BrowserKeyPress(const std::string& code, const std::string& key, int modifiers);
// The make code of a position (KeyboardEvent.code); 0 for one the PC lacks.
uint8_t BrowserMakeCode(const std::string& code);
// The BIOS shift flags (40:17h) of the modifiers held.
uint8_t BrowserShiftFlags(int modifiers);

class BrowserKeyboard {
  public:
    static const uint64_t ShortestHoldMs = 100;
    // What waits for the machine at most (a paste of a long text); beyond,
    // it is dropped, as the BIOS buffer would drop it.
    static const size_t MostWaiting = 256;

    // Each answers whether the page is to keep the event from the browser.
    bool Down(const std::string& code, const std::string& key, int modifiers, bool repeat);
    bool Up(const std::string& code, int modifiers);
    // A key the page's bar or touch keyboard names ("Esc", "Shift+F7", "q"),
    // with the modifiers toggled on for it (a name's own prefix counts
    // first): pressed and released as a physical key.
    bool Tap(const std::string& name, int modifiers);
    // Text a keyboard typed with no key events of its own (UTF-8); the
    // modifiers toggled on apply to its first key.
    void Text(const std::string& text, int modifiers);
    // Every key let go (the screen lost the focus).
    void LetGo();

    // Carries out what came, in order, and the releases now due.
    void Deliver(uint64_t nowMs);
    // Forgets everything (a new run).
    void Clear();
    bool Waiting() const { return !events.empty() || !releases.empty(); }
    // The BIOS codes the machine was given, for the page's checks: how many
    // so far (a new run counts on) and the n-th, 0 once it is no longer kept.
    static const size_t TypedKept = 256;
    uint64_t TypedCount() const { return typedCount; }
    uint16_t TypedAt(uint64_t n) const;

  private:
    struct Event {
        enum Kind { Shift, Type, CtrlBreak, Press, Release } kind;
        uint16_t value; // shift flags, BIOS code or make code
    };
    // A physical key down, or let go but still shown until its hold is over.
    static const uint64_t NotYetShown = UINT64_MAX;
    struct Shown {
        uint8_t make;
        uint64_t since = NotYetShown; // when its make code reached the port
    };

    void Queue(Event event);
    bool Act(const KeyAction& action);
    bool PressAndRelease(const KeyPress& press);
    bool Shows(uint8_t make) const;
    void MarkShown(uint8_t make, uint64_t nowMs);
    void LetGoDue(uint64_t nowMs);

    KeyModel model;
    std::deque<Event> events;
    std::map<std::string, Shown> held;     // by position
    std::map<std::string, Shown> releases; // let go, shown until the hold is over
    int tapped = 0;                        // names the bar's presses apart
    uint16_t typed[TypedKept] = {};
    uint64_t typedCount = 0;
};
