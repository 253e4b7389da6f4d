// The graphic screens as the front end draws them: the renderer it gets
// for mode 13h and VESA 101h (RendererForVideoMode), full frames on a
// start or resize, paced frames drawn over the ones before.
#include "host/terminal/graphics_renderer.h"

#include "console/platform.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "host/terminal/image_protocol.h"
#include "host/terminal/screen_renderer.h"
#include "tests/host/terminal/graphic_dots.h"
#include "tests/host/terminal/terminal_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace std::chrono_literals;

std::chrono::steady_clock::time_point testTime = std::chrono::steady_clock::time_point{} + 1h;
std::chrono::steady_clock::time_point TestClock() {
    return testTime;
}

// Sets an environment variable for one test and puts it back after.
class ScopedVariable {
  public:
    ScopedVariable(const char* variable, const char* value) : name(variable) {
        const char* old = std::getenv(name);
        had = old != nullptr;
        saved = had ? old : "";
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (had)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

  private:
    const char* name;
    bool had;
    std::string saved;
};

class GraphicsRendererTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
    // The terminal this test runs in must not choose the protocol.
    ScopedVariable graphics{"TAVLIN_GRAPHICS", "symbols"};
};

// The first frame a new renderer draws for the screen's mode now.
std::string FirstFrame(const TerminalGeometry& terminal, ColourMode mode = ColourMode::TrueColour) {
    return RendererForVideoMode(SimVideoMode())->Update(terminal, mode, true);
}

// Colour everywhere, in either graphic mode.
void Fill(bool vesa, uint8_t colour) {
    for (int y = 0; y < (vesa ? 480 : 200); ++y)
        for (int x = 0; x < (vesa ? 640 : 320); ++x)
            PokeDot(x, y, colour);
}

const std::string TooSmallStart = "\x1b[0m\x1b[2J\x1b[?25l\x1b[1;1H";

// The message is the longest that fits whole; nothing cut inside a word,
// and no picture drawn.
TEST_F(GraphicsRendererTest, TooSmallATerminalGetsTheLongestMessageThatFits) {
    BiosSetVideoMode(0x13);
    struct Case {
        int columns, lines;
        const char* text;
    } cases[] = {{80, 11, "Too small: the graphic screen needs 40x12 cells"},
                 {39, 30, "Too small: needs 40x12"},
                 {22, 30, "Too small: needs 40x12"},
                 {21, 30, "Too small"},
                 {9, 30, "Too small"},
                 {8, 30, "40x12"},
                 {4, 30, ""}};
    for (const Case& c : cases) {
        TerminalGeometry terminal{c.columns, c.lines};
        EXPECT_EQ(FirstFrame(terminal), TooSmallStart + c.text) << c.columns << "x" << c.lines;
        EXPECT_FALSE(RendererForVideoMode(0x13)->Shows(terminal));
    }
    EXPECT_TRUE(RendererForVideoMode(0x13)->Shows(TerminalGeometry{40, 12}));
    VesaSetMode(0x101);
    EXPECT_TRUE(RendererForVideoMode(SimVideoMode())->Shows(TerminalGeometry{40, 12}));
}

