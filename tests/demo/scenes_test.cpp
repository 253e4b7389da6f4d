// The demo's scenes and their order, on the simulated frame buffer.
#include "tests/demo/demo_fixture.h"

#include "demo/demo_sequence.h"
#include "demo/scenes.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"

#include <map>

namespace {

using ScenesTest = DemoTest;

TEST_F(ScenesTest, WheelDrawsOneDiameterPerDegree) {
    SimVideoLogging(true);
    DrawWheel(160, 80, 30);
    const std::vector<VideoWrite>& log = SimVideoLog();
    // The first diameter: 59 pixels straight down from (160, 51), colour 1.
    ASSERT_GE(log.size(), 59u);
    for (int i = 0; i < 59; ++i) {
        EXPECT_EQ(Where(log[i]), Pixel(160, 51 + i)) << i;
        EXPECT_EQ(log[i].value, 1) << i;
    }
    // The 90th: across from (131, 80) to (189, 80).
    std::vector<Pixel> ninetieth;
    for (const VideoWrite& w : log)
        if (w.value == 90)
            ninetieth.push_back(Where(w));
    ASSERT_EQ(ninetieth.size(), 59u);
    EXPECT_EQ(ninetieth.front(), Pixel(131, 80));
    EXPECT_EQ(ninetieth.back(), Pixel(189, 80));
    // Every colour from 1 to 180 is one diameter, none of them a single dot:
    // the shortest, at 45 degrees, runs from -21 to 21 on both axes.
    std::map<int, int> pixelsOfColour;
    for (const VideoWrite& w : log)
        ++pixelsOfColour[w.value];
    EXPECT_EQ(pixelsOfColour.size(), 180u);
    EXPECT_EQ(pixelsOfColour.begin()->first, 1);
    EXPECT_EQ(pixelsOfColour.rbegin()->first, 180);
    for (const auto& [colour, pixels] : pixelsOfColour)
        EXPECT_GE(pixels, 43) << colour;
}

TEST_F(ScenesTest, UpperFansAreOnlyHorizontalLines) {
    DrawUpperFan();
    for (int x = 321; x <= 639; ++x) {
        EXPECT_EQ(At(x, 176), 159) << x;
        EXPECT_EQ(At(x, 309), 159) << x;
    }
    EXPECT_EQ(At(320, 176), 0);
    EXPECT_EQ(At(320, 309), 0);
    // Column 321 has nothing between the two outermost lines.
    for (int y = 177; y < 309; ++y)
        EXPECT_EQ(At(321, y), 0) << y;
    // Row 217 is the lower line of i = 4 (476..484) and of i = 5, drawn
    // after it over 475..485.
    for (int x = 475; x <= 485; ++x)
        EXPECT_EQ(At(x, 217), 5) << x;
    EXPECT_EQ(At(474, 217), 0);
    EXPECT_EQ(At(486, 217), 0);
}

TEST_F(ScenesTest, UpperFanCaptionInDoubleSize) {
    DrawUpperFan();
    // "M" column 1, row 1 of the caption at (380, 210): the slanted dot
    // around (382, 212) in entry 185.
    EXPECT_EQ(At(381, 213), 185);
    EXPECT_EQ(At(382, 212), 185);
    EXPECT_EQ(At(383, 212), 185);
    // "T", the last character (n = 16): column 5 of row 1 at X = 380 + 2 * 101.
    EXPECT_EQ(At(582, 212), 185);
    // Row 7 of "M" in entry 191.
    EXPECT_EQ(At(382, 224), 191);
}

TEST_F(ScenesTest, LowerFramesAreWholeOutlines) {
    DrawLowerFrames();
    struct Corner {
        int x, y, colour;
    };
    // Row 354 is also the top of the frame for i = 19, which covers it.
    const Corner corners[] = {{462, 354, 19},  {498, 378, 18},  {462, 378, 18},  {498, 360, 18},
                              {340, 323, 140}, {620, 451, 140}, {340, 451, 140}, {620, 323, 140}};
    for (const Corner& c : corners)
        EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
    EXPECT_EQ(At(480, 366), 0); // inside the smallest frame
    EXPECT_EQ(At(339, 400), 0); // outside the largest
}

TEST_F(ScenesTest, TriangleRows) {
    DrawTriangle();
    EXPECT_EQ(At(478, 17), 0);
    EXPECT_EQ(At(479, 17), 1);
    EXPECT_EQ(At(481, 17), 1);
    EXPECT_EQ(At(482, 17), 0);
    for (int x = 330; x <= 630; ++x)
        EXPECT_EQ(At(x, 166), 150) << x;
    EXPECT_EQ(At(329, 166), 0);
    EXPECT_EQ(At(631, 166), 0);
    EXPECT_EQ(Drawn().size(), 150u * 152u);
}

TEST_F(ScenesTest, DiagonalBandAndCircleTrail) {
    DrawDiagonalBand(2, 30);
    // i = 1: from (3, 81) up to (53, 31).
    EXPECT_EQ(At(3, 81), 1);
    EXPECT_EQ(At(28, 56), 1);
    EXPECT_EQ(At(53, 31), 1);
    // i = 50: from (52, 130) up to (102, 80).
    EXPECT_EQ(At(52, 130), 50);
    EXPECT_EQ(At(102, 80), 50);
    SetSvgaMode();
    DrawCircleTrail(2, 350);
    EXPECT_EQ(At(52, 350), 142); // i = 50 around (52, 400)
    EXPECT_EQ(At(52, 450), 142);
    EXPECT_EQ(At(2, 400), 142);
    EXPECT_EQ(At(102, 400), 142);
}

// The order of the scenes shows in the runs of writes with the screen on
// and off: each run starts with the first pixel of its scene.
TEST_F(ScenesTest, ScenesInOrderHiddenOrInView) {
    SimVideoLogging(true);
    DrawDemoScenes();
    struct Run {
        bool screenOff;
        Pixel first;
        int colour;
    };
    std::vector<Run> runs;
    for (const VideoWrite& w : SimVideoLog())
        if (runs.empty() || runs.back().screenOff != w.screenOff)
            runs.push_back({w.screenOff, Where(w), w.value});
    const Run expected[] = {
        {false, {17, 13}, 1},   // captions: "M" of "Mova First Demo", style "U"
        {true, {476, 217}, 4},  // upper fans, i = 4
        {false, {3, 352}, 93},  // circle trail from (2, 350)
        {true, {462, 354}, 18}, // lower frames, i = 18
        {false, {221, 32}, 93}, // circle trail from (220, 30)
        {true, {479, 17}, 1},   // triangle
        {false, {3, 81}, 1},    // diagonal band from (2, 30)
        {true, {160, 51}, 1},   // wheel around (160, 80)
        {false, {221, 401}, 1}, // diagonal band from (220, 350)
        {true, {160, 371}, 1},  // wheel around (160, 400)
    };
    ASSERT_EQ(runs.size(), std::size(expected));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].screenOff, expected[i].screenOff) << i;
        EXPECT_EQ(runs[i].first, expected[i].first) << i;
        EXPECT_EQ(runs[i].colour, expected[i].colour) << i;
    }
    EXPECT_FALSE(SimScreenOff());
}

TEST_F(ScenesTest, CaptionsInTheirPlacesAndColours) {
    DrawTitleCaptions();
    // "September 97" in entry 84: "S" row 1 ".####" at (548, 64).
    EXPECT_EQ(At(550, 65), 84);
    EXPECT_EQ(At(549, 65), 0);
    // "ESC 4 Escape" rows in entries 171..177: "E" column 1 at (561, 81..87).
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(At(561, 80 + k), 170 + k) << k;
    // "640x480x256": "6" row 1 ".###." -> column 2 dot around (104, 462) in 133.
    EXPECT_EQ(At(104, 462), 133);
    EXPECT_EQ(At(102, 462), 0);
    // "Mova First Demo" row 7 of "M" in entry 7: the diamond around (18, 24).
    EXPECT_EQ(At(18, 24), 7);
}

} // namespace
