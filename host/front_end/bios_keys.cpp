/*
 * Turns a key's name or character, with at most one modifier, into the code the BIOS would answer
 * for it. ParseBiosKeyName strips the prefix and hands a single character to CharacterBiosKey and
 * anything longer to NamedBiosKey. The first finds the key in the rows of the US layout and works
 * out its code by rule; the second reads a ready code from a table. Both lean only on constant
 * tables, so calls share no state and may come in any order.
 */
#include "host/front_end/bios_keys.h"

#include "console/key_codes.h"

#include <cstring>
#include <strings.h>

namespace {

using bios_key::Extended;
using bios_key::Key;

// 0 where the BIOS gives the combination no code of its own.
struct NamedKey {
    const char* name;
    // In the order of KeyModifier's values, which NamedBiosKey uses as an index.
    uint16_t plain, shift, ctrl, alt;
};

// F1..F10: each modifier's codes run in order from its F1.
constexpr NamedKey FunctionKey(const char* name, int n) {
    const int i = n - 1;
    return {name, Extended(static_cast<uint8_t>(ScanF1 + i)),
            Extended(static_cast<uint8_t>(ScanShiftF1 + i)),
            Extended(static_cast<uint8_t>(ScanCtrlF1 + i)),
            Extended(static_cast<uint8_t>(ScanAltF1 + i))};
}

const NamedKey NamedKeys[] = {
    {"Up", bios_key::Up, bios_key::Up, 0, 0},
    {"Down", bios_key::Down, bios_key::Down, 0, 0},
    {"Left", bios_key::Left, bios_key::Left, bios_key::CtrlLeft, 0},
    {"Right", bios_key::Right, bios_key::Right, bios_key::CtrlRight, 0},
    {"Home", bios_key::Home, bios_key::Home, Extended(ScanCtrlHome), 0},
    {"End", bios_key::End, bios_key::End, Extended(ScanCtrlEnd), 0},
    {"PgUp", bios_key::PgUp, bios_key::PgUp, bios_key::CtrlPgUp, 0},
    {"PgDn", bios_key::PgDn, bios_key::PgDn, bios_key::CtrlPgDn, 0},
    {"Insert", bios_key::Insert, bios_key::Insert, 0, 0},
    {"Delete", bios_key::Delete, bios_key::Delete, 0, 0},
    {"Enter", bios_key::Enter, bios_key::Enter, Key(ScanEnter, KeyCtrlEnter), 0},
    {"Tab", bios_key::Tab, Extended(ScanTab), 0, 0},
    {"Space", bios_key::Space, bios_key::Space, bios_key::Space, bios_key::Space},
    {"Backspace", bios_key::Backspace, bios_key::Backspace, bios_key::CtrlBackspace, 0},
    {"Esc", bios_key::Esc, bios_key::Esc, bios_key::Esc, 0},
    FunctionKey("F1", 1),
    FunctionKey("F2", 2),
    FunctionKey("F3", 3),
    FunctionKey("F4", 4),
    FunctionKey("F5", 5),
    FunctionKey("F6", 6),
    FunctionKey("F7", 7),
    FunctionKey("F8", 8),
    FunctionKey("F9", 9),
    FunctionKey("F10", 10),
};

// The US layout, row by row: the first key's scan code, then each key's
// character and its shifted one; the scan codes run in order along a row.
struct KeyRow {
    uint8_t firstScan;
    const char* plain;
    const char* shifted;
};

// Grouped by scan code, not by place on the keyboard: the backquote ends the third row and the
// backslash opens the fourth. Both strings of a row must be equally long, as the search stops at
// the end of plain alone.
const KeyRow KeyRows[] = {
    {Scan1, "1234567890-=", "!@#$%^&*()_+"},
    {ScanQ, "qwertyuiop[]", "QWERTYUIOP{}"},
    {ScanA, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {ScanBackslash, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

struct CharacterKey {
    uint8_t scan;
    char plain, shifted;
};

struct Prefix {
    const char* text;
    KeyModifier modifier;
};

const Prefix Prefixes[] = {
    {"Shift+", KeyModifier::Shift},
    {"Ctrl+", KeyModifier::Ctrl},
    {"Alt+", KeyModifier::Alt},
};

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Answers false for a character no key of the layout types.
bool FindCharacterKey(char c, CharacterKey& key) {
    // '%' is found at index 4 of the first row: scan code Scan1 + 4, plain '5', shifted '%'. A
    // space is in no row, so it has to be named "Space".
    for (const KeyRow& row : KeyRows) {
        for (size_t i = 0; row.plain[i] != '\0'; ++i) {
            if (row.plain[i] == c || row.shifted[i] == c) {
                key = {static_cast<uint8_t>(row.firstScan + i), row.plain[i], row.shifted[i]};
                return true;
            }
        }
    }
    return false;
}

// Alt on the digit row gives codes of its own, not the keys' scan codes.
uint8_t AltDigitRowScan(char c) {
    // Zero is handled apart because its key follows 9. The last case takes whatever remains, so
    // callers may pass only digits, '-' or '='.
    if (c >= '1' && c <= '9')
        return static_cast<uint8_t>(ScanAlt1 + (c - '1'));
    return c == '0' ? ScanAlt0 : c == '-' ? ScanAltMinus : ScanAltEquals;
}

} // namespace

bool NamedBiosKey(const std::string& name, KeyModifier modifier, uint16_t& code) {
    for (const NamedKey& key : NamedKeys) {
        if (strcasecmp(name.c_str(), key.name) != 0)
            continue;
        const uint16_t codes[] = {key.plain, key.shift, key.ctrl, key.alt};
        // A known key without a code for the modifier sets code to 0 before answering false; an
        // unknown name leaves code as it was.
        code = codes[static_cast<int>(modifier)];
        return code != 0;
    }
    return false;
}

bool CharacterBiosKey(char c, KeyModifier modifier, uint16_t& code) {
    CharacterKey key{};
    if (!FindCharacterKey(c, key))
        return false;
    switch (modifier) {
    case KeyModifier::None:
        // The character as typed, not key.plain: 'a' and 'A' share a scan code and differ in the
        // low byte.
        code = Key(key.scan, static_cast<uint8_t>(c));
        return true;
    case KeyModifier::Shift:
        if (!IsLetter(c) && !IsDigit(c))
            return false;
        code = Key(key.scan, static_cast<uint8_t>(key.shifted));
        return true;
    case KeyModifier::Ctrl:
        if (!IsLetter(c))
            return false;
        // The shifted letter is the capital, so either case gives the same control character: 'Z'
        // is 0x5A, less 0x40 is 0x1A.
        code = Key(key.scan, static_cast<uint8_t>(key.shifted - 0x40));
        return true;
    case KeyModifier::Alt:
        if (IsLetter(c))
            code = Key(key.scan, 0);
        else if (IsDigit(c) || c == '-' || c == '=')
            code = Key(AltDigitRowScan(key.plain), 0);
        else
            return false;
        return true;
    }
    return false;
}

bool CharacterScan(char c, uint8_t& scan) {
    CharacterKey key{};
    if (!FindCharacterKey(c, key))
        return false;
    scan = key.scan;
    return true;
}

bool ParseBiosKeyName(const std::string& token, uint16_t& code) {
    KeyModifier modifier = KeyModifier::None;
    std::string rest = token;
    for (const Prefix& prefix : Prefixes) {
        size_t length = std::strlen(prefix.text);
        // Strictly longer, so something is left after the prefix: a bare "Ctrl+" stays whole and
        // fails as an unknown name.
        if (token.size() > length && strncasecmp(token.c_str(), prefix.text, length) == 0) {
            modifier = prefix.modifier;
            rest = token.substr(length);
            // A second prefix stays in rest: "Ctrl+Alt+x" looks up "Alt+x", which no name matches.
            break;
        }
    }
    if (rest.size() == 1)
        return CharacterBiosKey(rest[0], modifier, code);
    return NamedBiosKey(rest, modifier, code);
}