// Both pictures fill the same centred 4:3 area; a terminal without colour
// modes gets 24-bit colour, which the symbols need.
TEST_F(GraphicsRendererTest, BothModesFillACentred4To3AreaInTrueColour) {
    struct Case {
        bool vesa;
        ColourMode mode;
        TerminalGeometry terminal;
        int left, top, right, bottom; // the picture's first and last cells, 0-based
    } cases[] = {
        // 100 columns of 10x20 cells: 37 rows at 4:3, centred in 50.
        {false, ColourMode::TrueColour, {100, 50}, 0, 6, 99, 42},
        // A wide terminal: the height decides, 80 columns wide, 60 empty each side.
        {false, ColourMode::None, {200, 30}, 60, 0, 139, 29},
        {true, ColourMode::TrueColour, {100, 50}, 0, 6, 99, 42},
        {true, ColourMode::None, {200, 30}, 60, 0, 139, 29},
    };
    const Rgb red{255, 0, 0};
    for (const Case& c : cases) {
        SimPowerOn(MachineConfig{});
        StartGraphicMode(c.vesa);
        Fill(c.vesa, 40); // red in the default palette
        std::string out = FirstFrame(c.terminal, c.mode);
        EXPECT_NE(out.find("\x1b[48;2;255;0;0m"), std::string::npos);
        TerminalModel model(c.terminal.columns, c.terminal.lines);
        model.Play(out);
        EXPECT_EQ(model.Errors(), "");
        auto looksRed = [&](int column, int line) {
            return LookAlike(model.At(column, line), ModelCell{U' ', red, red});
        };
        EXPECT_TRUE(looksRed(c.left, c.top)) << c.vesa << " " << c.terminal.columns;
        EXPECT_TRUE(looksRed(c.right, c.bottom));
        if (c.top > 0) {
            EXPECT_FALSE(looksRed(c.left, c.top - 1));
        }
        if (c.bottom + 1 < c.terminal.lines) {
            EXPECT_FALSE(looksRed(c.right, c.bottom + 1));
        }
        if (c.left > 0) {
            EXPECT_FALSE(looksRed(c.left - 1, c.top));
        }
        if (c.right + 1 < c.terminal.columns) {
            EXPECT_FALSE(looksRed(c.right + 1, c.bottom));
        }
    }
}

TEST_F(GraphicsRendererTest, TheDacDecidesTheColours) {
    BiosSetVideoMode(0x13);
    SimSetDacEntry(0, 0, 63, 0);
    EXPECT_NE(FirstFrame(TerminalGeometry{80, 30}).find("0;255;0"), std::string::npos);
}

// A full redraw covers the whole terminal, picture and margins, without
// clearing the screen first.
TEST_F(GraphicsRendererTest, AFullRedrawCoversEveryCellWithoutClearingFirst) {
    BiosSetVideoMode(0x13);
    for (TerminalGeometry terminal :
         {TerminalGeometry{100, 50}, TerminalGeometry{200, 30}, TerminalGeometry{40, 12}}) {
        std::string out = FirstFrame(terminal);
        EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
        TerminalModel model(terminal.columns, terminal.lines);
        model.Play(out);
        EXPECT_EQ(model.Errors(), "");
        for (int line = 0; line < terminal.lines; ++line)
            for (int column = 0; column < terminal.columns; ++column)
                ASSERT_NE(model.At(column, line).glyph, U'?') << column << "," << line;
    }
}

// The symbols are placed for the usual cell shape whatever the terminal
// says of its pixels; an image, for the cells the terminal has.
TEST_F(GraphicsRendererTest, OnlyImagesArePlacedForTheTerminalsCellPixels) {
    BiosSetVideoMode(0x13);
    const TerminalGeometry square{100, 50, 10, 10};
    EXPECT_EQ(FirstFrame(square), FirstFrame(TerminalGeometry{100, 50}));
    ScopedVariable sixels("TAVLIN_GRAPHICS", "sixels");
    // Square cells: 50 rows at 4:3 are 66 columns, from column 18.
    EXPECT_EQ(FirstFrame(square).rfind("\x1b[0m\x1b[2J\x1b[?25l\x1b[1;18H\x1bP", 0), 0u);
    // Cells twice as tall as wide where the terminal does not say.
    EXPECT_EQ(
        FirstFrame(TerminalGeometry{100, 50}).rfind("\x1b[0m\x1b[2J\x1b[?25l\x1b[7;1H\x1bP", 0),
        0u);
}

