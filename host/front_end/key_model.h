// The key model both front ends share: a key as a front end reports it
// (a named key or a character of the US layout, with at most one
// modifier) and what the machine gets for it. Ctrl+C is the machine's
// Ctrl+Break and Ctrl+\ leaves the host run. F11 and F12 stand in for
// combinations a terminal or a browser keeps for itself: F12 then a key is
// that key with Ctrl, F11 then a key the key with Shift, and a digit after
// either names a function key (F12 5 is F5, F11 5 is Shift+F5, 0 is F10).
#pragma once

#include "host/front_end/bios_keys.h"

#include <cstdint>
#include <string>

struct KeyPress {
    enum Kind { Nothing, Named, Character } kind = Nothing;
    char name[12] = {}; // Named: "F7", "PgUp", "Esc", "F11"
    char character = 0; // Character: as the US layout types it ('a', 'A', '!')
    KeyModifier modifier = KeyModifier::None;
};

KeyPress NamedPress(const char* name, KeyModifier modifier = KeyModifier::None);
KeyPress CharacterPress(char character, KeyModifier modifier = KeyModifier::None);
// A key script's name ("Shift+F7", "Ctrl+A", "a", "Esc") as a press;
// Nothing for a name of no key.
KeyPress PressOfName(const std::string& token);

struct KeyAction {
    enum Kind { None, Type, CtrlBreak, Quit } kind = None;
    uint16_t code = 0; // Type: the BIOS code
    uint8_t scan = 0;  // the make code of the key itself, 0 when it has none
};

// One modifier reaches the BIOS; Alt counts before Ctrl before Shift.
KeyModifier ModifierOfHeld(bool shift, bool ctrl, bool alt);

// The make code (scan code set 1) of the key pressed, whatever modifier
// comes with it; 0 for a key the PC keyboard lacks.
uint8_t MakeCodeOf(const KeyPress& press);

class KeyModel {
  public:
    // What the machine gets for one pressed key: None for a stand-in's
    // prefix and for a key the BIOS has no code for.
    KeyAction Press(const KeyPress& press);

  private:
    KeyModifier prefix = KeyModifier::None; // announced by F11 (Shift) or F12 (Ctrl)
    bool prefixed = false;
};

// As the BIOS does on Ctrl+Break: INT 1Bh, then an empty key word in the
// buffer. Only at the program's safe point: a key wait or a real-time wait.
void DeliverCtrlBreak();
