// The VESA graphics layer on the simulated frame buffer.
#include "tests/demo/demo_fixture.h"

#include "console/console.h"
#include "console/platform.h"
#include "host/sim/bus.h"
#include "host/sim/display.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"

#include <string>

namespace {

using SvgaTest = DemoTest;

// One pixel and where it must land. linear is y * 640 + x, computed even when x lies outside 0 to
// 639, and bank is linear / 65536 rounded down: (639, 102) gives 65280 + 639 = 65919, just past
// the first 64 KB, so bank 1.
struct BankCase {
    int x, y;
    uint32_t linear;
    uint16_t bank;
};

// The cases sit on both sides of bank edges: offset 261760 is still in bank 3, because bank 4
// starts at 262144.
TEST_F(SvgaTest, PixelsGoThroughTheirBank) {
    const BankCase cases[] = {
        {0, 0, 0, 0},          {639, 102, 65919, 1},
        {639, 479, 307199, 4}, {-5, 200, 127995, 1}, // (635, 199): x is not clipped
        {645, 10, 7045, 0},                          // (5, 11)
        {0, 409, 261760, 3},
    };
    for (const BankCase& c : cases) {
        SvgaPutPixel(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 77);
        EXPECT_EQ(SimGraphicsByte(c.linear), 77) << c.x << "," << c.y;
        EXPECT_EQ(SimVesaBank(), c.bank) << c.x << "," << c.y;
        EXPECT_EQ(SvgaGetPixel(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)), 77);
    }
    // The six cases have six different offsets, so a smaller count means a pixel was lost and a
    // larger one that something else was written.
    EXPECT_EQ(Drawn().size(), 6u);
}

// Reading counts as well as writing: two puts and one get in bank 0 must add three bank calls.
TEST_F(SvgaTest, EveryPixelSwitchesTheBankEvenWhenItIsTheSame) {
    uint32_t before = SimVesaBankCalls();
    SvgaPutPixel(1, 1, 5);
    SvgaPutPixel(2, 1, 5);
    SvgaGetPixel(3, 1);
    EXPECT_EQ(SimVesaBankCalls() - before, 3u);
}

// The limit is on the offset, not on x and y: only 0 to 307199 is drawn. The first pixel is a
// valid one, which shows that drawing works at all. For (32767, 32767) the offset is 21003647; cut
// to 16 bits it would be 32127, inside the picture, so the full value has to be compared.
TEST_F(SvgaTest, PixelsOutsideThePictureAreLeftAlone) {
    SvgaPutPixel(5, 200, 9);
    SvgaPutPixel(0, -1, 44);  // offset -640
    SvgaPutPixel(-1, 0, 44);  // offset -1
    SvgaPutPixel(0, 480, 44); // offset 307200, beyond the picture
    SvgaPutPixel(32767, 32767, 44);
    EXPECT_EQ(Drawn(), (PixelSet{{5, 200}}));
    EXPECT_TRUE(BeyondPictureUntouched());
    EXPECT_EQ(SvgaGetPixel(0, -1), 0);
    EXPECT_EQ(SvgaGetPixel(0, 480), 0);
}

TEST_F(SvgaTest, ModeSetClearsThePictureAndSelectsMode101h) {
    // This corner holds the last pixel, offset 307199 in bank 4, so a clear that covers only the
    // first banks fails here.
    Fill(630, 470, 639, 479, 3);
    SetSvgaMode();
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(SimVesaMode(), 0x101);
}

// Each edge runs upwards from its first coordinate to its second, so a reversed pair leaves out
// the edges along that axis. With both pairs reversed, as in (9, 9) to (8, 8), nothing is drawn.
TEST_F(SvgaTest, RectangleOutlines) {
    struct Case {
        int x1, y1, x2, y2;
        PixelSet expected;
    };
    PixelSet flat; // y1 > y2: only the two horizontal edges
    for (int x = 470; x <= 490; ++x) {
        flat.insert({x, 230});
        flat.insert({x, 200});
    }
    PixelSet upright; // x1 > x2: only the two vertical edges
    for (int y = 5; y <= 8; ++y) {
        upright.insert({30, y});
        upright.insert({20, y});
    }
    const Case cases[] = {
        {10,
         20,
         12,
         22,
         {{10, 20}, {11, 20}, {12, 20}, {10, 21}, {12, 21}, {10, 22}, {11, 22}, {12, 22}}},
        {470, 230, 490, 200, flat},
        {30, 5, 20, 8, upright},
        {7, 7, 7, 7, {{7, 7}}},
        {9, 9, 8, 8, {}},
    };
    for (const Case& c : cases) {
        // The mode set empties the picture, so Drawn() holds this case's outline alone.
        SetSvgaMode();
        SvgaRectangle(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1),
                      static_cast<int16_t>(c.x2), static_cast<int16_t>(c.y2), 12);
        EXPECT_EQ(Drawn(), c.expected) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
}

TEST_F(SvgaTest, CircleOutlines) {
    struct Case {
        int r;
        PixelSet expected; // relative to the centre (100, 100)
    };
    const Case cases[] = {
        {0, {{0, 0}}},
        {1, {{0, 1}, {0, -1}, {1, 0}, {-1, 0}}},
        {3,
         {{0, 3},
          {0, -3},
          {3, 0},
          {-3, 0},
          {1, 3},
          {-1, 3},
          {1, -3},
          {-1, -3},
          {3, 1},
          {-3, 1},
          {3, -1},
          {-3, -1},
          {2, 2},
          {-2, 2},
          {2, -2},
          {-2, -2}}},
    };
    for (const Case& c : cases) {
        SetSvgaMode();
        SvgaCircle(100, 100, static_cast<int16_t>(c.r), 40);
        PixelSet expected;
        for (const Pixel& p : c.expected)
            expected.insert({100 + p.first, 100 + p.second});
        EXPECT_EQ(Drawn(), expected) << "r = " << c.r;
    }
}

