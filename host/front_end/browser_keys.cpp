#include "host/front_end/browser_keys.h"

#include "host/sim/keyboard.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Pair {
    const char* browser;
    const char* bios;
};

// KeyboardEvent.key of the keys the BIOS names.
const Pair NamedKeys[] = {
    {"ArrowUp", "Up"},     {"ArrowDown", "Down"},
    {"ArrowLeft", "Left"}, {"ArrowRight", "Right"},
    {"Home", "Home"},      {"End", "End"},
    {"PageUp", "PgUp"},    {"PageDown", "PgDn"},
    {"Insert", "Insert"},  {"Delete", "Delete"},
    {"Enter", "Enter"},    {"Tab", "Tab"},
    {" ", "Space"},        {"Backspace", "Backspace"},
    {"Escape", "Esc"},     {"F1", "F1"},
    {"F2", "F2"},          {"F3", "F3"},
    {"F4", "F4"},          {"F5", "F5"},
    {"F6", "F6"},          {"F7", "F7"},
    {"F8", "F8"},          {"F9", "F9"},
    {"F10", "F10"},        {"F11", "F11"},
    {"F12", "F12"},
};

// Positions of the character keys other than the letters and digits, by
// the character the US layout prints on them.
struct Position {
    const char* code;
    char character;
};

