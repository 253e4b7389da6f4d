// The VGA palette through the DAC ports: single entries, the saved copy,
// and the wait for the vertical retrace. Shared by both programs; each has
// its own SavedPalette.
#pragma once

#include <stdint.h>

const uint16_t PaletteBytes = 768; // 256 entries of red, green, blue

// The DAC's ports: read index, write index, data (red, green, blue).
const uint16_t DacReadIndex = 0x3C7;
const uint16_t DacWriteIndex = 0x3C8;
const uint16_t DacData = 0x3C9;

extern uint8_t SavedPalette[PaletteBytes];

void SetDacColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void GetDacColor(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
void SavePalette();
void RestorePalette();
void WaitVerticalRetrace();
// Moves the colours of entries first..last up one place, the last wrapping
// to the first.
void RotateEntries(uint8_t first, uint8_t last);
