#include "host/terminal/graphics_picture.h"
#include "host/terminal/graphics_view.h"

#include "console/platform.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"
#include "tests/host/terminal_model.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

using namespace std::chrono_literals;

class GraphicsViewTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
};

TEST_F(GraphicsViewTest, TextModesHaveNoPicture) {
    EXPECT_FALSE(InGraphicsMode());
    EXPECT_EQ(CurrentGraphicsPicture().width, 0);
    std::string error;
    EXPECT_EQ(SaveGraphicsShot(".", 1, error), "");
    EXPECT_EQ(error, "no graphic mode is on");
}

TEST_F(GraphicsViewTest, PicturesOfBothGraphicModes) {
    BiosSetVideoMode(0x13);
    VideoPoke(320 * 199 + 319, 40);
    GraphicsPicture mode13 = CurrentGraphicsPicture();
    EXPECT_EQ(mode13.width, 320);
    EXPECT_EQ(mode13.height, 200);
    EXPECT_EQ(mode13.pixels.size(), 64000u);
    EXPECT_EQ(mode13.pixels[63999], 40);
    EXPECT_EQ(mode13.dac[3 * 40], 63); // the default palette's red
    VesaSetMode(0x101);
    GraphicsPicture vesa = CurrentGraphicsPicture();
    EXPECT_EQ(vesa.width, 640);
    EXPECT_EQ(vesa.height, 480);
}

TEST_F(GraphicsViewTest, ABlankedScreenShowsBlackUntilItIsBackOn) {
    VesaSetMode(0x101);
    PortOut(0x3C4, 0x01);
    PortOut(0x3C5, static_cast<uint8_t>(PortIn(0x3C5) | 0x20));
    VideoPoke(10, 40);
    GraphicsPicture blank = CurrentGraphicsPicture();
    EXPECT_EQ(blank.pixels[10], 40);
    EXPECT_EQ(blank.dac[3 * 40], 0);
    PortOut(0x3C4, 0x01);
    PortOut(0x3C5, static_cast<uint8_t>(PortIn(0x3C5) & ~0x20));
    EXPECT_EQ(CurrentGraphicsPicture().dac[3 * 40], 63);
}

TEST_F(GraphicsViewTest, ShotsAreNumberedPngFilesOfThePicture) {
    auto dir = std::filesystem::temp_directory_path() / ("shots_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    BiosSetVideoMode(0x13);
    VideoPoke(0, 44); // yellow
    std::string error;
    std::string path = SaveGraphicsShot(dir.string(), 7, error);
    EXPECT_EQ(path, (dir / "shot-007.png").string()) << error;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6),
              (std::vector<uint8_t>{255, 255, 0, 0, 0, 0}));
    std::filesystem::remove_all(dir);
}

TEST_F(GraphicsViewTest, TooSmallATerminalGetsAMessage) {
    BiosSetVideoMode(0x13);
    for (ViewSize size : {ViewSize{39, 30}, ViewSize{80, 11}}) {
        std::string out =
            RenderGraphicsView(CurrentGraphicsPicture(), size, ImageProtocol::Symbols);
        EXPECT_NE(out.find("Too small"), std::string::npos);
        EXPECT_EQ(out.find("\x1b[38;2;"), std::string::npos);
    }
}

TEST_F(GraphicsViewTest, SymbolsFillACentred4To3AreaInTrueColour) {
    BiosSetVideoMode(0x13);
    for (uint16_t i = 0; i < 64000; ++i)
        VideoPoke(i, 40); // red everywhere
    // 100 columns of 10x20 cells: 37 rows at 4:3, centred in 50.
    std::string out =
        RenderGraphicsView(CurrentGraphicsPicture(), ViewSize{100, 50}, ImageProtocol::Symbols);
    EXPECT_NE(out.find("255;0;0"), std::string::npos);
    TerminalModel tall(100, 50);
    tall.Play(out);
    EXPECT_EQ(tall.Errors(), "");
    const Rgb red{255, 0, 0};
    auto looksRed = [&](const TerminalModel& model, int column, int line) {
        return LookAlike(model.At(column, line), ModelCell{U' ', red, red});
    };
    EXPECT_FALSE(looksRed(tall, 0, 5));
    EXPECT_TRUE(looksRed(tall, 0, 6));   // first row
    EXPECT_TRUE(looksRed(tall, 99, 42)); // last row
    EXPECT_FALSE(looksRed(tall, 0, 43));
    // A wide terminal: the height decides, 80 columns wide, 60 empty each side.
    out = RenderGraphicsView(CurrentGraphicsPicture(), ViewSize{200, 30}, ImageProtocol::Symbols);
    TerminalModel wide(200, 30);
    wide.Play(out);
    EXPECT_FALSE(looksRed(wide, 59, 0));
    EXPECT_TRUE(looksRed(wide, 60, 0));
    EXPECT_TRUE(looksRed(wide, 139, 29));
    EXPECT_FALSE(looksRed(wide, 140, 29));
}

