/*
 * Turns key names such as "a", "Ctrl+C" or "shift+f1" into 16-bit BIOS key codes, scan code in the
 * high byte and character in the low one. ParseBiosKeyName strips at most one modifier prefix,
 * then hands a single remaining character to CharacterBiosKey and anything longer to NamedBiosKey.
 * Both work from constant tables and return false for a combination that has no code here. No
 * state is kept between calls, so they can be called in any order.
 */
#include "host/terminal/bios_keys.h"

#include <cstring>
#include <strings.h>

namespace {

// 0 where the BIOS gives the combination no code of its own.
struct NamedKey {
    const char* name;
    uint16_t plain, shift, ctrl, alt;
};

const NamedKey NamedKeys[] = {
    {"Up", 0x4800, 0x4800, 0, 0},
    {"Down", 0x5000, 0x5000, 0, 0},
    {"Left", 0x4B00, 0x4B00, 0x7300, 0},
    {"Right", 0x4D00, 0x4D00, 0x7400, 0},
    {"Home", 0x4700, 0x4700, 0x7700, 0},
    {"End", 0x4F00, 0x4F00, 0x7500, 0},
    {"PgUp", 0x4900, 0x4900, 0x8400, 0},
    {"PgDn", 0x5100, 0x5100, 0x7600, 0},
    {"Insert", 0x5200, 0x5200, 0, 0},
    {"Delete", 0x5300, 0x5300, 0, 0},
    {"Enter", 0x1C0D, 0x1C0D, 0x1C0A, 0},
    {"Tab", 0x0F09, 0x0F00, 0, 0},
    {"Space", 0x3920, 0x3920, 0x3920, 0x3920},
    {"Backspace", 0x0E08, 0x0E08, 0x0E7F, 0},
    {"Esc", 0x011B, 0x011B, 0x011B, 0},
    {"F1", 0x3B00, 0x5400, 0x5E00, 0x6800},
    {"F2", 0x3C00, 0x5500, 0x5F00, 0x6900},
    {"F3", 0x3D00, 0x5600, 0x6000, 0x6A00},
    {"F4", 0x3E00, 0x5700, 0x6100, 0x6B00},
    {"F5", 0x3F00, 0x5800, 0x6200, 0x6C00},
    {"F6", 0x4000, 0x5900, 0x6300, 0x6D00},
    {"F7", 0x4100, 0x5A00, 0x6400, 0x6E00},
    {"F8", 0x4200, 0x5B00, 0x6500, 0x6F00},
    {"F9", 0x4300, 0x5C00, 0x6600, 0x7000},
    {"F10", 0x4400, 0x5D00, 0x6700, 0x7100},
};

// The US layout: each key's scan code, its character and its shifted one.
struct CharacterKey {
    uint8_t scan;
    char plain, shifted;
};

// The space bar is absent: it is reached as "Space" through NamedKeys, so a token of one blank
// finds nothing.
const CharacterKey CharacterKeys[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},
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

// Scan 1Eh with 'a' (61h) gives 1E61h.
uint16_t Code(uint8_t scan, uint8_t character) {
    return static_cast<uint16_t>(scan << 8 | character);
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Either character of a key finds it, so 'a' and 'A' give the same entry. When nothing matches,
// shifted is left as it was.
const CharacterKey* FindCharacterKey(char c, bool& shifted) {
    for (const CharacterKey& key : CharacterKeys) {
        if (key.plain == c || key.shifted == c) {
            shifted = key.shifted == c;
            return &key;
        }
    }
    return nullptr;
}

// Alt+1..Alt+9 are 78h..80h, Alt+0 81h, Alt+- 82h, Alt+= 83h: codes of
// their own, not the keys' scan codes.
uint8_t AltDigitRowScan(char c) {
    if (c >= '1' && c <= '9')
        return static_cast<uint8_t>(0x78 + (c - '1'));
    // Whatever is not a digit or '-' comes out as '=', so the caller has to admit only those
    // characters.
    return c == '0' ? 0x81 : c == '-' ? 0x82 : 0x83;
}

} // namespace

// For a known name without a code under this modifier, code is set to 0 and the result is false;
// for an unknown name code is untouched.
bool NamedBiosKey(const std::string& name, KeyModifier modifier, uint16_t& code) {
    for (const NamedKey& key : NamedKeys) {
        if (strcasecmp(name.c_str(), key.name) != 0)
            continue;
        const uint16_t codes[] = {key.plain, key.shift, key.ctrl, key.alt};
        // The modifier's numeric value is the index, so this array must keep the order of
        // KeyModifier's values.
        code = codes[static_cast<int>(modifier)];
        return code != 0;
    }
    return false;
}

bool CharacterBiosKey(char c, KeyModifier modifier, uint16_t& code) {
    bool shifted = false;
    const CharacterKey* key = FindCharacterKey(c, shifted);
    if (key == nullptr)
        return false;
    switch (modifier) {
    case KeyModifier::None:
        // The character itself tells the shift state: '1' gives 0231h and '!' gives 0221h, both
        // with scan code 02h.
        code = Code(key->scan, static_cast<uint8_t>(c));
        return true;
    case KeyModifier::Shift:
        // Shifted punctuation is named by its own character instead, "?" and not "Shift+/".
        if (!IsLetter(c) && !IsDigit(c))
            return false;
        code = Code(key->scan, static_cast<uint8_t>(key->shifted));
        return true;
    case KeyModifier::Ctrl:
        if (!IsLetter(c))
            return false;
        // Control codes count from the capital letter: 'c' has 'C' (43h), less 40h is 03h, so the
        // code is 2E03h.
        code = Code(key->scan, static_cast<uint8_t>(key->shifted - 0x40));
        return true;
    case KeyModifier::Alt:
        // Alt leaves the character byte zero, so Alt+A is 1E00h.
        if (IsLetter(c))
            code = Code(key->scan, 0);
        else if (IsDigit(c) || c == '-' || c == '=')
            code = Code(AltDigitRowScan(key->plain), 0);
        else
            return false;
        return true;
    }
    return false;
}

bool ParseBiosKeyName(const std::string& token, uint16_t& code) {
    KeyModifier modifier = KeyModifier::None;
    std::string rest = token;
    for (const Prefix& prefix : Prefixes) {
        size_t length = std::strlen(prefix.text);
        // The length must be exceeded, so a bare "Ctrl+" keeps its text and fails as an unknown
        // name.
        if (token.size() > length && strncasecmp(token.c_str(), prefix.text, length) == 0) {
            modifier = prefix.modifier;
            rest = token.substr(length);
            // One modifier only: "Ctrl+Shift+F1" leaves "Shift+F1", which no table holds.
            break;
        }
    }
    if (rest.size() == 1)
        return CharacterBiosKey(rest[0], modifier, code);
    return NamedBiosKey(rest, modifier, code);
}
