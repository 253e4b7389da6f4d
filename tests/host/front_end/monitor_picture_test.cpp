/*
 * Draws the simulated screen into a pixel buffer and checks both the pixels and the list of
 * rectangles that changed. Draw compares with what it drew before, so a test's calls build on one
 * another: the first gives the whole screen, later ones just the differences. Text needs a font
 * loaded beforehand, and SetUp loads one so sparse that single pixels can be predicted.
 */
#include "host/front_end/monitor_picture.h"

#include "console/platform.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"
#include "tests/host/text_cell.h"

#include <gtest/gtest.h>

namespace {

// Alpha is the top byte, then blue, green and red. These three colours read the same in either
// order; the DAC test below is the one that tells red from blue.
const uint32_t Black = 0xFF000000u, White = 0xFFFFFFFFu, Grey = 0xFFAAAAAAu;

class MonitorPictureTest : public ::testing::Test {
  protected:
    // A font whose glyph 0DBh is a full block and every other glyph empty
    // but its top line's left pixel.
    void SetUp() override {
        SimPowerOn(MachineConfig{});
        uint8_t* font = picture.FontBuffer(MonitorPicture::FontSize());
        ASSERT_NE(font, nullptr);
        // The glyph sets follow one another at 16, 14 and 8 lines a glyph, one byte a line with
        // the leftmost pixel in bit 7. The loops fill 256 * (16 + 14 + 8) = 9728 bytes.
        size_t at = 0;
        for (int height : {16, 14, 8})
            for (int glyph = 0; glyph < 256; ++glyph, at += height)
                for (int line = 0; line < height; ++line)
                    font[at + line] = glyph == 0xDB ? 0xFF : line == 0 && glyph != ' ' ? 0x80 : 0;
    }
    static void Poke(int column, int row, uint8_t character, uint8_t attribute) {
        PokeTextCell(column, row, character, attribute);
    }
    uint32_t At(int x, int y) const { return picture.Pixels()[y * picture.Width() + x]; }
    // Four numbers a rectangle: x, y, width, height. The index must be below the count Draw
    // returned, which is why tests assert that count first.
    std::vector<int32_t> Rect(size_t i) const {
        return {picture.Rects().begin() + 4 * i, picture.Rects().begin() + 4 * i + 4};
    }

    MonitorPicture picture;
};

TEST_F(MonitorPictureTest, AFontOfAnotherSizeIsRefusedAndNothingIsDrawnWithout) {
    MonitorPicture none;
    EXPECT_EQ(none.FontBuffer(MonitorPicture::FontSize() - 1), nullptr);
    EXPECT_EQ(none.Draw(BlinkPhase{}, true), 0u);
}

TEST_F(MonitorPictureTest, TheFirstDrawIsTheWholeScreenThenOnlyWhatChanged) {
    BiosSetCursorShape(0x20, 0); // no cursor, so only the cells count
    ASSERT_EQ(picture.Draw(BlinkPhase{}, false), 1u);
    EXPECT_EQ(Rect(0), (std::vector<int32_t>{0, 0, 640, 400}));
    EXPECT_EQ(picture.Draw(BlinkPhase{}, false), 0u);
    Poke(3, 2, 0xDB, 0x0F); // white block at column 3, row 2
    Poke(70, 2, 0xDB, 0x0F);
    Poke(5, 20, 'x', 0x07);
    ASSERT_EQ(picture.Draw(BlinkPhase{}, false), 2u);
    // Changes in one text row merge into a single band from the first changed cell to the last,
    // unchanged cells between them included: x 16 to 560, 544 wide.
    EXPECT_EQ(Rect(0), (std::vector<int32_t>{16, 16, 69 * 8 - 16 + 8, 16})); // one band, row 2
    EXPECT_EQ(Rect(1), (std::vector<int32_t>{32, 19 * 16, 8, 16}));
    EXPECT_EQ(At(2 * 8 + 4, 16 + 8), White);
    EXPECT_EQ(At(4 * 8, 19 * 16), Grey); // the glyph's one pixel in colour 7
    EXPECT_EQ(At(4 * 8 + 1, 19 * 16), Black);
}

TEST_F(MonitorPictureTest, TheCursorsLinesAndTheBlinkRedrawTheirCells) {
    Poke(11, 6, ' ', 0x07);
    Poke(4, 3, 0xDB, 0x8F); // blinking
    BiosSetCursorShape(6, 7);
    // The cursor position counts from 0, so (10, 5) is the cell poked as (11, 6), whose attribute
    // 0x07 gives the cursor its grey.
    BiosSetCursorPosition(10, 5);
    picture.Draw(BlinkPhase{true, true}, true);
    EXPECT_EQ(At(10 * 8 + 4, 5 * 16 + 14), Grey); // cursor lines 12..15 of the cell
    EXPECT_EQ(At(10 * 8 + 4, 5 * 16 + 11), Black);
    EXPECT_EQ(At(3 * 8 + 4, 2 * 16 + 8), White);
    // Two rectangles, as the cursor and the block lie in different text rows.
    ASSERT_EQ(picture.Draw(BlinkPhase{false, false}, false), 2u);
    EXPECT_EQ(At(10 * 8 + 4, 5 * 16 + 14), Black); // the cursor's off phase
    EXPECT_EQ(At(3 * 8 + 4, 2 * 16 + 8), Black);   // the blinking block hidden
}

TEST_F(MonitorPictureTest, ASleepingMonitorIsDarkButForItsNote) {
    Poke(1, 1, 0xDB, 0x4F);
    picture.Draw(BlinkPhase{}, true);
    EXPECT_EQ(At(4, 8), White);
    VesaSetPowerState(0x0401);
    picture.Draw(BlinkPhase{}, false);
    EXPECT_EQ(At(4, 8), Black);
    size_t lit = 0;
    for (uint32_t pixel : picture.Pixels())
        lit += pixel != Black;
    EXPECT_EQ(lit, std::string("monitor off").size() - 1); // a pixel a glyph, the blank none
    EXPECT_EQ(picture.Border(), (Rgb{0, 0, 0}));
}

TEST_F(MonitorPictureTest, AGraphicModeIsDrawnPixelForPixelThroughTheDac) {
    BiosSetVideoMode(0x13);
    SimSetDacEntry(5, 63, 0, 21);
    // Offset 321 is 320 * 1 + 1, the pixel at (1, 1).
    VideoPoke(321, 5);
    ASSERT_EQ(picture.Draw(BlinkPhase{}, false), 1u);
    EXPECT_TRUE(picture.Graphics());
    EXPECT_EQ(picture.Width(), 320);
    EXPECT_EQ(picture.Height(), 200);
    // The DAC's 6 bits widen to 8: 63 becomes 0xFF, and 21 becomes 21 * 255 / 63 = 85, or 0x55.
    EXPECT_EQ(At(1, 1), 0xFF5500FFu);
    EXPECT_EQ(picture.Draw(BlinkPhase{}, false), 0u);
}

} // namespace
