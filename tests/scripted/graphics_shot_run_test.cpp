/*
 * Runs a small program through the launcher with a scripted list of keys and shots, and checks
 * what each shot leaves behind. The program waits for a key once in text mode and once in graphics
 * mode, so a shot's place among the keys decides which screen it catches. A text shot goes to
 * standard output as text; a graphic one becomes a PNG whose path is printed instead.
 */
#include "console/console.h"
#include "console/platform.h"
#include "host/launcher/run.h"

#include <png.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// A text screen, a key, a graphic screen, a key, then text again.
void TextThenGraphics() {
    ConsoleInit();
    ConsoleWrite("TEXT");
    KeyRead();
    BiosSetVideoMode(0x13);
    // This mode has one byte per pixel, so offset 1 is the second pixel of the top row. The test
    // expects it as 255, 255, 0 after a black first pixel.
    VideoPoke(1, 44); // yellow at (1, 0)
    KeyRead();
    BiosSetVideoMode(3);
}

// Gives the RGB bytes of the first two pixels, or nothing if the PNG cannot be opened, which makes
// the caller's comparison fail.
std::vector<uint8_t> FirstPixels(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
    return std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6);
}

class GraphicsShotRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() / ("shot_run_" + std::to_string(::getpid())))
                  .string();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(GraphicsShotRunTest, AShotInAGraphicModeWritesANumberedPng) {
    std::string shotDir = "--shot-dir=" + dir;
    const char* argv[] = {"probe", "--state=none", "--keys=shot a shot Esc", shotDir.c_str()};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = RunLauncher(4, argv, "probe", TextThenGraphics);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(err, "");
    // The first newline ends the TEXT row and 24 more stand for the empty rows, 25 in all, before
    // the form feed.
    std::string textShot = "TEXT\n" + std::string(24, '\n') + "\f\n";
    // The text shot took number 1 without writing a file, so the graphic shot is number 2.
    std::string graphicShot = dir + "/shot-002.png\n\f\n";
    EXPECT_EQ(out.substr(0, textShot.size() + graphicShot.size()), textShot + graphicShot);
    EXPECT_EQ(FirstPixels(dir + "/shot-002.png"), (std::vector<uint8_t>{0, 0, 0, 255, 255, 0}));
    EXPECT_FALSE(std::filesystem::exists(dir + "/shot-001.png"));
}

TEST_F(GraphicsShotRunTest, AShotThatCannotBeWrittenIsReported) {
    std::string shotDir = "--shot-dir=" + dir + "/missing";
    // Here the key comes before the shot, so the text screen is never shot and the graphic one is
    // number 1.
    const char* argv[] = {"probe", "--state=none", "--keys=a shot Esc", shotDir.c_str()};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RunLauncher(4, argv, "probe", TextThenGraphics);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.rfind("\f\n", 0), 0u);
    EXPECT_NE(err.find("missing/shot-001.png"), std::string::npos) << err;
}

} // namespace
