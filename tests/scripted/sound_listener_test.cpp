// What a listener hears in --audio=FILE.wav recordings: line in from a WAV
// file at its own resolution and sides, the microphone in mono, no offset
// where the file is silent, and level changes that do not click.
#include "tests/scripted/recording.h"
#include "tests/scripted/tavlin_launch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

namespace {

class SoundListener : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/tavlin-listener-XXXXXX";
        dir = mkdtemp(pattern);
    }
    static void TearDownTestSuite() { std::system(("rm -rf " + dir).c_str()); }
    static Recording Record(const std::string& arguments) {
        std::string wav = dir + "/out.wav";
        LaunchOutput run = Launch("--state=none --audio=" + wav + " " + arguments);
        EXPECT_EQ(run.exitCode, 0) << run.text;
        Recording r = ReadRecording(wav);
        EXPECT_TRUE(r.ok);
        EXPECT_GT(r.left.size(), 44100u / 2) << "the run was recorded";
        return r;
    }
    static std::string dir;
};
std::string SoundListener::dir;

size_t Distinct(const std::vector<int16_t>& samples) {
    return std::set<int16_t>(samples.begin(), samples.end()).size();
}

TEST_F(SoundListener, LineInHearsAStereoFileAtItsOwnResolution) {
    std::string in = dir + "/stereo.wav";
    WriteToneWav(in, 2, 44100, {440, 660}, 12000);
    Recording r = Record("--input=" + in + " --keys=\"wait:1000 Esc\" /v:15 /l:15 /m:0 /i");
    size_t n = r.left.size();
    EXPECT_NEAR(CrossingRate(r.left, 0, n, r.rate), 440, 3);
    EXPECT_NEAR(CrossingRate(r.right, 0, n, r.rate), 660, 3);
    EXPECT_NEAR(Peak(r.left, 0, n), 12000, 2);
    EXPECT_NEAR(Peak(r.right, 0, n), 12000, 2);
    EXPECT_GT(Distinct(r.left), 1000u) << "16 bits, not 8";
}

TEST_F(SoundListener, TheMicrophoneHearsTheFileInMono) {
    std::string in = dir + "/stereo.wav";
    WriteToneWav(in, 2, 44100, {440, 660}, 12000);
    Recording r = Record("--input=" + in + " --keys=\"wait:1000 Esc\" /v:15 /l:0 /m:15 /i");
    EXPECT_EQ(r.left, r.right);
    EXPECT_GT(Peak(r.left, 0, r.left.size()), 6000);
    EXPECT_GT(Distinct(r.left), 1000u);
}

TEST_F(SoundListener, ASilentFileIsSilentWithNoOffset) {
    struct Case {
        const char* name;
        std::vector<double> channels;
    } cases[] = {{"mono", {0}}, {"stereo", {0, 0}}};
    for (const Case& c : cases) {
        std::string in = dir + "/zeros.wav";
        WriteToneWav(in, 1, 22050, c.channels, 0);
        Recording r = Record("--input=" + in + " --keys=\"wait:500 Esc\" /v:15 /l:15 /m:15 /i");
        EXPECT_EQ(Peak(r.left, 0, r.left.size()), 0) << c.name;
        EXPECT_EQ(Peak(r.right, 0, r.right.size()), 0) << c.name;
    }
}

// A -6 dBFS tone through a level step (C: the CD down 4 dB), back up (D)
// and to the minimum (Delete): no sample step larger than twice the
// tone's own steepest.
TEST_F(SoundListener, LevelChangesAreRampedNotStepped) {
    std::string cue = WriteToneDisc(dir, 3, 16384);
    Recording r = Record("--cd-image=" + cue +
                         " --keys=\"P wait:400 C wait:300 D wait:300 Delete wait:300 Esc\""
                         " /c:15 /v:15 /i");
    auto [start, end] = SoundingSpan(r.left);
    ASSERT_GT(end, start + 44100 / 2);
    int own = LargestStep(r.left, start + 4410, start + 8820);
    EXPECT_NEAR(own, 2334, 5); // 16384 x 2 pi x 1000 / 44100
    EXPECT_LE(LargestStep(r.left, 0, r.left.size()), 2 * own);
    EXPECT_LE(LargestStep(r.right, 0, r.right.size()), 2 * own);
    // The changes happened: a stretch 4 dB down, and silence at the end.
    bool stepDown = false;
    for (size_t at = start; at + 441 < end; at += 441)
        stepDown = stepDown || std::abs(Peak(r.left, at, at + 441) - 10338) < 30;
    EXPECT_TRUE(stepDown);
    EXPECT_LT(end, r.left.size() - 4410) << "Delete silenced it";
}

// A BIN's pregap (INDEX 00 to INDEX 01 of track 2) holds a 500 Hz tone
// between track 1's 1 kHz and track 2's 2 kHz: a play from track 1 goes
// through it, as a real disc's does.
TEST_F(SoundListener, TheBinsPregapIsHeardInThePauseBeforeATrack) {
    std::ofstream bin(dir + "/pregap.bin", std::ios::binary);
    for (double hz : {1000.0, 500.0, 2000.0})
        for (size_t n = 0; n < 44100; ++n) {
            auto v = static_cast<uint16_t>(std::lround(
                8000 * std::sin(2 * 3.14159265358979 * hz * static_cast<double>(n) / 44100)));
            const char frame[4] = {char(v & 0xFF), char(v >> 8), char(v & 0xFF), char(v >> 8)};
            bin.write(frame, 4);
        }
    bin.close();
    std::ofstream(dir + "/pregap.cue") << "FILE \"pregap.bin\" BINARY\n"
                                          "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                          "  TRACK 02 AUDIO\n    INDEX 00 00:01:00\n"
                                          "    INDEX 01 00:02:00\n";
    Recording r =
        Record("--cd-image=" + dir + "/pregap.cue" + " --keys=\"P wait:3200 Esc\" /c:15 /v:15 /i");
    auto [start, end] = SoundingSpan(r.left);
    ASSERT_GT(end, start + 3 * 44100 - 4410);
    const double expected[] = {1000, 500, 2000};
    for (size_t second = 0; second < 3; ++second) {
        size_t from = start + second * 44100 + 4410, to = from + 44100 - 8820;
        EXPECT_NEAR(CrossingRate(r.left, from, to, r.rate), expected[second], 5) << second;
    }
}

} // namespace