TEST_F(GraphicsViewTest, TheDacDecidesTheColours) {
    BiosSetVideoMode(0x13);
    SimSetDacEntry(0, 0, 63, 0);
    std::string out =
        RenderGraphicsView(CurrentGraphicsPicture(), ViewSize{80, 30}, ImageProtocol::Symbols);
    EXPECT_NE(out.find("0;255;0"), std::string::npos);
}

TEST_F(GraphicsViewTest, ImageProtocolsComeFromTheEnvironment) {
    const char* savedTmux = std::getenv("TMUX");
    std::string tmux = savedTmux ? savedTmux : "";
    setenv("TAVLIN_GRAPHICS", "sixels", 1);
    EXPECT_EQ(DetectImageProtocol(), ImageProtocol::Sixels);
    setenv("TAVLIN_GRAPHICS", "kitty", 1);
    EXPECT_EQ(DetectImageProtocol(), ImageProtocol::Kitty);
    unsetenv("TAVLIN_GRAPHICS");
    setenv("TMUX", "/tmp/tmux-0/default,1,0", 1);
    EXPECT_EQ(DetectImageProtocol(), ImageProtocol::Symbols);
    if (savedTmux)
        setenv("TMUX", tmux.c_str(), 1);
    else
        unsetenv("TMUX");
    EXPECT_STREQ(ImageProtocolName(ImageProtocol::Iterm2), "iterm2");
}

TEST_F(GraphicsViewTest, PacerSendsChangesAtMostEvery33Milliseconds) {
    BiosSetVideoMode(0x13);
    GraphicsViewPacer pacer;
    ViewSize size{80, 25};
    auto t0 = std::chrono::steady_clock::time_point{} + 1h;
    GraphicsPicture picture = CurrentGraphicsPicture();
    EXPECT_TRUE(pacer.Due(picture, size, t0));
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 100ms)); // nothing changed
    picture.pixels[5] = 1;
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 110ms - 90ms)); // too soon
    EXPECT_TRUE(pacer.Due(picture, size, t0 + 40ms));
    picture.dac[0] = 9;
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 50ms));
    EXPECT_TRUE(pacer.Due(picture, ViewSize{100, 40}, t0 + 51ms)); // resized: at once
    EXPECT_TRUE(pacer.Due(picture, ViewSize{100, 40}, t0 + 90ms) == false);
}