// The plotting starts at x = 2, y = 0, where the eight mirrored points fall on four pixels: (50,
// 62) and (50, 58) come twice in a row, then (52, 60) and (48, 60) alternate. The write log keeps
// such repeats and their order, which a set of pixels would lose.
TEST_F(SvgaTest, CirclePlotsItsEightPointsInOrder) {
    SimVideoLogging(true);
    SvgaCircle(50, 60, 2, 8);
    std::vector<uint32_t> first;
    for (size_t i = 0; i < 8; ++i)
        first.push_back(SimVideoLog()[i].offset);
    // (cx + y, cy + x), (cx - y, cy + x), (cx + y, cy - x), (cx - y, cy - x),
    // (cx + x, cy + y), (cx - x, cy + y), (cx + x, cy - y), (cx - x, cy - y)
    EXPECT_EQ(first,
              (std::vector<uint32_t>{62 * 640 + 50, 62 * 640 + 50, 58 * 640 + 50, 58 * 640 + 50,
                                     60 * 640 + 52, 60 * 640 + 48, 60 * 640 + 52, 60 * 640 + 48}));
}

// The longer axis moves one pixel a step and the other by a fraction. From (0, 0) to (3, 1), y
// runs 0, 0.33, 0.67, 1 and rounds to 0, 0, 1, 1.
TEST_F(SvgaTest, LinesStepInFloatingPointAndRoundHalvesAway) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<Pixel> expected; // in drawing order
    };
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}}, // 0.5 rounds up
        {3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        // x = -0.5 rounds to -1, which lands at the end of the row above.
        {0, 5, -1, 7, {{0, 5}, {639, 5}, {639, 6}}},
        {10, 10, 10, 13, {{10, 10}, {10, 11}, {10, 12}, {10, 13}}},
        {4, 4, 4, 4, {{4, 4}}}, // equal end points: the one pixel
    };
    for (const Case& c : cases) {
        SetSvgaMode();
        SimVideoLogging(true);
        // Cleared after the mode set and just before the line, so the log holds only this line's
        // writes.
        SimVideoClearLog();
        SvgaLine(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
                 static_cast<int16_t>(c.y2), 21);
        std::vector<Pixel> drawn;
        for (const VideoWrite& w : SimVideoLog()) {
            drawn.push_back(Where(w));
            EXPECT_EQ(w.value, 21);
        }
        EXPECT_EQ(drawn, c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

// Here y changes by -383/619 a column, which binary floating point can't hold exactly. The error
// gathered over 619 steps must stay under half a pixel for the last write to hit (622, 17).
TEST_F(SvgaTest, LongLineEndsExactlyOnItsEndPoint) {
    SimVideoLogging(true);
    SvgaLine(3, 400, 622, 17, 5);
    ASSERT_EQ(SimVideoLog().size(), 620u); // one pixel per column
    EXPECT_EQ(SimVideoLog().back().offset, 17u * 640 + 622);
}

// Port 3C4h selects sequencer register 1 and 3C5h writes it. Bit 5 (20h) blanks the screen, so 09h
// becomes 29h and then 09h again. The second ScreenOff shows that the bit is set, not toggled.
TEST_F(SvgaTest, ScreenOffAndOnKeepTheOtherSequencerBits) {
    SimPortOut(0x3C4, 0x01);
    SimPortOut(0x3C5, 0x09);
    ScreenOff();
    EXPECT_EQ(SimSequencerRegister(1), 0x29);
    EXPECT_TRUE(SimScreenOff());
    ScreenOff();
    EXPECT_EQ(SimSequencerRegister(1), 0x29);
    ScreenOn();
    EXPECT_EQ(SimSequencerRegister(1), 0x09);
    EXPECT_FALSE(SimScreenOff());
}

TEST_F(SvgaTest, WhatIsDrawnWhileTheScreenIsOffShowsAtOnceAfter) {
    // DAC levels have 6 bits: 63 is shown as 255 and 21 as 85. Red is at its maximum, so a red
    // byte of 0 further down can only come from the blanking.
    SimSetDacEntry(7, 63, 0, 21);
    ScreenOff();
    SvgaPutPixel(10, 2, 7);
    SimPicture blank = SimDisplayedPicture();
    ASSERT_EQ(blank.width, 640);
    ASSERT_EQ(blank.height, 480);
    EXPECT_EQ(blank.rgb[(2 * 640 + 10) * 3], 0);
    EXPECT_EQ(SimGraphicsByte(2 * 640 + 10), 7); // video memory has it all the same
    ScreenOn();
    SimPicture shown = SimDisplayedPicture();
    const uint8_t* pixel = &shown.rgb[(2 * 640 + 10) * 3];
    EXPECT_EQ(std::vector<int>(pixel, pixel + 3), (std::vector<int>{255, 0, 85}));
}

// Mode 3 is the 80-column text mode. The message takes 30 characters, so 50 spaces fill the rest
// of its row.
TEST_F(SvgaTest, StartUpLine) {
    BiosSetVideoMode(3);
    ConsoleInit();
    SvgaInit();
    EXPECT_EQ(SimRowText(1),
              std::string("The \xFEMova SVGA UNIT v 0.99b...") + std::string(50, ' '));
    uint8_t column, row;
    SimCursor(column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 1);
}

} // namespace
