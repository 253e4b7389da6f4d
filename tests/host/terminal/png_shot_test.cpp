/*
 * Writes small pictures as PNG files and reads them back through libpng to compare size and
 * colours, and checks that a failed write reports its path and leaves no file. Each test has a
 * temporary folder, made before it and removed after it.
 */
#include "host/terminal/png_shot.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

struct ReadBack {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// A file that cannot be read gives a width and height of 0, so the caller's size checks fail
// before its colours are compared.
ReadBack ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ReadBack result;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return result;
    image.format = PNG_FORMAT_RGB;
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr))
        return ReadBack{};
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    return result;
}

class PngShotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("png_shot_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(PngShotTest, WritesEachPixelInItsDacColour) {
    uint8_t dac[768] = {};
    // Each row is a palette index, then its red, green and blue from 0 to 63; entries not listed
    // stay black.
    const uint8_t entries[][4] = {{1, 63, 0, 0}, {2, 0, 42, 0}, {3, 21, 21, 63}, {255, 1, 2, 3}};
    for (const auto& e : entries) {
        dac[3 * e[0]] = e[1];
        dac[3 * e[0] + 1] = e[2];
        dac[3 * e[0] + 2] = e[3];
    }
    const uint8_t pixels[] = {1, 2, 3, 0, 255, 255, 1, 2}; // 4 x 2
    std::string path = (dir / "shot.png").string(), error;
    ASSERT_TRUE(WritePngShot(path, 4, 2, pixels, dac, error)) << error;
    ReadBack png = ReadPng(path);
    ASSERT_EQ(png.width, 4);
    ASSERT_EQ(png.height, 2);
    // Six bits widen to eight by repeating the top two: 42 gives 168 + 2 = 170, 21 gives 84 + 1 =
    // 85, and 63 gives 255.
    const std::vector<uint8_t> expected = {255, 0, 0,  0, 170, 0,  85,  85, 255, 0, 0,   0,
                                           4,   8, 12, 4, 8,   12, 255, 0,  0,   0, 170, 0};
    EXPECT_EQ(png.rgb, expected);
}

TEST_F(PngShotTest, ReportsAFolderThatDoesNotExist) {
    uint8_t dac[768] = {};
    const uint8_t pixels[4] = {};
    // SetUp makes only the outer folder.
    std::string path = (dir / "missing" / "shot.png").string(), error;
    EXPECT_FALSE(WritePngShot(path, 2, 2, pixels, dac, error));
    EXPECT_NE(error.find("missing/shot.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
