#include "host/terminal/terminal_keys.h"

#include "host/front_end/key_model.h"

#include <string>

namespace {

// What one input is, before the BIOS is asked for its code.
struct PressedKey {
    enum Kind { Nothing, Named, Character, Function } kind = Nothing;
    const char* name = nullptr; // Named
    uint32_t character = 0;     // Character
    int number = 0;             // Function: F1..F60 as xterm numbers them
    int modifiers = 0;          // ShiftBit | AltBit | CtrlBit
};

const int ShiftBit = 1, AltBit = 2, CtrlBit = 4;

PressedKey NamedKey(const char* name, int modifiers = 0) {
    PressedKey key;
    key.kind = PressedKey::Named;
    key.name = name;
    key.modifiers = modifiers;
    return key;
}

PressedKey FunctionNumber(int number, int modifiers = 0) {
    PressedKey key;
    key.kind = PressedKey::Function;
    key.number = number;
    key.modifiers = modifiers;
    return key;
}

PressedKey CharacterKey(uint32_t character, int modifiers = 0) {
    PressedKey key;
    key.kind = PressedKey::Character;
    key.character = character;
    key.modifiers = modifiers;
    return key;
}

// The final byte of "CSI 1;m X" and "SS3 X" keys.
struct FinalKey {
    char final;
    const char* name; // or
    int function;
};

const FinalKey CsiFinals[] = {
    {'A', "Up", 0},  {'B', "Down", 0},  {'C', "Right", 0}, {'D', "Left", 0},  {'H', "Home", 0},
    {'F', "End", 0}, {'P', nullptr, 1}, {'Q', nullptr, 2}, {'R', nullptr, 3}, {'S', nullptr, 4},
};

// SS3 adds the VT220 keypad in application mode.
const FinalKey Ss3Finals[] = {
    {'A', "Up", 0},    {'B', "Down", 0},  {'C', "Right", 0}, {'D', "Left", 0},  {'H', "Home", 0},
    {'F', "End", 0},   {'P', nullptr, 1}, {'Q', nullptr, 2}, {'R', nullptr, 3}, {'S', nullptr, 4},
    {'M', "Enter", 0}, {'p', "0", 0},     {'q', "1", 0},     {'r', "2", 0},     {'s', "3", 0},
    {'t', "4", 0},     {'u', "5", 0},     {'v', "6", 0},     {'w', "7", 0},     {'x', "8", 0},
    {'y', "9", 0},     {'k', "+", 0},     {'m', "-", 0},     {'j', "*", 0},     {'o', "/", 0},
    {'l', ",", 0},     {'n', ".", 0},     {'X', "=", 0},
};

// rxvt: Shift+arrows as CSI a..d, Ctrl+arrows as SS3 a..d.
const FinalKey RxvtArrows[] = {
    {'a', "Up", 0}, {'b', "Down", 0}, {'c', "Right", 0}, {'d', "Left", 0}};

// "CSI n ~" keys (VT220, xterm, the Linux console, rxvt).
struct TildeKey {
    int number;
    const char* name; // or
    int function;
};

const TildeKey TildeKeys[] = {
    {1, "Home", 0},    {2, "Insert", 0},  {3, "Delete", 0},  {4, "End", 0},     {5, "PgUp", 0},
    {6, "PgDn", 0},    {7, "Home", 0},    {8, "End", 0},     {11, nullptr, 1},  {12, nullptr, 2},
    {13, nullptr, 3},  {14, nullptr, 4},  {15, nullptr, 5},  {17, nullptr, 6},  {18, nullptr, 7},
    {19, nullptr, 8},  {20, nullptr, 9},  {21, nullptr, 10}, {23, nullptr, 11}, {24, nullptr, 12},
    {25, nullptr, 13}, {26, nullptr, 14}, {28, nullptr, 15}, {29, nullptr, 16}, {31, nullptr, 17},
    {32, nullptr, 18}, {33, nullptr, 19}, {34, nullptr, 20},
};

// rxvt's endings for a modified "~" key.
struct TildeEnding {
    char final;
    int modifiers;
};

const TildeEnding TildeEndings[] = {
    {'~', 0}, {'$', ShiftBit}, {'^', CtrlBit}, {'@', CtrlBit | ShiftBit}};

// Function keys above F12 are the modified ones in the xterm numbering:
// F13..F24 Shift, F25..F36 Ctrl, F37..F48 Ctrl+Shift, F49..F60 Alt.
struct FunctionBlock {
    int first;
    KeyModifier modifier;
};

const FunctionBlock FunctionBlocks[] = {
    {1, KeyModifier::None},  {13, KeyModifier::Shift}, {25, KeyModifier::Ctrl},
    {37, KeyModifier::Ctrl}, {49, KeyModifier::Alt},
};

const uint32_t Esc = 0x1B, Delete = 0x7F;

// xterm's modifier parameter is 1 + the bits.
int ModifierBits(const TerminalInput& input, int index) {
    if (index < 0 || index >= input.parameterCount || input.parameters[index] < 1)
        return 0;
    return (input.parameters[index] - 1) & (ShiftBit | AltBit | CtrlBit);
}

template <size_t N> PressedKey KeyForFinal(const FinalKey (&table)[N], char final, int modifiers) {
    for (const FinalKey& entry : table)
        if (entry.final == final)
            return entry.name != nullptr ? NamedKey(entry.name, modifiers)
                                         : FunctionNumber(entry.function, modifiers);
    return PressedKey{};
}

// A control character as the key that sends it.
PressedKey ControlCharacter(uint32_t c) {
    switch (c) {
    case 0x00:
        return NamedKey("Space", CtrlBit);
    case '\r':
        return NamedKey("Enter");
    case '\t':
        return NamedKey("Tab");
    case Esc:
        return NamedKey("Esc");
    case Delete:
        return NamedKey("Backspace");
    case 0x08: // Ctrl+H: what Ctrl+Backspace sends where Backspace sends DEL
        return NamedKey("Backspace", CtrlBit);
    }
    if (c < 0x1B)
        return CharacterKey(c + 0x60, CtrlBit); // ^A is Ctrl+a
    return CharacterKey(c + 0x40, CtrlBit);     // ^\ ^] ^^ ^_
}

PressedKey FromCharacter(const TerminalInput& input) {
    if (input.codepoint < 0x20 || input.codepoint == Delete)
        return ControlCharacter(input.codepoint);
    if (input.codepoint == ' ')
        return NamedKey("Space");
    return CharacterKey(input.codepoint);
}

// "CSI n;m ~" and rxvt's "CSI n $", "CSI n ^", "CSI n @"; xterm's
// modifyOtherKeys "CSI 27;m;c ~".
PressedKey FromTilde(const TerminalInput& input, int modifiers) {
    int number = input.parameterCount > 0 ? input.parameters[0] : 0;
    if (number == 27 && input.final == '~' && input.parameterCount >= 3) {
        TerminalInput character;
        character.codepoint = static_cast<uint32_t>(input.parameters[2]);
        PressedKey key = FromCharacter(character);
        key.modifiers |= ModifierBits(input, 1);
        return key;
    }
    for (const TildeKey& entry : TildeKeys)
        if (entry.number == number)
            return entry.name != nullptr ? NamedKey(entry.name, modifiers)
                                         : FunctionNumber(entry.function, modifiers);
    return PressedKey{};
}

PressedKey FromCsi(const TerminalInput& input) {
    if (!input.plain)
        return PressedKey{}; // private or intermediate bytes: no key
    int modifiers = ModifierBits(input, 1);
    for (const TildeEnding& ending : TildeEndings)
        if (input.final == ending.final)
            return FromTilde(input, modifiers | ending.modifiers);
    if (input.final == 'u' && input.parameterCount > 0) { // CSI c;m u
        TerminalInput character;
        character.codepoint = static_cast<uint32_t>(input.parameters[0]);
        PressedKey key = FromCharacter(character);
        key.modifiers |= modifiers;
        return key;
    }
    if (input.final == 'Z')
        return NamedKey("Tab", ShiftBit | modifiers);
    PressedKey key = KeyForFinal(CsiFinals, input.final, modifiers);
    return key.kind != PressedKey::Nothing ? key : KeyForFinal(RxvtArrows, input.final, ShiftBit);
}

// "SS3 X", or with the modifier as its last number ("SS3 2 P", "SS3 1;2 P").
PressedKey FromSs3(const TerminalInput& input) {
    if (!input.plain)
        return PressedKey{};
    int modifiers = ModifierBits(input, input.parameterCount - 1);
    PressedKey key = KeyForFinal(Ss3Finals, input.final, modifiers);
    return key.kind != PressedKey::Nothing ? key : KeyForFinal(RxvtArrows, input.final, CtrlBit);
}

PressedKey FromInput(const TerminalInput& input) {
    PressedKey key;
    switch (input.kind) {
    case TerminalInput::Character:
        key = FromCharacter(input);
        break;
    case TerminalInput::Csi:
        key = FromCsi(input);
        break;
    case TerminalInput::Ss3:
        key = FromSs3(input);
        break;
    case TerminalInput::LinuxFunction:
        key = FunctionNumber(input.final - 'A' + 1);
        break;
    case TerminalInput::Broken:
        break;
    }
    if (input.escaped)
        key.modifiers |= AltBit;
    return key;
}

// One modifier reaches the BIOS (the key model's order).
KeyModifier ModifierOf(int modifiers) {
    return ModifierOfHeld((modifiers & ShiftBit) != 0, (modifiers & CtrlBit) != 0,
                          (modifiers & AltBit) != 0);
}

// Function keys above F12 carry their modifier in their number.
KeyPress FunctionPress(int number, KeyModifier modifier) {
    for (const FunctionBlock& block : FunctionBlocks) {
        int n = number - block.first + 1;
        if (n < 1 || n > 12)
            continue;
        std::string name = "F" + std::to_string(n);
        return NamedPress(name.c_str(),
                          block.modifier == KeyModifier::None ? modifier : block.modifier);
    }
    return KeyPress{};
}

KeyPress CharacterKeyPress(uint32_t c, KeyModifier modifier) {
    // ^H is Ctrl+Backspace in terminals whose Backspace sends DEL; Ctrl+H
    // itself would only repeat Backspace's character.
    if (c == 'h' && modifier == KeyModifier::Ctrl)
        return NamedPress("Backspace", KeyModifier::Ctrl);
    if (c < 0x21 || c > 0x7E)
        return KeyPress{};
    return CharacterPress(static_cast<char>(c), modifier);
}

// The terminal's key as the key model's.
KeyPress ModelPress(const PressedKey& key) {
    KeyModifier modifier = ModifierOf(key.modifiers);
    switch (key.kind) {
    case PressedKey::Named:
        // The keypad's digits and signs arrive as names of one character.
        if (key.name[1] == '\0')
            return CharacterPress(key.name[0], modifier);
        return NamedPress(key.name, modifier);
    case PressedKey::Character:
        return CharacterKeyPress(key.character, modifier);
    case PressedKey::Function:
        return FunctionPress(key.number, modifier);
    case PressedKey::Nothing:
        break;
    }
    return KeyPress{};
}

// The terminal's action for each of the key model's, by KeyAction::Kind
// (None never gets this far).
const TerminalKey::Action Actions[] = {TerminalKey::Type, TerminalKey::Type, TerminalKey::CtrlBreak,
                                       TerminalKey::Quit};

} // namespace

void TerminalKeyDecoder::Push(const char* bytes, size_t length) {
    reader.Push(bytes, length);
}

bool TerminalKeyDecoder::Next(TerminalKey& key, bool force) {
    TerminalInput input;
    for (;;) {
        TerminalSequenceReader::Result result = reader.Next(input, force);
        pending = result == TerminalSequenceReader::Incomplete;
        if (result != TerminalSequenceReader::Got)
            return false;
        KeyAction action = model.Press(ModelPress(FromInput(input)));
        if (action.kind != KeyAction::None) {
            key = TerminalKey{Actions[action.kind], action.code};
            return true;
        }
    }
}
