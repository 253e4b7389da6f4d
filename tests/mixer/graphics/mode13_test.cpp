/*
 * Pins down the mode 13h drawing routines pixel by pixel: single pixels, lines, boxes and font
 * text. The tests draw and then compare the set of nonzero offsets or read chosen pixels; setting
 * the mode clears the window beforehand, and tests that draw in black or look for an untouched
 * background fill the screen first. The shapes share one addressing rule, 320 * y + x kept to 16
 * bits, so coordinates off the screen land elsewhere in the 64 KB window instead of being clipped.
 */
#include "mixer/graphics/mode13.h"

#include "host/sim/machine.h"
#include "host/sim/video.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

class Mode13Test : public ::testing::Test {
  protected:
    void SetUp() override {
        SimPowerOn(MachineConfig{});
        SetMode13();
    }

    // Every offset of the window that is not 0.
    static std::set<uint32_t> SetOffsets() {
        std::set<uint32_t> offsets;
        for (uint32_t i = 0; i < 65536; ++i)
            if (SimGraphicsByte(i) != 0)
                offsets.insert(i);
        return offsets;
    }

    static uint8_t At(int x, int y) { return SimGraphicsByte(static_cast<uint32_t>(320 * y + x)); }

    // Reaches the 200 visible rows only; the 1,536 bytes behind them keep their values.
    static void Fill(uint8_t colour) {
        for (int16_t y = 0; y < 200; ++y)
            DrawLine(0, y, 319, y, colour);
    }
};

TEST_F(Mode13Test, ModeSetClearsTheWindow) {
    // Something has to be set beforehand, or a mode set that clears nothing would pass too.
    PutPixel(10, 10, 7);
    SetMode13();
    EXPECT_EQ(SimVideoMode(), 0x13);
    EXPECT_TRUE(SetOffsets().empty());
}

struct PixelCase {
    int16_t x, y;
    uint32_t offset;
};

TEST_F(Mode13Test, PixelOffsetsWrapIn16Bits) {
    const PixelCase cases[] = {
        {0, 0, 0},    {319, 199, 63999}, {0, 200, 64000},   {-1, 4, 1279},
        {0, 205, 64}, {-1, 0, 65535},    {32767, 0, 32767}, {100, -1, 65316},
    };
    for (const PixelCase& c : cases) {
        // Removes the previous case's pixel, as the set must hold this one offset alone. The last
        // case gives 100 - 320 = -220, which wraps to 65316.
        SetMode13();
        PutPixel(c.x, c.y, 0x5A);
        EXPECT_EQ(SetOffsets(), std::set<uint32_t>{c.offset}) << c.x << "," << c.y;
        EXPECT_EQ(GetPixel(c.x, c.y), 0x5A) << c.x << "," << c.y;
    }
}

TEST_F(Mode13Test, GetPixelReadsTheInvisibleRemainder) {
    PutPixel(0, 200, 9); // offset 64000
    EXPECT_EQ(GetPixel(0, 200), 9);
    EXPECT_EQ(GetPixel(-320, 0), 0); // offset 65216
}

struct LineCase {
    int16_t x1, y1, x2, y2;
    std::set<std::pair<int, int>> pixels;
};

