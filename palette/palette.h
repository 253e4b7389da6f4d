// The VGA palette through the DAC ports: single entries, the saved copy,
// and the wait for the vertical retrace. Shared by both programs; each has
// its own SavedPalette.
#pragma once

#include "console/pc_ports.h"

#include <stdint.h>

const uint16_t PaletteBytes = 768; // 256 entries of red, green, blue

void SetDacColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void GetDacColor(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
void SavePalette();
void RestorePalette();
void WaitVerticalRetrace();
// Moves the colours of entries first..last up one place, the last wrapping
// to the first.
void RotateEntries(uint8_t first, uint8_t last);
