// The host launcher demo, scripted: Esc, the grave-accent key and the
// picture dump of a shot.
#include "demo/demo.h"
#include "demo/spiral.h"
#include "host/launcher/run.h"
#include "host/sim/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct LauncherRun {
    int code;
    std::string out, err;
};

LauncherRun Launch(const std::string& keys, const std::string& extra = "") {
    std::string keysOption = "--keys=" + keys;
    std::vector<const char*> argv = {"demo", "--state=none", keysOption.c_str()};
    if (!extra.empty())
        argv.push_back(extra.c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = RunLauncher(static_cast<int>(argv.size()), argv.data(), "demo", DemoMain);
    return LauncherRun{code, testing::internal::GetCapturedStdout(),
                       testing::internal::GetCapturedStderr()};
}

TEST(DemoLauncherTest, EscEndsTheDemoInTextModeWithExitCodeZero) {
    LauncherRun run = Launch("Esc");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(SimVideoMode(), 3);
    // A script key waits for the second empty key test in a row: pass 2.
    EXPECT_EQ(Spiral().frameCounter, 2);
}

TEST(DemoLauncherTest, TheGraveAccentKeyHeldForAWaitRunsTheSpiralUnpaced) {
    LauncherRun run = Launch("` wait:1000 Esc");
    EXPECT_EQ(run.code, 0);
    // Paced, a second is 70 frames; unpaced, each frame costs the rotation's
    // 2 ms of port accesses.
    EXPECT_GT(Spiral().frameCounter, 300);
}

// Unpaced frames take their own time: each further half minute of a wait
// runs as many more frames, however long the wait.
TEST(DemoLauncherTest, TheUnpacedFrameCountGrowsWithTheWait) {
    int frames[3];
    for (int i = 0; i < 3; ++i) {
        LauncherRun run = Launch("` wait:" + std::to_string((i + 1) * 30000) + " Esc");
        ASSERT_EQ(run.code, 0);
        frames[i] = Spiral().frameCounter;
    }
    EXPECT_GT(frames[0], 9000);
    int step = frames[1] - frames[0];
    EXPECT_GT(step, 9000);
    EXPECT_NEAR(frames[2] - frames[1], step, step / 100);
}

TEST(DemoLauncherTest, AWaitWithoutTheKeyStaysPaced) {
    LauncherRun run = Launch("wait:1000 Esc");
    EXPECT_EQ(run.code, 0);
    EXPECT_GE(Spiral().frameCounter, 69);
    EXPECT_LE(Spiral().frameCounter, 72);
}

TEST(DemoLauncherTest, AScriptWithoutEscEndsTheRunWithCode3) {
    LauncherRun run = Launch("wait:100");
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.err, "demo: the key script ended while the program waits for a key\n");
}

TEST(DemoLauncherTest, AShotWithCellDumpsWritesThePicture) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "demo_launcher_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    LauncherRun run = Launch("shot Esc", "--dump-cells=" + (folder / "FINAL.SCR").string());
    EXPECT_EQ(run.code, 0);
    std::ifstream file(folder / "SHOT1.PIC", std::ios::binary);
    std::string picture((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(picture.size(), 307200u);
    auto at = [&picture](int x, int y) { return static_cast<uint8_t>(picture[y * 640 + x]); };
    EXPECT_EQ(at(140, 222), 59); // the spiral's first two strokes
    EXPECT_EQ(at(150, 232), 59);
    EXPECT_EQ(at(321, 309), 159); // the lower fan's outermost line
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(639, 479), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "SHOT1.SCR"));
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

// Inputs that are no WAV file stop the demo's launch as they stop Tavlin's.
TEST(DemoLauncherTest, AnInputThatIsNoFileIsRefusedInOneLine) {
    for (const char* input : {"--input=.", "--input=/dev/zero"}) {
        LauncherRun run = Launch("Esc", input);
        EXPECT_EQ(run.code, 2) << input;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find("not a"), std::string::npos) << run.err;
    }
}

} // namespace
