// Tavlin's palette operations beyond the shared ones: fades, rotation of a
// range, and the start-up snapshot with its scaled write.
#pragma once

#include "palette/palette.h"

extern uint8_t PaletteSnapshot[PaletteBytes];

void PaletteInit();
void FadePalette(uint8_t steps); // steps + 1 steps of one 64th each
void RotatePalette(uint8_t first, uint8_t last);
void ReadPaletteSnapshot(uint8_t table[PaletteBytes]);
void WritePaletteScaled(uint16_t factor, const uint8_t table[PaletteBytes]);
