// The demo's own 5 x 7 font and the caption renderer that draws it cell by
// cell through the graphics layer, in four styles:
//   "A" the font's size, one colour;
//   "N" the font's size, row k of a character in colour + k;
//   "V" double size, each cell a slanted dot of eight pixel writes;
//   "U" double size, each cell a four-pixel diamond.
// In "V" and "U" too, row k is in colour + k. Any other style draws no ink.
// Cells without ink are read and written back, so the picture under them
// stays; nothing is clipped.
#pragma once

#include <stdint.h>

const uint8_t BigGlyphColumns = 5;
const uint8_t BigGlyphRows = 7;
const uint8_t BigFontGlyphs = 71;

struct BigGlyph {
    char character;
    char rows[BigGlyphRows][BigGlyphColumns + 1]; // '#' ink, '.' none
};

extern const BigGlyph BigFont[BigFontGlyphs];

// Empties the glyph buffer (the glyph last looked up, which a character the
// font lacks, other than the space, is drawn with): no ink until the first
// glyph is found.
void BigFontInit();

// text: 1 to 255 characters, zero-terminated; (x + 1, y + 1) is the first
// cell of the first character at the font's size.
void DrawBigText(int16_t x, int16_t y, const char* text, uint8_t colour, char style);
