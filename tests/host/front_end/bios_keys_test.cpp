/*
 * Checks how ParseBiosKeyName turns key names into 16-bit BIOS key codes. One table holds names
 * against literal codes and another holds them against the bios_key constants, so the parser and
 * the constants are tied to each other as well as to fixed numbers. A third list holds names that
 * must be refused. The loops use expectations that do not stop the test and print the name, so one
 * run reports every row that is wrong.
 */
#include "host/front_end/bios_keys.h"

#include "console/key_codes.h"

#include <gtest/gtest.h>

namespace {

// The high byte of a code is the key's scan code and the low byte its character: "a" is 0x1E61,
// scan code 0x1E with character 0x61. Keys that give no character have a low byte of 0, as Up does
// with 0x4800.
struct NamedCase {
    const char* name;
    uint16_t code;
};

// The BIOS codes of the mixer's two key tables, and the keys around them.
const NamedCase KnownKeys[] = {
    {"Up", 0x4800},
    {"Down", 0x5000},
    {"Left", 0x4B00},
    {"Right", 0x4D00},
    {"Home", 0x4700},
    {"End", 0x4F00},
    {"PgUp", 0x4900},
    {"PgDn", 0x5100},
    {"Insert", 0x5200},
    {"Delete", 0x5300},
    {"Enter", 0x1C0D},
    {"Tab", 0x0F09},
    {"Space", 0x3920},
    {"Backspace", 0x0E08},
    {"Esc", 0x011B},
    {"F1", 0x3B00},
    {"F2", 0x3C00},
    {"F4", 0x3E00},
    {"F7", 0x4100},
    {"F10", 0x4400},
    {"Shift+F5", 0x5800},
    {"Shift+F6", 0x5900},
    {"Shift+F7", 0x5A00},
    {"Shift+F8", 0x5B00},
    {"Shift+F10", 0x5D00},
    {"Shift+F1", 0x5400},
    {"Ctrl+F1", 0x5E00},
    {"Alt+F10", 0x7100},
    {"Ctrl+Left", 0x7300},
    {"Ctrl+Right", 0x7400},
    {"Ctrl+PgDn", 0x7600},
    {"Ctrl+PgUp", 0x8400},
    {"Ctrl+Home", 0x7700},
    {"Ctrl+End", 0x7500},
    {"Ctrl+Backspace", 0x0E7F},
    {"Ctrl+Enter", 0x1C0A},
    {"Shift+Tab", 0x0F00},
    {"Alt+R", 0x1300},
    {"Alt+r", 0x1300},
    {"Alt+F", 0x2100},
    {"Alt+P", 0x1900},
    {"Alt+1", 0x7800},
    {"Alt+5", 0x7C00},
    {"Alt+9", 0x8000},
    {"Alt+0", 0x8100},
    {"Alt+-", 0x8200},
    {"Alt+=", 0x8300},
    {"Ctrl+A", 0x1E01},
    {"Ctrl+b", 0x3002},
    {"Ctrl+L", 0x260C},
    {"Ctrl+O", 0x180F},
    {"Ctrl+P", 0x1910},
    {"Ctrl+Q", 0x1011},
    {"Ctrl+R", 0x1312},
    {"Ctrl+S", 0x1F13},
    {"Ctrl+Z", 0x2C1A},
    {"a", 0x1E61},
    {"A", 0x1E41},
    {"z", 0x2C7A},
    {"1", 0x0231},
    {"0", 0x0B30},
    {"+", 0x0D2B},
    {"-", 0x0C2D},
    {"/", 0x352F},
    {"!", 0x0221},
    {"@", 0x0340},
    {"<", 0x333C},
    {">", 0x343E},
    {",", 0x332C},
    {".", 0x342E},
    {"*", 0x092A},
    {"(", 0x0A28},
    {")", 0x0B29},
    {"_", 0x0C5F},
    {"\\", 0x2B5C},
    {"|", 0x2B7C},
    {"^", 0x075E},
    {"&", 0x0826},
    {"~", 0x297E},
    {"\"", 0x2822},
    {"Shift+a", 0x1E41},
    {"Shift+1", 0x0221},
    {"ctrl+pgup", 0x8400},
    {"esc", 0x011B},
    {"SHIFT+F8", 0x5B00},
};

// Names of keys and modifiers match in either case, as "esc" and "SHIFT+F8" show. A single letter
// keeps its case when it stands alone, 0x1E61 for "a" and 0x1E41 for "A", but not after Alt, where
// "R" and "r" both give 0x1300.
TEST(BiosKeyNames, EachNameGivesItsBiosCode) {
    for (const NamedCase& c : KnownKeys) {
        // No row expects 0xFFFF, so a parser that answers true without setting the code fails on
        // the next check.
        uint16_t code = 0xFFFF;
        EXPECT_TRUE(ParseBiosKeyName(c.name, code)) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

TEST(BiosKeyNames, CombinationsTheBiosCannotDeliverAreRefused) {
    // Besides keys with no code for their modifier, the list has two modifiers at once, a modifier
    // with no key after it, the empty name, and function keys outside F1 to F10. "Shift+!" is
    // refused because the sign is already shifted, while "Shift+1" is accepted and gives 0x0221.
    const char* refused[] = {"Ctrl+Up",    "Ctrl+Insert", "Alt+Enter", "Alt+Esc", "Ctrl+1",
                             "Alt+!",      "Shift+!",     "Ctrl+/",    "F11",     "F0",
                             "Ctrl+Alt+A", "Hyper+A",     "Ctrl+",     "",        "Escape",
                             "é",          "ab",          "Shift+"};
    for (const char* name : refused) {
        uint16_t code = 0x1234;
        // Only the answer is checked; what code holds after a refusal is left open here.
        EXPECT_FALSE(ParseBiosKeyName(name, code)) << name;
    }
}

// A key named in a script or decoded from the terminal reaches the program
// with the code its key tables look for.
TEST(BiosKeyNames, NamesGiveTheCodesOfTheKeyTables) {
    // A changed constant fails here even when the parser is untouched. Alt with a digit counts up
    // from 0x7800 for 1, so 7 gives 0x7E00; 0 follows 9, at 0x8100, and has a constant of its own.
    const NamedCase keys[] = {
        {"Esc", bios_key::Esc},
        {"Enter", bios_key::Enter},
        {"Tab", bios_key::Tab},
        {"Space", bios_key::Space},
        {"Backspace", bios_key::Backspace},
        {"a", bios_key::LetterA},
        {"-", bios_key::Minus},
        {"+", bios_key::Plus},
        {"`", bios_key::Grave},
        {"~", bios_key::Tilde},
        {"F3", bios_key::F3},
        {"F9", bios_key::F9},
        {"Shift+F6", bios_key::ShiftF6},
        {"Shift+F10", bios_key::ShiftF10},
        {"Home", bios_key::Home},
        {"Delete", bios_key::Delete},
        {"Alt+R", bios_key::AltR},
        {"Alt+F", bios_key::AltF},
        {"Alt+P", bios_key::AltP},
        {"Alt+0", bios_key::Alt0},
        {"Alt+7", bios_key::AltDigit(7)},
        {"Ctrl+A", bios_key::CtrlA},
        {"Ctrl+B", bios_key::CtrlB},
        {"Ctrl+L", bios_key::CtrlL},
        {"Ctrl+O", bios_key::CtrlO},
        {"Ctrl+P", bios_key::CtrlP},
        {"Ctrl+Q", bios_key::CtrlQ},
        {"Ctrl+R", bios_key::CtrlR},
        {"Ctrl+S", bios_key::CtrlS},
        {"Ctrl+Backspace", bios_key::CtrlBackspace},
        {"Ctrl+Left", bios_key::CtrlLeft},
        {"Ctrl+PgUp", bios_key::CtrlPgUp},
    };
    for (const NamedCase& c : keys) {
        uint16_t code = 0;
        EXPECT_TRUE(ParseBiosKeyName(c.name, code)) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

} // namespace
