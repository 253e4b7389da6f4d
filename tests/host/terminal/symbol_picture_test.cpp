#include "host/terminal/symbol_picture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A 2x2 picture in one cell: each dot a quadrant, each palette entry i the
// DAC colour given.
GraphicsPicture CellPicture(const uint8_t (&dots)[4], const uint8_t (&dac)[4][3]) {
    GraphicsPicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels.assign(dots, dots + 4);
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            picture.dac[3 * i + c] = dac[i][c];
    return picture;
}

Rgb Shown(uint8_t r, uint8_t g, uint8_t b) {
    auto eight = [](uint8_t v) { return static_cast<int>((v << 2) | (v >> 4)); };
    return Rgb{eight(r), eight(g), eight(b)};
}

// Each of a cell's two colours is the brightest of the quadrants it stands
// for, never a mix: a dim line beside black keeps its own colour, and the
// cells of a picture show only the picture's colours.
TEST(SymbolPictureTest, EachSideShowsItsBrightestQuadrant) {
    const uint8_t dac[4][3] = {{0, 0, 0}, {63, 47, 0}, {0, 16, 4}, {0, 20, 20}};
    struct Case {
        uint8_t dots[4]; // upper left, upper right, lower left, lower right
        char32_t glyph;
        Rgb foreground, background;
    } cases[] = {
        // A trace dot over a dim grid line and black: the line stays green.
        {{1, 0, 2, 0}, U'\u2598', Shown(63, 47, 0), Shown(0, 16, 4)},
        // Two dim colours against a bright one: the brighter dim one.
        {{2, 3, 1, 3}, U'\u259C', Shown(0, 20, 20), Shown(63, 47, 0)},
        // Black and a dim line only: two sides, each its own colour.
        {{2, 2, 0, 0}, U'\u2580', Shown(0, 16, 4), Shown(0, 0, 0)},
    };
    for (const Case& c : cases) {
        std::vector<SymbolCell> cells = SymbolPicture(CellPicture(c.dots, dac), 1, 1);
        ASSERT_EQ(cells.size(), 1u);
        SymbolCell expected{c.glyph, c.foreground, c.background};
        EXPECT_TRUE(cells[0] == expected || cells[0] == SwappedSymbol(expected))
            << int(c.dots[0]) << int(c.dots[1]) << int(c.dots[2]) << int(c.dots[3]);
    }
}

} // namespace
