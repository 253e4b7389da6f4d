// The keyboard's codes, one table for every program, screen and test: the
// scan codes (read after character 0 for an extended key, or as the last
// make code from port 60h) and the characters of the keys with a command.
#pragma once

#include <stdint.h>

enum ScanCode : uint8_t {
    ScanEsc = 0x01,
    Scan1 = 0x02, // the digit row: 1..0, -, = follow in order
    ScanMinus = 0x0C,
    ScanEquals = 0x0D,
    ScanBackspace = 0x0E,
    ScanTab = 0x0F,
    ScanQ = 0x10, // the top letter row: q..p, [, ] follow in order
    ScanR = 0x13,
    ScanO = 0x18,
    ScanP = 0x19,
    ScanEnter = 0x1C,
    ScanA = 0x1E, // the home row: a..l, ;, ', ` follow in order
    ScanS = 0x1F,
    ScanF = 0x21,
    ScanL = 0x26,
    ScanGraveAccent = 0x29,
    ScanBackslash = 0x2B, // the bottom row: \, z..m, ',', '.', / follow in order
    ScanB = 0x30,
    ScanSpace = 0x39,
    ScanF1 = 0x3B,
    ScanF2 = 0x3C,
    ScanF3 = 0x3D,
    ScanF4 = 0x3E,
    ScanF5 = 0x3F,
    ScanF6 = 0x40,
    ScanF7 = 0x41,
    ScanF8 = 0x42,
    ScanF9 = 0x43,
    ScanF10 = 0x44,
    ScanHome = 0x47,
    ScanUp = 0x48,
    ScanPgUp = 0x49,
    ScanLeft = 0x4B,
    ScanRight = 0x4D,
    ScanEnd = 0x4F,
    ScanDown = 0x50,
    ScanPgDn = 0x51,
    ScanInsert = 0x52,
    ScanDelete = 0x53,
    ScanShiftF1 = 0x54, // Shift+F1 .. Shift+F10 follow in order
    ScanShiftF5 = 0x58,
    ScanShiftF6 = 0x59,
    ScanShiftF7 = 0x5A,
    ScanShiftF8 = 0x5B,
    ScanShiftF10 = 0x5D,
    ScanCtrlF1 = 0x5E, // Ctrl+F1 .. Ctrl+F10 follow in order
    ScanAltF1 = 0x68,  // Alt+F1 .. Alt+F10 follow in order
    ScanCtrlLeft = 0x73,
    ScanCtrlRight = 0x74,
    ScanCtrlEnd = 0x75,
    ScanCtrlPgDn = 0x76,
    ScanCtrlHome = 0x77,
    ScanAlt1 = 0x78, // Alt+1 .. Alt+9 follow in order
    ScanAlt9 = 0x80,
    ScanAlt0 = 0x81,
    ScanAltMinus = 0x82,
    ScanAltEquals = 0x83,
    ScanCtrlPgUp = 0x84,
    // Alt+letter gives the letter's scan code with character 0.
    ScanAltR = ScanR,
    ScanAltF = ScanF,
    ScanAltP = ScanP,
};

enum KeyCharacter : uint8_t {
    KeyCtrlA = 0x01,
    KeyCtrlB = 0x02,
    KeyBackspace = 0x08,
    KeyTab = 0x09,
    KeyCtrlEnter = 0x0A,
    KeyCtrlL = 0x0C,
    KeyEnter = 0x0D,
    KeyCtrlO = 0x0F,
    KeyCtrlP = 0x10,
    KeyCtrlQ = 0x11,
    KeyCtrlR = 0x12,
    KeyCtrlS = 0x13,
    KeyEsc = 0x1B,
    KeySpace = 0x20,
    KeyCtrlBackspace = 0x7F,
};