const Position CharacterPositions[] = {
    {"Minus", '-'},     {"Equal", '='},  {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Semicolon", ';'}, {"Quote", '\''}, {"Backquote", '`'},   {"Backslash", '\\'},
    {"Comma", ','},     {"Period", '.'}, {"Slash", '/'},
};

struct Scan {
    const char* code;
    uint8_t make;
};

// Positions without a character of their own, and those whose make code
// differs from their character's (the keypad's).
const Scan KeyScans[] = {
    {"Escape", 0x01},
    {"Backspace", 0x0e},
    {"Tab", 0x0f},
    {"Enter", 0x1c},
    {"ControlLeft", 0x1d},
    {"ControlRight", 0x1d},
    {"ShiftLeft", 0x2a},
    {"ShiftRight", 0x36},
    {"NumpadMultiply", 0x37},
    {"AltLeft", 0x38},
    {"AltRight", 0x38},
    {"Space", 0x39},
    {"CapsLock", 0x3a},
    {"NumLock", 0x45},
    {"ScrollLock", 0x46},
    {"Home", 0x47},
    {"ArrowUp", 0x48},
    {"PageUp", 0x49},
    {"NumpadSubtract", 0x4a},
    {"ArrowLeft", 0x4b},
    {"ArrowRight", 0x4d},
    {"NumpadAdd", 0x4e},
    {"End", 0x4f},
    {"ArrowDown", 0x50},
    {"PageDown", 0x51},
    {"Insert", 0x52},
    {"Delete", 0x53},
    {"F11", 0x57},
    {"F12", 0x58},
    {"NumpadEnter", 0x1c},
};

// The character the US layout prints on a position, 0 for none.
char UsCharacter(const std::string& code) {
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<char>(code[3] + 0x20);
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
        return code[5];
    for (const Position& position : CharacterPositions)
        if (code == position.code)
            return position.character;
    return 0;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The keys that type UTF-8 text; what lies beyond the US layout (any
// code point past ASCII, control characters) types nothing.
template <typename Each> void ForEachKeyOfText(const std::string& text, Each each) {
    for (char c : text) {
        if (c == '\n' || c == '\r')
            each(NamedPress("Enter"));
        else if (c == '\t')
            each(NamedPress("Tab"));
        else if (c == ' ')
            each(NamedPress("Space"));
        else if (c > 0x20 && c < 0x7F)
            each(CharacterPress(c)); // a byte of a longer code point is >= 0x80
    }
}

} // namespace

KeyPress BrowserKeyPress(const std::string& code, const std::string& key, int modifiers) {
    bool shift = (modifiers & BrowserShift) != 0;
    bool altGraph = (modifiers & BrowserAltGraph) != 0;
    bool ctrl = (modifiers & BrowserCtrl) != 0 && !altGraph;
    bool alt = (modifiers & BrowserAlt) != 0 && !altGraph;
    for (const Pair& named : NamedKeys)
        if (key == named.browser)
            return NamedPress(named.bios, ModifierOfHeld(shift, ctrl, alt));
    if (key.size() != 1 || key[0] <= 0x20 || key[0] >= 0x7F)
        return KeyPress{}; // a lone modifier, a dead key, "Unidentified"
    char c = key[0];
    if (!ctrl && !alt)
        return CharacterPress(c); // Shift is in the character already
    KeyModifier modifier = ModifierOfHeld(false, ctrl, alt);
    if (IsLetter(c))
        return CharacterPress(c, modifier);
    // Ctrl or Alt with a digit or a sign: the PC's codes go by the key's
    // place (Alt+1 on the key marked "&" of a French keyboard).
    char placed = UsCharacter(code);
    return CharacterPress(placed != 0 ? placed : c, modifier);
}

uint8_t BrowserMakeCode(const std::string& code) {
    uint8_t make = 0;
    char c = UsCharacter(code);
    if (c != 0 && CharacterScan(c, make))
        return make;
    for (const Scan& scan : KeyScans)
        if (code == scan.code)
            return scan.make;
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = std::atoi(code.c_str() + 1);
        if (n >= 1 && n <= 10)
            return static_cast<uint8_t>(0x3a + n);
    }
    return 0;
}

uint8_t BrowserShiftFlags(int modifiers) {
    return static_cast<uint8_t>(((modifiers & BrowserShift) ? 0x02 : 0) |
                                ((modifiers & BrowserCtrl) ? 0x04 : 0) |
                                ((modifiers & BrowserAlt) ? 0x08 : 0));
}

void BrowserKeyboard::Queue(Event event) {
    if (events.size() < MostWaiting)
        events.push_back(event);
}

bool BrowserKeyboard::Act(const KeyAction& action) {
    switch (action.kind) {
    case KeyAction::Type:
        Queue({Event::Type, action.code});
        return true;
    case KeyAction::CtrlBreak:
        Queue({Event::CtrlBreak, 0});
        return true;
    case KeyAction::None:
    case KeyAction::Quit: // the page is left by the browser's own means
        break;
    }
    return false;
}

bool BrowserKeyboard::Down(const std::string& code, const std::string& key, int modifiers,
                           bool repeat) {
    Queue({Event::Shift, BrowserShiftFlags(modifiers)});
    bool handled = Act(model.Press(BrowserKeyPress(code, key, modifiers)));
    uint8_t make = BrowserMakeCode(code);
    if (make == 0)
        return handled;
    // Typing shows the key's break code at port 60h; the key is down until
    // the browser reports its release (repeats included), so its make code
    // goes there after it.
    releases.erase(code);
    if (!repeat || held.count(code) == 0)
        held[code] = Shown{make};
    Queue({Event::Press, make});
    return true;
}

bool BrowserKeyboard::Up(const std::string& code, int modifiers) {
    Queue({Event::Shift, BrowserShiftFlags(modifiers)});
    auto key = held.find(code);
    if (key == held.end())
        return false;
    releases[code] = key->second;
    held.erase(key);
    return true;
}

// Whether a key's make code is at the port or due to leave it.
bool BrowserKeyboard::Shows(uint8_t make) const {
    for (const auto& [code, key] : held)
        if (key.make == make)
            return true;
    for (const auto& [code, release] : releases)
        if (release.make == make)
            return true;
    return false;
}

bool BrowserKeyboard::PressAndRelease(const KeyPress& press) {
    KeyAction action = model.Press(press);
    bool acted = Act(action);
    if (action.scan == 0)
        return acted;
    // Typing leaves the break code at the port; a bar key the finger holds
    // is down still, so its make code goes back there, pressed no second time.
    if (!Shows(action.scan))
        releases["tap " + std::to_string(++tapped)] = Shown{action.scan};
    Queue({Event::Press, action.scan});
    return true;
}

bool BrowserKeyboard::Tap(const std::string& name, int modifiers) {
    KeyPress press = PressOfName(name);
    if (press.modifier == KeyModifier::None)
        press.modifier =
            ModifierOfHeld((modifiers & BrowserShift) != 0, (modifiers & BrowserCtrl) != 0,
                           (modifiers & BrowserAlt) != 0);
    return PressAndRelease(press);
}

void BrowserKeyboard::Text(const std::string& text, int modifiers) {
    ForEachKeyOfText(text, [&](KeyPress press) {
        // A character comes shifted already; Ctrl and Alt are for the first key.
        bool shift = (modifiers & BrowserShift) != 0 && press.kind == KeyPress::Named;
        press.modifier =
            ModifierOfHeld(shift, (modifiers & BrowserCtrl) != 0, (modifiers & BrowserAlt) != 0);
        modifiers = 0;
        PressAndRelease(press);
    });
}

void BrowserKeyboard::LetGo() {
    for (const auto& [code, key] : held)
        Queue({Event::Release, key.make});
    held.clear();
}

// The hold counts from the key's first showing: a page that comes late to
// its safe points hands a tap's press and release over together.
void BrowserKeyboard::MarkShown(uint8_t make, uint64_t nowMs) {
    for (auto* keys : {&held, &releases})
        for (auto& [code, key] : *keys)
            if (key.make == make && key.since == NotYetShown)
                key.since = nowMs;
}

// Called once every event is carried out: a key let go that never showed
// had its press dropped with a flood of keys, and has nothing to let go.
void BrowserKeyboard::LetGoDue(uint64_t nowMs) {
    for (auto release = releases.begin(); release != releases.end();) {
        const Shown& key = release->second;
        if (key.since != NotYetShown && nowMs < key.since + ShortestHoldMs) {
            ++release;
            continue;
        }
        if (key.since != NotYetShown)
            SimReleaseKey(key.make);
        release = releases.erase(release);
    }
}

void BrowserKeyboard::Deliver(uint64_t nowMs) {
    while (!events.empty()) {
        Event event = events.front();
        events.pop_front();
        switch (event.kind) {
        case Event::Shift:
            SimSetShiftState(static_cast<uint8_t>(event.value));
            break;
        case Event::Type:
            SimTypeKey(event.value);
            typed[typedCount++ % TypedKept] = event.value;
            break;
        case Event::CtrlBreak:
            DeliverCtrlBreak();
            break;
        case Event::Press:
            SimPressKey(static_cast<uint8_t>(event.value));
            MarkShown(static_cast<uint8_t>(event.value), nowMs);
            break;
        case Event::Release:
            SimReleaseKey(static_cast<uint8_t>(event.value));
            break;
        }
    }
    LetGoDue(nowMs);
}

uint16_t BrowserKeyboard::TypedAt(uint64_t n) const {
    return n < typedCount && typedCount - n <= TypedKept ? typed[n % TypedKept] : 0;
}

void BrowserKeyboard::Clear() {
    events.clear();
    held.clear();
    releases.clear();
    model = KeyModel{};
}
