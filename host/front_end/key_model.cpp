/*
 * Turns a pressed key into what the machine receives: a BIOS code to type, a Ctrl+Break, a request
 * to quit, or nothing. A KeyPress, made from a script name or field by field, goes to
 * KeyModel::Press, which remembers a pending F11 or F12 between calls. That prefix rewrites the
 * following key before the BIOS code is looked up, so presses must reach the same KeyModel in the
 * order they were made.
 */
#include "host/front_end/key_model.h"

#include "host/sim/interrupts.h"
#include "host/sim/keyboard.h"

#include <cstdio>
#include <cstring>

namespace {

// Make codes of the named keys outside the BIOS's table of function 00h.
struct NamedScan {
    const char* name;
    uint8_t scan;
};

const NamedScan ExtraScans[] = {{"F11", 0x57}, {"F12", 0x58}};

bool IsPrefixKey(const KeyPress& press) {
    return press.kind == KeyPress::Named && press.modifier == KeyModifier::None &&
           (std::strcmp(press.name, "F11") == 0 || std::strcmp(press.name, "F12") == 0);
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
}

// Only the press is folded to lower case, so c must be given in lower case; Ctrl+C and Ctrl+c then
// both match 'c'.
bool IsCtrlCharacter(const KeyPress& press, char c) {
    return press.kind == KeyPress::Character && press.modifier == KeyModifier::Ctrl &&
           Lower(press.character) == c;
}

// After F11 or F12: a digit names a function key, any other key gets the
// prefix's modifier in place of its own.
KeyPress Prefixed(const KeyPress& press, KeyModifier prefix) {
    char c = press.character;
    // The digit's own modifier is dropped: '5' after F12 becomes plain F5, '0' after F11 becomes
    // Shift+F10.
    if (press.kind == KeyPress::Character && c >= '0' && c <= '9') {
        char name[12];
        std::snprintf(name, sizeof name, "F%d", c == '0' ? 10 : c - '0');
        return NamedPress(name,
                          prefix == KeyModifier::Shift ? KeyModifier::Shift : KeyModifier::None);
    }
    KeyPress changed = press;
    // Letters go to the lookup as capitals under either prefix: 'a' after F12 is 'A' with Ctrl.
    if (changed.kind == KeyPress::Character && changed.character >= 'a' && changed.character <= 'z')
        changed.character = static_cast<char>(changed.character - 0x20);
    changed.modifier = prefix;
    return changed;
}

bool BiosCodeOf(const KeyPress& press, uint16_t& code) {
    switch (press.kind) {
    case KeyPress::Named:
        return NamedBiosKey(press.name, press.modifier, code);
    case KeyPress::Character:
        return CharacterBiosKey(press.character, press.modifier, code);
    case KeyPress::Nothing:
        break;
    }
    return false;
}

} // namespace

KeyPress NamedPress(const char* name, KeyModifier modifier) {
    KeyPress press;
    press.kind = KeyPress::Named;
    // A name longer than 11 characters is cut, but it stays terminated, which the strcmp calls on
    // it rely on.
    std::snprintf(press.name, sizeof press.name, "%s", name);
    press.modifier = modifier;
    return press;
}

KeyPress CharacterPress(char character, KeyModifier modifier) {
    KeyPress press;
    press.kind = KeyPress::Character;
    press.character = character;
    press.modifier = modifier;
    return press;
}

KeyPress PressOfName(const std::string& token) {
    static const struct {
        const char* text;
        KeyModifier modifier;
    } Prefixes[] = {
        {"Shift+", KeyModifier::Shift}, {"Ctrl+", KeyModifier::Ctrl}, {"Alt+", KeyModifier::Alt}};
    KeyModifier modifier = KeyModifier::None;
    std::string rest = token;
    for (const auto& prefix : Prefixes) {
        size_t length = std::strlen(prefix.text);
        // The size test keeps a bare "Ctrl+" from leaving an empty name. One prefix at most is
        // taken off: "Shift+F7" gives Shift and "F7".
        if (token.size() > length && token.compare(0, length, prefix.text) == 0) {
            modifier = prefix.modifier;
            rest = token.substr(length);
            break;
        }
    }
    if (rest.size() == 1)
        return CharacterPress(rest[0], modifier);
    // Just the length is checked here; whether a key has that name shows in the later lookups.
    if (rest.empty() || rest.size() >= sizeof KeyPress{}.name)
        return KeyPress{};
    return NamedPress(rest.c_str(), modifier);
}

KeyModifier ModifierOfHeld(bool shift, bool ctrl, bool alt) {
    if (alt)
        return KeyModifier::Alt;
    if (ctrl)
        return KeyModifier::Ctrl;
    return shift ? KeyModifier::Shift : KeyModifier::None;
}

// Named keys are looked up without their modifier because a shifted function key's BIOS code has
// another high byte: Shift+F1 is 0x5400, while plain F1, 0x3B00, gives the make code 0x3B.
uint8_t MakeCodeOf(const KeyPress& press) {
    uint8_t scan = 0;
    uint16_t code = 0;
    switch (press.kind) {
    case KeyPress::Character:
        return CharacterScan(press.character, scan) ? scan : 0;
    case KeyPress::Named:
        // A named key's plain BIOS code carries its own make code.
        if (NamedBiosKey(press.name, KeyModifier::None, code))
            return static_cast<uint8_t>(code >> 8);
        for (const NamedScan& extra : ExtraScans)
            if (std::strcmp(press.name, extra.name) == 0)
                return extra.scan;
        return 0;
    case KeyPress::Nothing:
        break;
    }
    return 0;
}

KeyAction KeyModel::Press(const KeyPress& press) {
    KeyAction action;
    // Taken from the press as made, before any prefix rewrites it: F12 then 5 types F5 but carries
    // the scan of the 5 key.
    action.scan = MakeCodeOf(press);
    if (IsCtrlCharacter(press, 'c')) {
        action.kind = KeyAction::CtrlBreak;
        return action;
    }
    if (IsCtrlCharacter(press, '\\')) {
        action.kind = KeyAction::Quit;
        return action;
    }
    if (IsPrefixKey(press)) {
        prefix = std::strcmp(press.name, "F11") == 0 ? KeyModifier::Shift : KeyModifier::Ctrl;
        prefixed = true;
        return action;
    }
    KeyPress typed = prefixed ? Prefixed(press, prefix) : press;
    // The prefix is spent on this one key, even if the BIOS has no code for it.
    prefixed = false;
    if (BiosCodeOf(typed, action.code))
        action.kind = KeyAction::Type;
    return action;
}

void DeliverCtrlBreak() {
    SimCtrlBreak();
    SimTypeKey(0x0000);
}