// Keys as the BIOS keyboard buffer holds them, for the tests and the key
// scripts: scan code in the high byte, character in the low byte (0 for an
// extended key).
namespace bios_key {

constexpr uint16_t Key(uint8_t scan, uint8_t character) {
    return static_cast<uint16_t>(scan << 8 | character);
}
constexpr uint16_t Extended(uint8_t scan) {
    return Key(scan, 0);
}
// A character key; the program reads only the character, so the scan code
// is left 0 unless the character itself is 0.
constexpr uint16_t Char(char c) {
    return static_cast<uint8_t>(c);
}

constexpr uint16_t Esc = Key(ScanEsc, KeyEsc);
constexpr uint16_t Enter = Key(ScanEnter, KeyEnter);
constexpr uint16_t Tab = Key(ScanTab, KeyTab);
constexpr uint16_t Space = Key(ScanSpace, KeySpace);
constexpr uint16_t Backspace = Key(ScanBackspace, KeyBackspace);
constexpr uint16_t LetterA = Key(ScanA, 'a');
constexpr uint16_t Minus = Key(ScanMinus, '-');
constexpr uint16_t Plus = Key(ScanEquals, '+');
constexpr uint16_t Grave = Key(ScanGraveAccent, '`');
constexpr uint16_t Tilde = Key(ScanGraveAccent, '~');
constexpr uint16_t F1 = Extended(ScanF1);
constexpr uint16_t F2 = Extended(ScanF2);
constexpr uint16_t F3 = Extended(ScanF3);
constexpr uint16_t F4 = Extended(ScanF4);
constexpr uint16_t F5 = Extended(ScanF5);
constexpr uint16_t F6 = Extended(ScanF6);
constexpr uint16_t F7 = Extended(ScanF7);
constexpr uint16_t F8 = Extended(ScanF8);
constexpr uint16_t F9 = Extended(ScanF9);
constexpr uint16_t F10 = Extended(ScanF10);
constexpr uint16_t ShiftF5 = Extended(ScanShiftF5);
constexpr uint16_t ShiftF6 = Extended(ScanShiftF6);
constexpr uint16_t ShiftF8 = Extended(ScanShiftF8);
constexpr uint16_t ShiftF10 = Extended(ScanShiftF10);
constexpr uint16_t Home = Extended(ScanHome);
constexpr uint16_t Up = Extended(ScanUp);
constexpr uint16_t PgUp = Extended(ScanPgUp);
constexpr uint16_t Left = Extended(ScanLeft);
constexpr uint16_t Right = Extended(ScanRight);
constexpr uint16_t End = Extended(ScanEnd);
constexpr uint16_t Down = Extended(ScanDown);
constexpr uint16_t PgDn = Extended(ScanPgDn);
constexpr uint16_t Insert = Extended(ScanInsert);
constexpr uint16_t Delete = Extended(ScanDelete);
constexpr uint16_t AltR = Extended(ScanAltR);
constexpr uint16_t AltF = Extended(ScanAltF);
constexpr uint16_t Alt0 = Extended(ScanAlt0);
// The CD player's keys.
constexpr uint16_t CtrlA = Key(ScanA, KeyCtrlA);
constexpr uint16_t CtrlB = Key(ScanB, KeyCtrlB);
constexpr uint16_t CtrlL = Key(ScanL, KeyCtrlL);
constexpr uint16_t CtrlO = Key(ScanO, KeyCtrlO);
constexpr uint16_t CtrlP = Key(ScanP, KeyCtrlP);
constexpr uint16_t CtrlQ = Key(ScanQ, KeyCtrlQ);
constexpr uint16_t CtrlR = Key(ScanR, KeyCtrlR);
constexpr uint16_t CtrlS = Key(ScanS, KeyCtrlS);
constexpr uint16_t CtrlBackspace = Key(ScanBackspace, KeyCtrlBackspace);
constexpr uint16_t AltP = Extended(ScanAltP);
constexpr uint16_t CtrlLeft = Extended(ScanCtrlLeft);
constexpr uint16_t CtrlRight = Extended(ScanCtrlRight);
constexpr uint16_t CtrlPgDn = Extended(ScanCtrlPgDn);
constexpr uint16_t CtrlPgUp = Extended(ScanCtrlPgUp);
// Alt+1 .. Alt+9
constexpr uint16_t AltDigit(int n) {
    return Extended(static_cast<uint8_t>(ScanAlt1 - 1 + n));
}

} // namespace bios_key
