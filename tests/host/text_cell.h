#pragma once

// A cell of the text screen written straight into video memory, as the
// program's writes leave it: the screen tests set up what a viewer sees.

#include "console/platform.h"

#include <stdint.h>

inline void PokeTextCell(int column, int row, uint8_t character, uint8_t attribute) {
    uint16_t offset = static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2);
    TextPoke(offset, character);
    TextPoke(static_cast<uint16_t>(offset + 1), attribute);
}