TEST_F(Mode13Test, LinesStepInFloatingPointWithHalvesAwayFromZero) {
    // The longer axis moves one pixel a step, the other by a fraction that is then rounded: from
    // 0,0 to 3,1 y runs 0, 0.333, 0.667, 1 and plots rows 0, 0, 1, 1. Equal ends leave no steps to
    // divide by and must still give one pixel.
    const LineCase cases[] = {
        {5, 5, 7, 6, {{5, 5}, {6, 6}, {7, 6}}}, // 5.5 goes to 6
        {7, 6, 5, 5, {{7, 6}, {6, 6}, {5, 5}}}, // 5.5 again, from above
        {3, 3, 3, 3, {{3, 3}}},                 // both ends the same
        {10, 20, 10, 23, {{10, 20}, {10, 21}, {10, 22}, {10, 23}}},
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, // 0.333, 0.667
    };
    for (const LineCase& c : cases) {
        SetMode13();
        DrawLine(c.x1, c.y1, c.x2, c.y2, 3);
        std::set<uint32_t> expected;
        for (auto [x, y] : c.pixels)
            expected.insert(static_cast<uint32_t>(320 * y + x));
        EXPECT_EQ(SetOffsets(), expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_F(Mode13Test, NegativeHalvesRoundAwayFromZero) {
    // y steps -0.5: the middle pixel goes to row -1 (the last row of the
    // window's wrap), not to row 0.
    DrawLine(0, 0, -2, -1, 3);
    // These are 0, -321 and -322 modulo 65536; rounding -0.5 to row 0 would have given 65535 for
    // the middle pixel.
    EXPECT_EQ(SetOffsets(), (std::set<uint32_t>{0, 65215, 65214}));
}

TEST_F(Mode13Test, HorizontalLineCoversTheWholeRow) {
    DrawLine(0, 10, 319, 10, 12);
    std::set<uint32_t> offsets = SetOffsets();
    EXPECT_EQ(offsets.size(), 320u);
    EXPECT_EQ(*offsets.begin(), 3200u);
    EXPECT_EQ(*offsets.rbegin(), 3519u);
    EXPECT_EQ(At(0, 10), 12);
}

TEST_F(Mode13Test, LevelLinesRunEitherWayAndWrapAtTheWindowsEnd) {
    // Row 204 starts at offset 65280: columns 256 on wrap to offset 0.
    DrawLine(300, 204, 200, 204, 7);
    // Both ends count, so columns 200 to 300 make 101 pixels: 56 up to the window's end and 45
    // after the wrap.
    std::set<uint32_t> expected;
    for (uint32_t offset = 65480; offset < 65536; ++offset)
        expected.insert(offset);
    for (uint32_t offset = 0; offset <= 44; ++offset)
        expected.insert(offset);
    EXPECT_EQ(SetOffsets(), expected);
    DrawLine(9, 3, 9, 3, 5); // both ends the same: one pixel
    EXPECT_EQ(At(9, 3), 5);
    EXPECT_EQ(SetOffsets().size(), expected.size() + 1);
}

TEST_F(Mode13Test, LinePlotsEveryStepThroughThePort) {
    // A line of n steps writes n + 1 bytes, even where pixels repeat.
    DrawLine(0, 0, 319, 10, 1);
    std::set<uint32_t> offsets = SetOffsets();
    EXPECT_EQ(offsets.size(), 320u);
    EXPECT_EQ(At(319, 10), 1);
    EXPECT_EQ(At(160, 5), 1); // 160 * 10/319 = 5.016
}

TEST_F(Mode13Test, FillBoxCoversColumnsX1ToX2MinusOne) {
    // A black box shows only on a filled screen. The far edge is left out in both directions,
    // which gives columns 50 to 129 and rows 101 to 130.
    Fill(9);
    FillBox(50, 101, 130, 131, 0);
    int cleared = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            cleared += At(x, y) == 0;
    EXPECT_EQ(cleared, 80 * 30);
    EXPECT_EQ(At(50, 101), 0);
    EXPECT_EQ(At(129, 130), 0);
    EXPECT_EQ(At(130, 130), 9);
    EXPECT_EQ(At(129, 131), 9);
    EXPECT_EQ(At(49, 101), 9);
    EXPECT_EQ(At(50, 100), 9);
}

TEST_F(Mode13Test, FillBoxCountsRowsIn8Bits) {
    FillBox(0, 0, 2, 256, 4); // 256 rows are 0 as an 8-bit count
    EXPECT_TRUE(SetOffsets().empty());
    FillBox(0, 0, 2, 257, 4); // and 257 is one row
    EXPECT_EQ(SetOffsets(), (std::set<uint32_t>{0, 1}));
}

TEST_F(Mode13Test, FillBoxWrapsInsideTheWindow) {
    FillBox(318, 204, 322, 205, 6); // offset 65598 mod 65536: row 0, from 62
    EXPECT_EQ(SetOffsets(), (std::set<uint32_t>{62, 63, 64, 65}));
}

TEST_F(Mode13Test, MessageTextCoversItsCells) {
    DrawFontText(48, 96, "SB DSP not found. Exiting...", 4);
    // The start values lie past the opposite edges, so the first pixel found replaces all four.
    int left = 320, right = -1, top = 200, bottom = -1;
    for (uint32_t offset : SetOffsets()) {
        int x = static_cast<int>(offset % 320), y = static_cast<int>(offset / 320);
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        EXPECT_EQ(SimGraphicsByte(offset), 4);
    }
    // Glyphs sit one pixel right of and below the given point, so 28 characters of 8 pixels
    // starting from 48 can fill columns 49 to 272, and rows 97 to 104.
    EXPECT_GE(left, 49);
    EXPECT_LE(right, 272);
    EXPECT_EQ(top, 97);
    EXPECT_LE(bottom, 104);
    // "S" (3C 66 ...) in the first cell, columns 49..56, and the final
    // "." (rows 5 and 6 hold 18h) in the last, columns 265..272.
    for (int x = 49; x <= 56; ++x)
        EXPECT_EQ(At(x, 97) != 0, x >= 51 && x <= 54) << x;
    for (int x = 265; x <= 272; ++x)
        EXPECT_EQ(At(x, 102) != 0, x == 268 || x == 269) << x;
    EXPECT_EQ(At(268, 104), 0);
}

TEST_F(Mode13Test, TextDrawsOnlyTheSetPixels) {
    Fill(7);
    DrawFontText(0, 0, "-", 2); // row 3 holds FCh
    // FCh sets the six left pixels, columns 1 to 6; column 7 is in the glyph's cell too but keeps
    // the background.
    EXPECT_EQ(At(1, 4), 2);
    EXPECT_EQ(At(6, 4), 2);
    EXPECT_EQ(At(7, 4), 7);
    EXPECT_EQ(At(1, 3), 7);
}

TEST_F(Mode13Test, SpacedTextPutsGlyphPixelsTwoApart) {
    DrawSpacedFontText(0, 0, "\xDB", 1);
    // DBh is a solid block, so all 64 pixels appear: glyph column q lands at 2 + 2q and row r at 2
    // + 2r, with the pixels between left alone.
    std::set<uint32_t> expected;
    for (int y = 2; y <= 16; y += 2)
        for (int x = 2; x <= 16; x += 2)
            expected.insert(static_cast<uint32_t>(320 * y + x));
    EXPECT_EQ(SetOffsets(), expected);
}

TEST_F(Mode13Test, SpacedCharactersAre16PixelsApart) {
    DrawSpacedFontText(10, 20, "\xDB\xDB", 5);
    // The first block ends at column 26 and the second starts at 28, so the spacing of two runs on
    // across characters.
    EXPECT_EQ(At(12, 22), 5);
    EXPECT_EQ(At(26, 22), 5);
    EXPECT_EQ(At(28, 22), 5);
    EXPECT_EQ(At(42, 36), 5);
    EXPECT_EQ(At(44, 22), 0);
    EXPECT_EQ(SetOffsets().size(), 128u);
}

TEST_F(Mode13Test, GlyphZeroDrawsTheFaceInTheDrawingColour) {
    // A zero byte would end a C string, so this text is passed with its length, 1.
    const char zero[] = {0};
    DrawFontText(0, 0, zero, 1, 5);
    DrawFontText(0, 20, "\x01", 5);
    int setPixels = 0;
    for (int y = 1; y <= 8; ++y)
        for (int x = 1; x <= 8; ++x) {
            // The font table stores glyph 0 with 0Fh and glyph 1 with 1, yet both must come out in
            // colour 5: a stored value only tells set from clear.
            EXPECT_EQ(At(x, y), At(x, y + 20)) << x << "," << y;
            EXPECT_TRUE(At(x, y) == 0 || At(x, y) == 5);
            setPixels += At(x, y) != 0;
        }
    EXPECT_EQ(setPixels, 32); // the open face: outline, eyes and mouth
}

TEST_F(Mode13Test, GlyphColumnsPastTheRightEdgeLandOneRowLower) {
    DrawFontText(318, 0, "\xDB", 8); // columns 319 and 320..326
    // Column 320 of one row is column 0 of the next, so the block's other seven columns show in
    // rows 2 to 9, while its first stays in rows 1 to 8.
    EXPECT_EQ(At(319, 1), 8);
    EXPECT_EQ(At(319, 8), 8);
    EXPECT_EQ(At(0, 1), 0);
    EXPECT_EQ(At(0, 2), 8);
    EXPECT_EQ(At(6, 9), 8);
    EXPECT_EQ(At(7, 2), 0);
}

} // namespace
