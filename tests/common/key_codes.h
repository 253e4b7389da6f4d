// BIOS key codes as the keyboard buffer holds them: scan code in the high
// byte, character in the low byte (0 for an extended key).
#pragma once

#include <cstdint>

namespace bios_key {

constexpr uint16_t Extended(uint8_t scan) {
    return static_cast<uint16_t>(scan << 8);
}
// A character key; the program reads only the character, so the scan code
// is left 0 unless the character itself is 0.
constexpr uint16_t Char(char c) {
    return static_cast<uint8_t>(c);
}

constexpr uint16_t Esc = 0x011B;
constexpr uint16_t Enter = 0x1C0D;
constexpr uint16_t Tab = 0x0F09;
constexpr uint16_t Space = 0x3920;
constexpr uint16_t Backspace = 0x0E08;
constexpr uint16_t F1 = Extended(0x3B);
constexpr uint16_t F2 = Extended(0x3C);
constexpr uint16_t F3 = Extended(0x3D);
constexpr uint16_t F4 = Extended(0x3E);
constexpr uint16_t F5 = Extended(0x3F);
constexpr uint16_t F6 = Extended(0x40);
constexpr uint16_t F7 = Extended(0x41);
constexpr uint16_t F8 = Extended(0x42);
constexpr uint16_t F9 = Extended(0x43);
constexpr uint16_t F10 = Extended(0x44);
constexpr uint16_t ShiftF5 = Extended(0x58);
constexpr uint16_t ShiftF6 = Extended(0x59);
constexpr uint16_t Home = Extended(0x47);
constexpr uint16_t Up = Extended(0x48);
constexpr uint16_t PgUp = Extended(0x49);
constexpr uint16_t Left = Extended(0x4B);
constexpr uint16_t Right = Extended(0x4D);
constexpr uint16_t End = Extended(0x4F);
constexpr uint16_t Down = Extended(0x50);
constexpr uint16_t PgDn = Extended(0x51);
constexpr uint16_t Insert = Extended(0x52);
constexpr uint16_t Delete = Extended(0x53);
constexpr uint16_t AltR = Extended(0x13);
constexpr uint16_t AltF = Extended(0x21);
constexpr uint16_t Alt0 = Extended(0x81);
// Alt+1 .. Alt+9
constexpr uint16_t AltDigit(int n) {
    return Extended(static_cast<uint8_t>(0x77 + n));
}

} // namespace bios_key
