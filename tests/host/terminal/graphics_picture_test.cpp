/*
 * Checks the picture built from the simulated video memory and DAC, and the PNG file saved from
 * it. The tests set a graphic mode, poke dots, then ask for the picture; without a graphic mode
 * there is none, and saving reports an error.
 */
#include "host/terminal/graphics_picture.h"

#include "console/platform.h"
#include "host/sim/machine.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class GraphicsPictureTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
};

TEST_F(GraphicsPictureTest, TextModesHaveNoPicture) {
    EXPECT_FALSE(InGraphicsMode());
    EXPECT_EQ(CurrentGraphicsPicture().width, 0);
    std::string error;
    EXPECT_EQ(SaveGraphicsShot(".", 1, error), "");
    EXPECT_EQ(error, "no graphic mode is on");
}

TEST_F(GraphicsPictureTest, PicturesOfBothGraphicModes) {
    BiosSetVideoMode(0x13);
    // The last dot, 63999, still fits a 16-bit offset, so mode 13h needs no bank.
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

TEST_F(GraphicsPictureTest, ABlankedScreenShowsBlackUntilItIsBackOn) {
    VesaSetMode(0x101);
    // Bit 5 of sequencer register 1 turns the screen off; reading the register first keeps its
    // other bits.
    PortOut(0x3C4, 0x01);
    PortOut(0x3C5, static_cast<uint8_t>(PortIn(0x3C5) | 0x20));
    VideoPoke(10, 40);
    GraphicsPicture blank = CurrentGraphicsPicture();
    // Blanking zeroes the colours but keeps the dots.
    EXPECT_EQ(blank.pixels[10], 40);
    EXPECT_EQ(blank.dac[3 * 40], 0);
    PortOut(0x3C4, 0x01);
    PortOut(0x3C5, static_cast<uint8_t>(PortIn(0x3C5) & ~0x20));
    EXPECT_EQ(CurrentGraphicsPicture().dac[3 * 40], 63);
}

TEST_F(GraphicsPictureTest, ShotsAreNumberedPngFilesOfThePicture) {
    // The process id keeps test runs at the same time out of each other's folders.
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
    // Must be set between the two read calls: it decides the buffer size and the conversion.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    // Two pixels: colour 44 at dot 0, then black from the untouched dot 1.
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6),
              (std::vector<uint8_t>{255, 255, 0, 0, 0, 0}));
    std::filesystem::remove_all(dir);
}

} // namespace
