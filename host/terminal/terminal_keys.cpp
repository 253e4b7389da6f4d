#include "host/terminal/terminal_keys.h"

#include "host/terminal/bios_keys.h"

#include <string>
#include <termkey.h>

namespace {

struct SymbolName {
    TermKeySym symbol;
    const char* name; // a named key, or a single character
};

const SymbolName Symbols[] = {
    {TERMKEY_SYM_UP, "Up"},
    {TERMKEY_SYM_DOWN, "Down"},
    {TERMKEY_SYM_LEFT, "Left"},
    {TERMKEY_SYM_RIGHT, "Right"},
    {TERMKEY_SYM_HOME, "Home"},
    {TERMKEY_SYM_FIND, "Home"}, // the VT220 keypad's names for Home, End
    {TERMKEY_SYM_END, "End"},
    {TERMKEY_SYM_SELECT, "End"},
    {TERMKEY_SYM_PAGEUP, "PgUp"},
    {TERMKEY_SYM_PAGEDOWN, "PgDn"},
    {TERMKEY_SYM_INSERT, "Insert"},
    {TERMKEY_SYM_DELETE, "Delete"},
    {TERMKEY_SYM_ENTER, "Enter"},
    {TERMKEY_SYM_KPENTER, "Enter"},
    {TERMKEY_SYM_TAB, "Tab"},
    {TERMKEY_SYM_SPACE, "Space"},
    {TERMKEY_SYM_BACKSPACE, "Backspace"},
    {TERMKEY_SYM_ESCAPE, "Esc"},
    {TERMKEY_SYM_KP0, "0"},
    {TERMKEY_SYM_KP1, "1"},
    {TERMKEY_SYM_KP2, "2"},
    {TERMKEY_SYM_KP3, "3"},
    {TERMKEY_SYM_KP4, "4"},
    {TERMKEY_SYM_KP5, "5"},
    {TERMKEY_SYM_KP6, "6"},
    {TERMKEY_SYM_KP7, "7"},
    {TERMKEY_SYM_KP8, "8"},
    {TERMKEY_SYM_KP9, "9"},
    {TERMKEY_SYM_KPPLUS, "+"},
    {TERMKEY_SYM_KPMINUS, "-"},
    {TERMKEY_SYM_KPMULT, "*"},
    {TERMKEY_SYM_KPDIV, "/"},
    {TERMKEY_SYM_KPCOMMA, ","},
    {TERMKEY_SYM_KPPERIOD, "."},
    {TERMKEY_SYM_KPEQUALS, "="},
};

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

const int ShiftPrefixKey = 11;
const int CtrlPrefixKey = 12;

KeyModifier ModifierOf(int modifiers) {
    if (modifiers & TERMKEY_KEYMOD_ALT)
        return KeyModifier::Alt;
    if (modifiers & TERMKEY_KEYMOD_CTRL)
        return KeyModifier::Ctrl;
    if (modifiers & TERMKEY_KEYMOD_SHIFT)
        return KeyModifier::Shift;
    return KeyModifier::None;
}

bool BiosKeyForName(const std::string& name, KeyModifier modifier, uint16_t& code) {
    if (name.size() == 1)
        return CharacterBiosKey(name[0], modifier, code);
    return NamedBiosKey(name, modifier, code);
}

bool FunctionKey(int number, KeyModifier modifier, uint16_t& code) {
    for (const FunctionBlock& block : FunctionBlocks) {
        int n = number - block.first + 1;
        if (n < 1 || n > 12)
            continue;
        KeyModifier m = block.modifier == KeyModifier::None ? modifier : block.modifier;
        return n <= 10 && NamedBiosKey("F" + std::to_string(n), m, code);
    }
    return false;
}

bool SymbolKey(TermKeySym symbol, KeyModifier modifier, uint16_t& code) {
    // DEL where the terminal's Backspace sends ^H: what Ctrl+Backspace sends there.
    if (symbol == TERMKEY_SYM_DEL)
        return NamedBiosKey("Backspace", KeyModifier::Ctrl, code);
    for (const SymbolName& entry : Symbols)
        if (entry.symbol == symbol)
            return BiosKeyForName(entry.name, modifier, code);
    return false;
}

bool CharacterKey(long codepoint, KeyModifier modifier, uint16_t& code) {
    if (codepoint == ' ')
        return NamedBiosKey("Space", modifier, code);
    // ^H is Ctrl+Backspace in terminals whose Backspace sends DEL; Ctrl+H
    // itself would only repeat Backspace's character.
    if (codepoint == 'h' && modifier == KeyModifier::Ctrl)
        return NamedBiosKey("Backspace", KeyModifier::Ctrl, code);
    if (codepoint < 0x21 || codepoint > 0x7E)
        return false;
    return CharacterBiosKey(static_cast<char>(codepoint), modifier, code);
}

} // namespace