// Terminals with an image protocol get the picture as one image, placed at
// the picture's first cell.
TEST_F(GraphicsRendererTest, ImageProtocolsGetOneImage) {
    struct Case {
        const char* protocol;
        const char* image; // how the image begins
    } cases[] = {{"sixels", "\x1bP"}, {"kitty", "\x1b_G"}, {"iterm2", "\x1b]1337;File="}};
    for (const Case& c : cases) {
        ScopedVariable protocol("TAVLIN_GRAPHICS", c.protocol);
        VesaSetMode(0x101);
        std::string out = FirstFrame(TerminalGeometry{100, 50});
        EXPECT_EQ(out.rfind(std::string("\x1b[0m\x1b[2J\x1b[?25l\x1b[7;1H") + c.image, 0), 0u)
            << c.protocol;
        EXPECT_EQ(out.find("\x1b[38;2;"), std::string::npos) << c.protocol; // no symbols
    }
}

TEST_F(GraphicsRendererTest, ImageProtocolsComeFromTheEnvironment) {
    {
        ScopedVariable sixels("TAVLIN_GRAPHICS", "sixels");
        EXPECT_EQ(DetectImageProtocol(), ImageProtocol::Sixels);
    }
    {
        ScopedVariable kitty("TAVLIN_GRAPHICS", "kitty");
        EXPECT_EQ(DetectImageProtocol(), ImageProtocol::Kitty);
    }
    ScopedVariable unset("TAVLIN_GRAPHICS", nullptr);
    ScopedVariable tmux("TMUX", "/tmp/tmux-0/default,1,0");
    EXPECT_EQ(DetectImageProtocol(), ImageProtocol::Symbols);
}

// After the first frame the renderer draws only what changed, once the
// terminal has taken the frame before; a resize draws everything at once,
// a terminal too small gets its message once, and a picture that is back
// is drawn whole.
TEST_F(GraphicsRendererTest, LaterFramesArePacedAndDrawnOverTheOneBefore) {
    BiosSetVideoMode(0x13);
    for (uint16_t i = 0; i < 64000; i += 7)
        VideoPoke(i, static_cast<uint8_t>(i % 251));
    std::unique_ptr<ScreenRenderer> renderer = MakeGraphicsRenderer(TestClock);
    const TerminalGeometry terminal{80, 50};
    TerminalModel screen(terminal.columns, terminal.lines);
    std::string first = renderer->Update(terminal, ColourMode::TrueColour, true);
    screen.Play(first);
    // A trace moves.
    for (uint16_t x = 0; x < 320; ++x)
        VideoPoke(static_cast<uint16_t>(320 * (100 + x % 37) + x), 15);
    // The first frame's bytes take the terminal more than half a second (a
    // large frame goes at 24 KB/s beyond its first 8 KB), and less than five.
    ASSERT_GT(first.size(), 30000u);
    ASSERT_LT(first.size(), 110000u);
    testTime += 500ms;
    EXPECT_EQ(renderer->Update(terminal, ColourMode::TrueColour, false), "");
    testTime += 4500ms;
    std::string update = renderer->Update(terminal, ColourMode::TrueColour, false);
    EXPECT_FALSE(update.empty());
    EXPECT_LT(update.size(), first.size() / 4);
    EXPECT_EQ(update.find("\x1b[2K"), std::string::npos); // nothing erased once drawn
    screen.Play(update);
    TerminalModel full(terminal.columns, terminal.lines);
    full.Play(FirstFrame(terminal));
    EXPECT_EQ(screen.Errors(), "");
    EXPECT_TRUE(screen.LooksLike(full));
    testTime += 1s;
    EXPECT_EQ(renderer->Update(terminal, ColourMode::TrueColour, false), ""); // nothing changed

    // Resized: at once, whole.
    const TerminalGeometry larger{100, 40};
    testTime += 1ms;
    EXPECT_EQ(renderer->Update(larger, ColourMode::TrueColour, false), FirstFrame(larger));
    const TerminalGeometry small{30, 10};
    testTime += 1ms;
    EXPECT_EQ(renderer->Update(small, ColourMode::TrueColour, false),
              TooSmallStart + "Too small: needs 40x12");
    VideoPoke(0, 1);
    testTime += 1s;
    EXPECT_EQ(renderer->Update(small, ColourMode::TrueColour, false), "");
    testTime += 1ms;
    EXPECT_EQ(renderer->Update(terminal, ColourMode::TrueColour, false), FirstFrame(terminal));
}

} // namespace
