// For the graphic screens' tests: mode 13h (320x200) or VESA 101h
// (640x480) on the simulated machine, and its dots by position.
#pragma once

#include <cstdint>

void StartGraphicMode(bool vesa);
// The dot at x, y of the mode that is on.
void PokeDot(int x, int y, uint8_t colour);