TerminalKeyDecoder::TerminalKeyDecoder(const char* termType)
    : termkey(termkey_new_abstract(termType != nullptr ? termType : "xterm",
                                   TERMKEY_FLAG_NOTERMIOS | TERMKEY_FLAG_UTF8)) {
    if (termkey == nullptr)
        termkey = termkey_new_abstract("xterm", TERMKEY_FLAG_NOTERMIOS | TERMKEY_FLAG_UTF8);
}

TerminalKeyDecoder::~TerminalKeyDecoder() {
    if (termkey != nullptr)
        termkey_destroy(termkey);
}

void TerminalKeyDecoder::Push(const char* bytes, size_t length) {
    if (termkey != nullptr)
        termkey_push_bytes(termkey, bytes, length);
}

int TerminalKeyDecoder::WaitMilliseconds() const {
    return termkey != nullptr ? termkey_get_waittime(termkey) : 50;
}

bool TerminalKeyDecoder::Next(TerminalKey& key, bool force) {
    while (termkey != nullptr) {
        TermKeyKey raw;
        TermKeyResult result =
            force ? termkey_getkey_force(termkey, &raw) : termkey_getkey(termkey, &raw);
        pending = result == TERMKEY_RES_AGAIN;
        if (result != TERMKEY_RES_KEY)
            return false;
        KeyModifier modifier = ModifierOf(raw.modifiers);
        if (raw.type == TERMKEY_TYPE_UNICODE && modifier == KeyModifier::Ctrl) {
            if (raw.code.codepoint == 'c') {
                key = TerminalKey{TerminalKey::CtrlBreak, 0};
                return true;
            }
            if (raw.code.codepoint == '\\') {
                key = TerminalKey{TerminalKey::Quit, 0};
                return true;
            }
        }
        if (raw.type == TERMKEY_TYPE_FUNCTION && modifier == KeyModifier::None &&
            (raw.code.number == ShiftPrefixKey || raw.code.number == CtrlPrefixKey)) {
            prefix = raw.code.number;
            continue;
        }
        int announced = prefix;
        prefix = 0;
        if (announced != 0) {
            modifier = announced == ShiftPrefixKey ? KeyModifier::Shift : KeyModifier::Ctrl;
            long c = raw.code.codepoint;
            if (raw.type == TERMKEY_TYPE_UNICODE && c >= '0' && c <= '9') {
                int number = c == '0' ? 10 : static_cast<int>(c - '0');
                if (announced == ShiftPrefixKey)
                    number += 12;
                if (FunctionKey(number, KeyModifier::None, key.code)) {
                    key.action = TerminalKey::Type;
                    return true;
                }
                continue;
            }
        }
        uint16_t code = 0;
        bool known = false;
        if (raw.type == TERMKEY_TYPE_UNICODE)
            known = CharacterKey(raw.code.codepoint, modifier, code);
        else if (raw.type == TERMKEY_TYPE_KEYSYM)
            known = SymbolKey(raw.code.sym, modifier, code);
        else if (raw.type == TERMKEY_TYPE_FUNCTION)
            known = FunctionKey(raw.code.number, modifier, code);
        if (known) {
            key = TerminalKey{TerminalKey::Type, code};
            return true;
        }
    }
    return false;
}