// A frame drawn over the one before, cell by cell, leaves the terminal as
// a full redraw of it does, in every colour mode and for both pictures.
TEST_F(GraphicsViewTest, ADiffedFrameShowsWhatAFullRedrawShows) {
    struct Case {
        void (*setMode)();
        ColourMode mode;
        ViewSize size;
    } cases[] = {
        {[] { BiosSetVideoMode(0x13); }, ColourMode::TrueColour, ViewSize{80, 50}},
        {[] { BiosSetVideoMode(0x13); }, ColourMode::Colour256, ViewSize{200, 60}},
        {[] { VesaSetMode(0x101); }, ColourMode::TrueColour, ViewSize{100, 30}},
    };
    for (const Case& c : cases) {
        SimPowerOn(MachineConfig{});
        c.setMode();
        for (uint16_t i = 0; i < 64000; i += 7)
            VideoPoke(i, static_cast<uint8_t>(i % 251));
        SymbolView view;
        TerminalModel diffed(c.size.columns, c.size.rows);
        diffed.Play(view.Draw(CurrentGraphicsPicture(), c.size, c.mode));
        // A trace moves, a line is drawn, one colour changes.
        for (uint16_t x = 0; x < 320; ++x)
            VideoPoke(static_cast<uint16_t>(320 * (100 + x % 37) + x), 15);
        SimSetDacEntry(7, 63, 20, 0);
        std::string update = view.Draw(CurrentGraphicsPicture(), c.size, c.mode);
        diffed.Play(update);
        TerminalModel full(c.size.columns, c.size.rows);
        SymbolView fresh;
        full.Play(fresh.Draw(CurrentGraphicsPicture(), c.size, c.mode));
        EXPECT_EQ(diffed.Errors(), "");
        EXPECT_TRUE(diffed.LooksLike(full)) << c.size.columns << "x" << c.size.rows;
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
TEST_F(GraphicsViewTest, RandomFramesDrawnOverEachOtherLookLikeAFullRedraw) {
    struct Case {
        bool vesa;
        ColourMode mode;
        ViewSize size;
    } cases[] = {
        {false, ColourMode::TrueColour, ViewSize{80, 50}},
        {false, ColourMode::Colour256, ViewSize{200, 60}},
        {false, ColourMode::TrueColour, ViewSize{40, 13}}, // the picture as wide as the terminal
        {true, ColourMode::TrueColour, ViewSize{100, 30}},
    };
    std::mt19937 random(2027);
    for (const Case& c : cases) {
        SimPowerOn(MachineConfig{});
        if (c.vesa)
            VesaSetMode(0x101);
        else
            BiosSetVideoMode(0x13);
        int width = c.vesa ? 640 : 320, height = c.vesa ? 480 : 200;
        auto poke = [&](int x, int y, uint8_t colour) {
            uint32_t at = static_cast<uint32_t>(y) * width + x;
            if (c.vesa)
                VesaSetBank(static_cast<uint16_t>(at >> 16));
            VideoPoke(static_cast<uint16_t>(at & 0xFFFF), colour);
        };
        SymbolView view;
        TerminalModel diffed(c.size.columns, c.size.rows);
        for (int frame = 0; frame < 40; ++frame) {
            int strokes = frame % 13 == 5 ? 2000 : static_cast<int>(random() % 40);
            for (int i = 0; i < strokes; ++i) {
                int x = static_cast<int>(random() % width), y = static_cast<int>(random() % height);
                int length = static_cast<int>(random() % 60);
                uint8_t colour = static_cast<uint8_t>(random() % 24);
                for (int k = 0; k < length && x + k < width; ++k)
                    poke(x + k, y, colour);
            }
            if (frame % 4 == 1)
                SimSetDacEntry(
                    static_cast<uint8_t>(random() % 24), static_cast<uint8_t>(random() % 64),
                    static_cast<uint8_t>(random() % 64), static_cast<uint8_t>(random() % 64));
            GraphicsPicture picture = CurrentGraphicsPicture();
            diffed.Play(view.Draw(picture, c.size, c.mode));
            TerminalModel full(c.size.columns, c.size.rows);
            SymbolView fresh;
            full.Play(fresh.Draw(picture, c.size, c.mode));
            ASSERT_EQ(diffed.Errors(), "") << frame;
            ASSERT_TRUE(diffed.LooksLike(full))
                << c.size.columns << "x" << c.size.rows << " frame " << frame;
        }
        if (c.mode != ColourMode::TrueColour)
            continue; // the model keeps 256-colour indices, not the picture's colours
        // The picture's own cells, where the view places them.
        int columns = c.size.columns, rows = std::max(1, columns * 10 * 3 / (4 * 20));
        if (rows > c.size.rows) {
            rows = c.size.rows;
            columns = std::max(1, rows * 20 * 4 / (3 * 10));
        }
        int left = (c.size.columns - columns) / 2, top = (c.size.rows - rows) / 2;
        std::vector<SymbolCell> cells = SymbolPicture(CurrentGraphicsPicture(), columns, rows);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                ASSERT_TRUE(LookAlike(diffed.At(left + column, top + row),
                                      Shown(cells[static_cast<size_t>(row) * columns + column])))
                    << column << "," << row;
    }
}

// A full redraw covers the whole terminal, picture and margins, without
// clearing the screen first.
TEST_F(GraphicsViewTest, AFullRedrawCoversEveryCellWithoutClearingFirst) {
    BiosSetVideoMode(0x13);
    for (ViewSize size : {ViewSize{100, 50}, ViewSize{200, 30}, ViewSize{40, 12}}) {
        std::string out =
            RenderGraphicsView(CurrentGraphicsPicture(), size, ImageProtocol::Symbols);
        EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
        TerminalModel model(size.columns, size.rows);
        model.Play(out);
        EXPECT_EQ(model.Errors(), "");
        for (int line = 0; line < size.rows; ++line)
            for (int column = 0; column < size.columns; ++column)
                ASSERT_NE(model.At(column, line).glyph, U'?') << column << "," << line;
    }
}

// A one-dot line scaled down keeps showing: each quadrant shows the
// brightest dot it covers, in the quadrant symbol of its place.
TEST_F(GraphicsViewTest, ThinLinesSurviveScalingDown) {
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

// The message is the longest that fits whole; nothing cut inside a word.
TEST_F(GraphicsViewTest, TheTooSmallMessageIsKeptWholeAtAnyWidth) {
    BiosSetVideoMode(0x13);
    struct Case {
        int columns;
        const char* text;
    } cases[] = {{39, "Too small: needs 40x12"},
                 {22, "Too small: needs 40x12"},
                 {21, "Too small"},
                 {9, "Too small"},
                 {8, "40x12"},
                 {4, ""}};
    for (const Case& c : cases) {
        std::string out = RenderGraphicsView(CurrentGraphicsPicture(), ViewSize{c.columns, 30},
                                             ImageProtocol::Symbols);
        EXPECT_EQ(out.substr(out.rfind('H') + 1), c.text) << c.columns;
    }
    std::string wide =
        RenderGraphicsView(CurrentGraphicsPicture(), ViewSize{80, 11}, ImageProtocol::Symbols);
    EXPECT_NE(wide.find("Too small: the graphic screen needs 40x12 cells"), std::string::npos);
}

// After a frame the next waits until the terminal has taken it at the
// budget for its size; a resize is drawn at once.
TEST_F(GraphicsViewTest, PacerKeepsToTheTerminalsThroughput) {
    BiosSetVideoMode(0x13);
    GraphicsViewPacer pacer;
    ViewSize size{100, 40}; // 4000 cells: 32 KB a second
    auto t0 = std::chrono::steady_clock::time_point{} + 1h;
    GraphicsPicture picture = CurrentGraphicsPicture();
    ASSERT_TRUE(pacer.Due(picture, size, t0));
    pacer.Sent(16000, size); // half a second's worth
    picture.pixels[5] = 1;
    EXPECT_FALSE(pacer.Ready(size, t0 + 400ms));
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 400ms));
    EXPECT_TRUE(pacer.Due(picture, size, t0 + 510ms));
    pacer.Sent(100, size); // a small frame: the 33 ms ceiling decides
    picture.pixels[6] = 1;
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 530ms));
    EXPECT_TRUE(pacer.Due(picture, size, t0 + 545ms));
    pacer.Sent(1000000, size);
    EXPECT_TRUE(pacer.Ready(ViewSize{120, 40}, t0 + 546ms));
}

// Terminals with an image protocol get the picture as one image, placed at
// the picture's first cell.
TEST_F(GraphicsViewTest, ImageProtocolsGetOneImage) {
    BiosSetVideoMode(0x13);
    std::string sixels =
        RenderGraphicsView(CurrentGraphicsPicture(), ViewSize{100, 50}, ImageProtocol::Sixels);
    EXPECT_EQ(sixels.rfind("\x1b[0m\x1b[2J\x1b[?25l\x1b[7;1H\x1bP", 0), 0u);
    std::string kitty =
        RenderGraphicsView(CurrentGraphicsPicture(), ViewSize{100, 50}, ImageProtocol::Kitty);
    EXPECT_NE(kitty.find("\x1b_G"), std::string::npos);
}

} // namespace
