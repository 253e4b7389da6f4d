// The sixteen colours of the standard text palette, as the interactive
// screens name them.
#pragma once

#include <stdint.h>

enum TextColour : uint8_t {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Brown = 6,
    LightGrey = 7,
    DarkGrey = 8,
    LightBlue = 9,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    LightMagenta = 13,
    Yellow = 14,
    White = 15,
};

// A cell's attribute byte: background x 16 + foreground.
constexpr uint8_t TextAttribute(TextColour foreground, TextColour background) {
    return static_cast<uint8_t>(background << 4 | foreground);
}

// The attributes by what they show.
const uint8_t PlainText = TextAttribute(LightGrey, Black);        // 07h, as DOS leaves it
const uint8_t BannerText = TextAttribute(LightCyan, Black);       // 0Bh, banner and listing
const uint8_t DimmedText = TextAttribute(DarkGrey, Black);        // 08h, the screen behind
const uint8_t AboutText = TextAttribute(LightCyan, Blue);         // 1Bh
const uint8_t AboutKeyText = TextAttribute(White, Blue);          // 1Fh, F1 and /?
const uint8_t VolumeTableText = TextAttribute(LightCyan, Brown);  // 6Bh
const uint8_t VolumeTableHeading = TextAttribute(White, Brown);   // 6Fh, " L:= R:"
const uint8_t MeterLabelText = TextAttribute(LightGreen, Blue);   // 1Ah, "L:" and "R:"
const uint8_t UpperMeterText = TextAttribute(Yellow, Blue);       // 1Eh, the left level
const uint8_t LowerMeterText = TextAttribute(LightMagenta, Blue); // 1Dh, the right level
const uint8_t CdPositionText = TextAttribute(LightGreen, Black);  // 0Ah, between the meters
const uint8_t NoCardText = TextAttribute(LightRed, Black);        // 0Ch
// The level columns start unseen; each row sets its own colour.
const uint8_t UnseenText = TextAttribute(Black, Black); // 00h
