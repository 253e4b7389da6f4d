#include "demo/big_font.h"

#include "demo/svga.h"

namespace {

// The glyph last looked up, row by row, one byte a cell: 1 ink, 0 none.
uint8_t glyphBuffer[BigGlyphColumns * BigGlyphRows];

const uint8_t MaxTextLength = 255;
const uint8_t CharacterAdvance = 6; // at the font's size

struct DotPixel {
    int8_t dx;
    int8_t dy;
};

const DotPixel SinglePixel[] = {{0, 0}};
// Two 2 x 2 squares, the second one pixel left and down: a slanted dot.
const DotPixel SlantedDot[] = {{-1, 1}, {0, 0}, {0, 1}, {1, 0}, {-1, 2}, {0, 1}, {0, 2}, {1, 1}};
const DotPixel Diamond[] = {{-1, 1}, {0, 0}, {0, 2}, {1, 1}};

struct StyleForm {
    char style;
    uint8_t scale; // 1: the font's size, 2: double
    bool rowColours;
    const DotPixel* dot;
    // Must equal the length of the array dot points to, since DrawInk loops by it. SlantedDot
    // counts 8 although (0, 1) occurs twice.
    uint8_t dotPixels;
};

const StyleForm Styles[] = {
    {'A', 1, false, SinglePixel, 1},
    {'N', 1, true, SinglePixel, 1},
    {'V', 2, true, SlantedDot, 8},
    {'U', 2, true, Diamond, 4},
};

const StyleForm* FindStyle(char style) {
    for (const StyleForm& form : Styles)
        if (form.style == style)
            return &form;
    return nullptr;
}

void LookUpGlyph(char character) {
    for (const BigGlyph& glyph : BigFont) {
        if (glyph.character != character)
            continue;
        for (uint8_t k = 0; k < BigGlyphRows; ++k)
            for (uint8_t j = 0; j < BigGlyphColumns; ++j)
                glyphBuffer[k * BigGlyphColumns + j] = glyph.rows[k][j] == '#' ? 1 : 0;
        return;
    }
}

// The ink of cell (j, k), both from 1, of the character at index n.
void DrawInk(const StyleForm& form, int16_t x, int16_t y, uint16_t n, uint8_t j, uint8_t k,
             uint8_t colour) {
    // The sum wraps at 256: colour 250 gives row 7 colour 1.
    uint8_t cellColour = form.rowColours ? static_cast<uint8_t>(colour + k) : colour;
    // The advance is doubled along with the cells. At x = 16, scale 2, the second character (n =
    // 1) has its first column at 16 + 2 * 7 = 30.
    int32_t centreX = x + form.scale * (CharacterAdvance * n + j);
    int32_t centreY = y + form.scale * k;
    for (uint8_t p = 0; p < form.dotPixels; ++p)
        SvgaPutPixel(static_cast<int16_t>(centreX + form.dot[p].dx),
                     static_cast<int16_t>(centreY + form.dot[p].dy), cellColour);
}

// A cell without ink: its pixel at the font's size is written back as it is.
void KeepCell(int16_t x, int16_t y, uint16_t n, uint8_t j, uint8_t k) {
    int16_t cellX = static_cast<int16_t>(x + CharacterAdvance * n + j);
    int16_t cellY = static_cast<int16_t>(y + k);
    SvgaPutPixel(cellX, cellY, SvgaGetPixel(cellX, cellY));
}

} // namespace

void BigFontInit() {
    for (uint8_t& cell : glyphBuffer)
        cell = 0;
}

void DrawBigText(int16_t x, int16_t y, const char* text, uint8_t colour, char style) {
    const StyleForm* form = FindStyle(style);
    for (uint16_t n = 0; n < MaxTextLength && text[n] != 0; ++n) {
        LookUpGlyph(text[n]);
        // A space writes no pixels but still takes its six columns, because positions come from n.
        if (text[n] == ' ')
            continue;
        for (uint8_t j = 1; j <= BigGlyphColumns; ++j) {
            for (uint8_t k = 1; k <= BigGlyphRows; ++k) {
                // j and k count from 1 and the buffer from 0: cell (1, 1) is entry 0, cell (5, 7)
                // entry 34.
                bool ink = glyphBuffer[(k - 1) * BigGlyphColumns + (j - 1)] != 0;
                if (!ink)
                    KeepCell(x, y, n, j, k);
                else if (form != nullptr)
                    DrawInk(*form, x, y, n, j, k, colour);
            }
        }
    }
}
