// BIOS key codes (scan code in the high byte, character in the low byte, as
// INT 16h function 00h answers them) for keys named as people name them:
// "F5", "PgUp", "a", with a Shift, Ctrl or Alt modifier. The scripted key
// runs and the terminal's key decoder both build their codes here.
#pragma once

#include <cstdint>
#include <string>

enum class KeyModifier { None, Shift, Ctrl, Alt };

// A named key (Up Down Left Right Home End PgUp PgDn Insert Delete Enter
// Tab Space Backspace Esc F1..F10; names match without regard to case).
// Answers false for an unknown name or a combination the BIOS cannot
// deliver through function 00h (Ctrl+Up, Alt+Enter, ...).
bool NamedBiosKey(const std::string& name, KeyModifier modifier, uint16_t& code);
// A printable character of the US layout, as typed ('a', 'A', '!'), or a
// letter or digit with a modifier (Shift+a is 'A', Ctrl+A is 01h, Alt+5 is
// 7Ch in the scan code). Answers false for anything else.
bool CharacterBiosKey(char character, KeyModifier modifier, uint16_t& code);
// The make code of the US layout's key that types character (plain or
// shifted); false for a character no key types.
bool CharacterScan(char character, uint8_t& scan);
// A whole key name with at most one prefix: "Shift+F8", "Ctrl+PgUp",
// "Alt+R", "Ctrl+A", "a", "+".
bool ParseBiosKeyName(const std::string& token, uint16_t& code);
