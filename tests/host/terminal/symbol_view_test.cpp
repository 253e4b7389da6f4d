#include "host/terminal/symbol_view.h"

#include "console/platform.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"
#include "host/terminal/picture_placement.h"
#include "tests/host/terminal/graphic_dots.h"
#include "tests/host/terminal/terminal_model.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class SymbolViewTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
};

// A frame drawn over the one before, cell by cell, leaves the terminal as
// a full redraw of it does, in every colour mode and for both pictures.
TEST_F(SymbolViewTest, ADiffedFrameShowsWhatAFullRedrawShows) {
    struct Case {
        void (*setMode)();
        ColourMode mode;
        TerminalGeometry size;
    } cases[] = {
        {[] { BiosSetVideoMode(0x13); }, ColourMode::TrueColour, TerminalGeometry{80, 50}},
        {[] { BiosSetVideoMode(0x13); }, ColourMode::Colour256, TerminalGeometry{200, 60}},
        {[] { VesaSetMode(0x101); }, ColourMode::TrueColour, TerminalGeometry{100, 30}},
    };
    for (const Case& c : cases) {
        SimPowerOn(MachineConfig{});
        c.setMode();
        for (uint16_t i = 0; i < 64000; i += 7)
            VideoPoke(i, static_cast<uint8_t>(i % 251));
        SymbolView view;
        TerminalModel diffed(c.size.columns, c.size.lines);
        diffed.Play(view.Draw(CurrentGraphicsPicture(), c.size, c.mode));
        // A trace moves, a line is drawn, one colour changes.
        for (uint16_t x = 0; x < 320; ++x)
            VideoPoke(static_cast<uint16_t>(320 * (100 + x % 37) + x), 15);
        SimSetDacEntry(7, 63, 20, 0);
        std::string update = view.Draw(CurrentGraphicsPicture(), c.size, c.mode);
        diffed.Play(update);
        TerminalModel full(c.size.columns, c.size.lines);
        SymbolView fresh;
        full.Play(fresh.Draw(CurrentGraphicsPicture(), c.size, c.mode));
        EXPECT_EQ(diffed.Errors(), "");
        EXPECT_TRUE(diffed.LooksLike(full)) << c.size.columns << "x" << c.size.lines;
        EXPECT_EQ(update.find("\x1b[2J"), std::string::npos);
        EXPECT_EQ(update.find("\x1b[2K"), std::string::npos); // nothing erased once drawn
        EXPECT_EQ(view.Draw(CurrentGraphicsPicture(), c.size, c.mode), ""); // nothing changed
    }
}

// What the picture's cells should look like in the terminal.
ModelCell Shown(const SymbolCell& cell) {
    return ModelCell{cell.glyph, cell.foreground, cell.background};
}

// Many frames of random change (strokes, dots, colours, a cleared screen),
// each drawn over the one before with the colours and the cursor carried
// over: after every frame the terminal shows what a full redraw shows, and
// every cell of the picture is its symbol.
TEST_F(SymbolViewTest, RandomFramesDrawnOverEachOtherLookLikeAFullRedraw) {
    struct Case {
        bool vesa;
        ColourMode mode;
        TerminalGeometry size;
    } cases[] = {
        {false, ColourMode::TrueColour, TerminalGeometry{80, 50}},
        {false, ColourMode::Colour256, TerminalGeometry{200, 60}},
        {false, ColourMode::TrueColour,
         TerminalGeometry{40, 13}}, // the picture as wide as the terminal
        {true, ColourMode::TrueColour, TerminalGeometry{100, 30}},
    };
    std::mt19937 random(2027);
    for (const Case& c : cases) {
        SimPowerOn(MachineConfig{});
        StartGraphicMode(c.vesa);
        int width = c.vesa ? 640 : 320, height = c.vesa ? 480 : 200;
        SymbolView view;
        TerminalModel diffed(c.size.columns, c.size.lines);
        for (int frame = 0; frame < 40; ++frame) {
            int strokes = frame % 13 == 5 ? 2000 : static_cast<int>(random() % 40);
            for (int i = 0; i < strokes; ++i) {
                int x = static_cast<int>(random() % width), y = static_cast<int>(random() % height);
                int length = static_cast<int>(random() % 60);
                uint8_t colour = static_cast<uint8_t>(random() % 24);
                for (int k = 0; k < length && x + k < width; ++k)
                    PokeDot(x + k, y, colour);
            }
            if (frame % 4 == 1)
                SimSetDacEntry(
                    static_cast<uint8_t>(random() % 24), static_cast<uint8_t>(random() % 64),
                    static_cast<uint8_t>(random() % 64), static_cast<uint8_t>(random() % 64));
            GraphicsPicture picture = CurrentGraphicsPicture();
            diffed.Play(view.Draw(picture, c.size, c.mode));
            TerminalModel full(c.size.columns, c.size.lines);
            SymbolView fresh;
            full.Play(fresh.Draw(picture, c.size, c.mode));
            ASSERT_EQ(diffed.Errors(), "") << frame;
            ASSERT_TRUE(diffed.LooksLike(full))
                << c.size.columns << "x" << c.size.lines << " frame " << frame;
        }
        if (c.mode != ColourMode::TrueColour)
            continue; // the model keeps 256-colour indices, not the picture's colours
        // The picture's own cells, where the view places them.
        Placement place = PlacePicture(c.size);
        int columns = place.columns, rows = place.rows, left = place.left - 1, top = place.top - 1;
        std::vector<SymbolCell> cells = SymbolPicture(CurrentGraphicsPicture(), columns, rows);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                ASSERT_TRUE(LookAlike(diffed.At(left + column, top + row),
                                      Shown(cells[static_cast<size_t>(row) * columns + column])))
                    << column << "," << row;
    }
}

// A one-dot line scaled down keeps showing: each quadrant shows the
// brightest dot it covers, in the quadrant symbol of its place.
TEST_F(SymbolViewTest, ThinLinesSurviveScalingDown) {
    BiosSetVideoMode(0x13);
    for (uint16_t x = 0; x < 320; ++x)
        VideoPoke(static_cast<uint16_t>(320 * 97 + x), 15); // white row 97 of 200
    std::vector<SymbolCell> cells = SymbolPicture(CurrentGraphicsPicture(), 80, 25);
    // Row 97 is in the upper half of cell row 12 (8 dots a cell, 4 a quadrant).
    EXPECT_EQ(cells[12 * 80 + 5].glyph, U'\u2580');
    EXPECT_EQ(cells[12 * 80 + 5].foreground, (Rgb{255, 255, 255}));
    EXPECT_EQ(cells[12 * 80 + 5].background, (Rgb{0, 0, 0}));
    EXPECT_EQ(cells[11 * 80 + 5], (SymbolCell{U' ', Rgb{0, 0, 0}, Rgb{0, 0, 0}}));
}

} // namespace
