#include "mixer/graphics/mode13.h"

#include "console/line_steps.h"
#include "console/platform.h"
#include "console/text_util.h"
#include "mixer/graphics/font_table.h"

namespace {

const uint8_t Mode13 = 0x13;
const uint16_t BytesPerRow = 320;

// The window offset of (x, y) in 16-bit arithmetic, wrapping as the
// segment does.
uint16_t PixelOffset(int16_t x, int16_t y) {
    // Unsigned sums make negative coordinates wrap: (-1, 5) gives 1600 + 65535, which is 1599 in
    // 16 bits, the last pixel of row 4.
    return static_cast<uint16_t>(static_cast<uint16_t>(y) * BytesPerRow + static_cast<uint16_t>(x));
}

// Draws one glyph column by column; step is the distance between glyph
// pixels (1 for the 8x8 text, 2 for the spaced one). x is advanced in place.
void DrawGlyph(int16_t& x, int16_t y, uint8_t code, int16_t step, uint8_t colour) {
    const uint8_t* glyph = FontTable + code * FontGlyphBytes;
    for (uint8_t q = 0; q < 8; ++q) {
        // x moves before the column is drawn, so a glyph starts one step in, and after 8 columns x
        // stands ready for the next glyph.
        x = static_cast<int16_t>(x + step);
        for (uint8_t r = 0; r < 8; ++r)
            if (glyph[8 * r + q] != 0)
                PutPixel(x, static_cast<int16_t>(y + step * (r + 1)), colour);
    }
}

void DrawGlyphs(int16_t x, int16_t y, const char* text, uint8_t length, int16_t step,
                uint8_t colour) {
    // The cast below keeps characters from 128 up from becoming negative indexes where char is
    // signed.
    for (uint8_t i = 0; i < length; ++i)
        DrawGlyph(x, y, static_cast<uint8_t>(text[i]), step, colour);
}

} // namespace

void SetMode13() {
    BiosSetVideoMode(Mode13);
}

void PutPixel(int16_t x, int16_t y, uint8_t colour) {
    VideoPoke(PixelOffset(x, y), colour);
}

uint8_t GetPixel(int16_t x, int16_t y) {
    return VideoPeek(PixelOffset(x, y));
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    // A level line's steps are whole pixels one after another: one fill.
    if (y1 == y2) {
        int16_t left = x1 < x2 ? x1 : x2;
        uint16_t length = static_cast<uint16_t>((x1 < x2 ? x2 - x1 : x1 - x2) + 1);
        VideoFill(PixelOffset(left, y1), length, colour);
        return;
    }
    DrawSteppedLine(x1, y1, x2, y2, colour, PutPixel);
}

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    int16_t width = static_cast<int16_t>(x2 - x1);
    uint8_t height = static_cast<uint8_t>(y2 - y1);
    uint16_t start = PixelOffset(x1, y1);
    if (width <= 0)
        return;
    for (uint8_t row = 0; row < height; ++row) {
        VideoFill(start, static_cast<uint16_t>(width), colour);
        start = static_cast<uint16_t>(start + BytesPerRow);
    }
}

void DrawFontText(int16_t x, int16_t y, const char* text, uint8_t colour) {
    // The length is cut to 8 bits, so a text must stay below 256 characters.
    DrawGlyphs(x, y, text, static_cast<uint8_t>(TextLength(text)), 1, colour);
}

void DrawFontText(int16_t x, int16_t y, const char* text, uint8_t length, uint8_t colour) {
    DrawGlyphs(x, y, text, length, 1, colour);
}

void DrawSpacedFontText(int16_t x, int16_t y, const char* text, uint8_t colour) {
    DrawGlyphs(x, y, text, static_cast<uint8_t>(TextLength(text)), 2, colour);
}

void DrawSpacedFontText(int16_t x, int16_t y, const char* text, uint8_t length, uint8_t colour) {
    DrawGlyphs(x, y, text, length, 2, colour);
}
