// Files named on the command line that are not what they should be: each
// stops the launch with its reason, at once, however the file behaves when
// read (a FIFO with no writer would wait forever, /dev/zero never ends).
#include "host/files/wav_reader.h"
#include "host/launcher/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/resource.h>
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
        // Larger than a recording was once let be, without taking the room.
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
        {"--input=" + d, "--input=" + d + ": it is a folder, not a file"},
        {"--input=/dev/zero", "--input=/dev/zero: it is a device, not a regular file"},
        {"--input=" + d + "/fifo", "--input=" + d + "/fifo: it is a FIFO, not a regular file"},
        {"--input=" + d + "/huge.wav", "--input=" + d + "/huge.wav: not a RIFF WAVE file"},
        {"--input=/proc/self/pagemap", "--input=/proc/self/pagemap: not a RIFF WAVE file"},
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

// A recording is read as it plays: a valid 300 MiB WAV costs no more
// memory than a small one, and is accepted.
TEST_F(InputFilesTest, ALargeWavIsNotLoaded) {
    fs::path wav = dir / "large.wav";
    const uint32_t dataBytes = 300u << 20;
    {
        std::ofstream out(wav, std::ios::binary);
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.put(static_cast<char>(v >> (8 * i)));
        };
        const uint8_t fmt[16] = {1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0};
        out << "RIFF";
        put32(36 + dataBytes);
        out << "WAVEfmt ";
        put32(16);
        out.write(reinterpret_cast<const char*>(fmt), sizeof fmt);
        out << "data";
        put32(dataBytes);
    }
    fs::resize_file(wav, 44 + uint64_t(dataBytes)); // sparse: no room taken
    struct rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    std::string argument = "--input=" + wav.string();
    const char* argv[] = {"tavlin", argument.c_str()};
    LaunchOptions options = ParseLaunchOptions(2, argv);
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(options.error, "");
    ASSERT_TRUE(options.machine.recording);
    EXPECT_EQ(options.machine.recording->frames, dataBytes / 4);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "kilobytes";
}

} // namespace
