// Files named on the command line that are not what they should be: each
// stops the launch with its reason, at once, however the file behaves when
// read (a FIFO with no writer would wait forever, /dev/zero never ends).
#include "host/launcher/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class InputFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavlin-inputs-XXXXXX";
        dir = mkdtemp(pattern);
        ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
        // Larger than any recording is let be, without taking the room.
        fs::resize_file(Touch("huge.wav"), 321u << 20);
        std::ofstream(dir / "fifo.cue") << "FILE \"fifo\" BINARY\n  TRACK 01 AUDIO\n"
                                           "    INDEX 01 00:00:00\n";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Touch(const char* name) {
        std::ofstream(dir / name).put('x');
        return dir / name;
    }
    std::string Error(const std::string& option) {
        std::string argument = option;
        const char* argv[] = {"tavlin", argument.c_str()};
        return ParseLaunchOptions(2, argv).error;
    }
    fs::path dir;
};

TEST_F(InputFilesTest, WhatIsNoRegularFileIsRefusedBeforeItIsRead) {
    std::string d = dir.string();
    const std::pair<std::string, std::string> cases[] = {
        {"--input=" + d, "cannot read " + d + ": a folder, not a file"},
        {"--input=/dev/zero", "cannot read /dev/zero: a device, not a regular file"},
        {"--input=" + d + "/fifo", "cannot read " + d + "/fifo: a FIFO, not a regular file"},
        {"--input=" + d + "/huge.wav", "cannot read " + d + "/huge.wav: larger than"},
        {"--cd-image=" + d + "/fifo", "CUE sheet " + d + "/fifo: cannot open it: a FIFO"},
        {"--cd-image=/dev/zero", "CUE sheet /dev/zero: cannot open it: a device"},
        {"--cd-image=" + d + "/fifo.cue", "cannot read BIN file " + d + "/fifo"},
    };
    for (const auto& [option, reason] : cases) {
        std::string error = Error(option);
        EXPECT_NE(error.find(reason), std::string::npos) << option << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

} // namespace
