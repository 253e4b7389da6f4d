// Tavlin's 8x8 font in code page 437 order: 256 glyphs of 64 bytes, byte
// 8r + q the pixel in row r, column q. Glyph 0 is the face of glyph 1 stored
// with 0Fh instead of 1; every other byte is 0 or 1.
#pragma once

#include <stdint.h>

const uint16_t FontGlyphBytes = 64;
const uint16_t FontTableBytes = 256 * FontGlyphBytes;

extern const uint8_t FontTable[FontTableBytes];
