/*
 * Checks how the simulated machine's graphics screen becomes a picture, a PNG file or terminal
 * output. The tests set a video mode, change pixels or DAC entries, take a copy with
 * CurrentGraphicsPicture and examine that copy or what is rendered from it. The simulator is
 * powered on anew for each test, so modes, pixels and colours do not carry over. The pacer test
 * uses made-up time points and never waits.
 */
#include "host/terminal/graphics_picture.h"
#include "host/terminal/graphics_view.h"

#include "console/platform.h"
#include "host/sim/sim.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace std::chrono_literals;

class GraphicsViewTest : public ::testing::Test {
  protected:
    // Power-on leaves the machine in a text mode, which the first test relies on.
    void SetUp() override { SimPowerOn(MachineConfig{}); }
};

TEST_F(GraphicsViewTest, TextModesHaveNoPicture) {
    EXPECT_FALSE(InGraphicsMode());
    EXPECT_EQ(CurrentGraphicsPicture().width, 0);
    std::string error;
    // An empty path reports failure, with the reason in error.
    EXPECT_EQ(SaveGraphicsShot(".", 1, error), "");
    EXPECT_EQ(error, "no graphic mode is on");
}

TEST_F(GraphicsViewTest, PicturesOfBothGraphicModes) {
    BiosSetVideoMode(0x13);
    // Offset 63999, the last pixel of the 320 by 200 screen.
    VideoPoke(320 * 199 + 319, 40);
    GraphicsPicture mode13 = CurrentGraphicsPicture();
    EXPECT_EQ(mode13.width, 320);
    EXPECT_EQ(mode13.height, 200);
    EXPECT_EQ(mode13.pixels.size(), 64000u);
    EXPECT_EQ(mode13.pixels[63999], 40);
    // The DAC copy holds three bytes per entry, so entry 40 starts at 120; 63 is full strength in
    // six bits.
    EXPECT_EQ(mode13.dac[3 * 40], 63); // the default palette's red
    VesaSetMode(0x101);
    GraphicsPicture vesa = CurrentGraphicsPicture();
    EXPECT_EQ(vesa.width, 640);
    EXPECT_EQ(vesa.height, 480);
}

TEST_F(GraphicsViewTest, ABlankedScreenShowsBlackUntilItIsBackOn) {
    VesaSetMode(0x101);
    // Index 1 selects the sequencer's clocking mode register, whose bit 5 turns the screen off.
    // Reading it first keeps the other bits.
    PortOut(0x3C4, 0x01);
    PortOut(0x3C5, static_cast<uint8_t>(PortIn(0x3C5) | 0x20));
    VideoPoke(10, 40);
    GraphicsPicture blank = CurrentGraphicsPicture();
    // Blanking leaves the pixel values alone and darkens only the colours reported with them.
    EXPECT_EQ(blank.pixels[10], 40);
    EXPECT_EQ(blank.dac[3 * 40], 0);
    PortOut(0x3C4, 0x01);
    PortOut(0x3C5, static_cast<uint8_t>(PortIn(0x3C5) & ~0x20));
    EXPECT_EQ(CurrentGraphicsPicture().dac[3 * 40], 63);
}

TEST_F(GraphicsViewTest, ShotsAreNumberedPngFilesOfThePicture) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("shots_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    BiosSetVideoMode(0x13);
    VideoPoke(0, 44); // yellow
    std::string error;
    std::string path = SaveGraphicsShot(dir.string(), 7, error);
    EXPECT_EQ(path, (dir / "shot-007.png").string()) << error;
    png_image image{};
    // libpng's simplified interface needs the version set before reading begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    // Two pixels of three bytes: the yellow one, with 63 scaled up to 255, and its untouched black
    // neighbour.
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6),
              (std::vector<uint8_t>{255, 255, 0, 0, 0, 0}));
    std::filesystem::remove_all(dir);
}

TEST_F(GraphicsViewTest, TooSmallATerminalGetsAMessage) {
    BiosSetVideoMode(0x13);
    // Each size falls short in one direction only: 39 columns, then 11 rows.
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
    // Rows are placed by cursor addressing; a line feed on the bottom row would scroll the
    // terminal.
    EXPECT_EQ(out.find('\n'), std::string::npos);
    // 1000 pixels of width call for 750 of height, or 37 whole rows of 20. The 13 spare rows leave
    // 6 above, so the picture covers rows 7 to 43.
    EXPECT_NE(out.find("\x1b[7;1H"), std::string::npos);  // first row
    EXPECT_NE(out.find("\x1b[43;1H"), std::string::npos); // last row
    EXPECT_EQ(out.find("\x1b[44;1H"), std::string::npos);
    // A wide terminal: the height decides, 80 columns wide, 60 empty each side.
    out = RenderGraphicsView(CurrentGraphicsPicture(), ViewSize{200, 30}, ImageProtocol::Symbols);
    // 30 rows are 600 pixels high, which makes 800 wide, or 80 columns; the picture therefore
    // starts in column 61.
    EXPECT_NE(out.find("\x1b[1;61H"), std::string::npos);
}

TEST_F(GraphicsViewTest, TheDacDecidesTheColours) {
    BiosSetVideoMode(0x13);
    // Pixels are 0 after the mode is set, so changing entry 0 recolours the whole picture.
    SimSetDacEntry(0, 0, 63, 0);
    std::string out =
        RenderGraphicsView(CurrentGraphicsPicture(), ViewSize{80, 30}, ImageProtocol::Symbols);
    EXPECT_NE(out.find("0;255;0"), std::string::npos);
}

TEST_F(GraphicsViewTest, ImageProtocolsComeFromTheEnvironment) {
    const char* savedTmux = std::getenv("TMUX");
    // Copied at once, because a later setenv may invalidate the pointer from getenv.
    std::string tmux = savedTmux ? savedTmux : "";
    setenv("TAVLIN_GRAPHICS", "sixels", 1);
    EXPECT_EQ(DetectImageProtocol(), ImageProtocol::Sixels);
    setenv("TAVLIN_GRAPHICS", "kitty", 1);
    EXPECT_EQ(DetectImageProtocol(), ImageProtocol::Kitty);
    // The explicit choice has to go before the effect of TMUX can show.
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
    // This is 20 ms after the frame sent at t0; the refused call at 100 ms does not restart the
    // interval.
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 110ms - 90ms)); // too soon
    EXPECT_TRUE(pacer.Due(picture, size, t0 + 40ms));
    picture.dac[0] = 9;
    // A colour change alone counts as a change, but only 10 ms have passed since the last frame.
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 50ms));
    EXPECT_TRUE(pacer.Due(picture, ViewSize{100, 40}, t0 + 51ms)); // resized: at once
    // The resized frame already carried the new colour, so nothing is left to send though 39 ms
    // have passed.
    EXPECT_TRUE(pacer.Due(picture, ViewSize{100, 40}, t0 + 90ms) == false);
}

} // namespace
