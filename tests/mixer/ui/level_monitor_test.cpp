/*
 * Feeds chosen samples through a simulated ADC and checks the level holds, side columns,
 * horizontal meters, clip markers and border colour that a display pass produces. The fixture's
 * Pass queues samples and runs one update, and holds persist between passes, so a test's passes
 * build on each other. A sample of 127 is rest: values above it drive the left half, values below
 * it the right half. The remaining tests call the column drawing directly, at fixed levels and in
 * its timed drop.
 */
#include "console/console.h"
#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "mixer/sound/dsp.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/write_at.h"
#include "mixer/ui/level_columns.h"
#include "mixer/ui/level_monitor.h"
#include "mixer/ui/mixer_keys.h"
#include "tests/scripted/tavlin_fixture.h"

#include <deque>
#include <string>

namespace {

// Samples the simulated ADC hands out, one per conversion; 127 when none
// are queued.
std::deque<uint8_t> queuedSamples;
// Counts every request for a sample, including those answered with rest, so zero proves the ADC
// was not used at all.
unsigned conversions = 0;

uint8_t QueuedSample() {
    ++conversions;
    if (queuedSamples.empty())
        return 127;
    uint8_t sample = queuedSamples.front();
    queuedSamples.pop_front();
    return sample;
}

class LevelMonitorTest : public TavlinTest {
  protected:
    // The queue and the counter are globals that outlive a test, so they are cleared here. The
    // card is detected last because without a found card a pass takes no samples.
    void SetUp() override {
        Start(NoCdMachine());
        SimSetAdcSource(QueuedSample);
        queuedSamples.clear();
        conversions = 0;
        DetectCard();
    }
    void Pass(std::initializer_list<uint8_t> samples) {
        // Replaces the queue, discarding samples an earlier pass did not read. A pass takes nine,
        // so a shorter list is filled up with rest and an empty one is silence.
        queuedSamples.assign(samples);
        UpdateLevelDisplay();
    }
};

std::string Repeat(const char* cell, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += cell;
    return text;
}

// The peak is the sample furthest from rest: 255 - 127 gives 128, one more than the right half can
// reach with 127 - 0.
TEST_F(LevelMonitorTest, FullScalePeakFillsTheLeftSideAndFlashesTheBorder) {
    Pass({127, 200, 255, 130, 127, 127, 127, 127, 127});
    EXPECT_EQ(LevelMonitor().levelLeft, 128);
    EXPECT_EQ(LevelMonitor().levelRight, 0);
    // The column is 14 rows high, but even a full-scale peak lights only the lower ten.
    for (int row = 11; row <= 20; ++row)
        EXPECT_TRUE(TextAt(2, row, "\xDB\xDB")) << row;
    for (int row = 7; row <= 10; ++row)
        EXPECT_TRUE(TextAt(2, row, "\xB0\xB0")) << row;
    EXPECT_TRUE(TextAt(10, 23, Repeat("\x16", 65)));
    EXPECT_EQ(SimCellAttr(10, 23), 0x1E);
    EXPECT_TRUE(TextAt(3, 23, "\xDB\xDB"));
    // The right half saw nothing below rest: its meter is all rest, and it
    // writes the border after the left half did.
    EXPECT_TRUE(TextAt(10, 24, Repeat(".", 65)));
    EXPECT_EQ(SimCellAttr(74, 24), 0x1D);
    EXPECT_TRUE(TextAt(77, 24, "\x10 "));
    // The left half turned the border on and the right half, being at rest, turned it off again in
    // the same pass. Only when both halves clip, as below, does the colour survive.
    EXPECT_EQ(SimBorderColor(), 0);
    Pass({255, 0});
    EXPECT_EQ(SimBorderColor(), 36);
}

// A half turns the border on near full scale and off below 48, and in between does not touch it.
// Here 127 - 67 is 60, so the colour set by the left half stays.
TEST_F(LevelMonitorTest, LeftClipShowsInTheBorderWhileTheRightHalfIsBetweenTheThresholds) {
    Pass({255, 67}); // left 128, right 60: the right half leaves the border alone
    EXPECT_EQ(LevelMonitor().levelRight, 60);
    EXPECT_EQ(SimBorderColor(), 36);
}

TEST_F(LevelMonitorTest, TheHoldFallsOnePerPassAndTheMarkerWaitsForBelow48) {
    Pass({254, 0}); // both halves at 127
    // The passes add up: 80 silent ones take both holds from 127 to 47. The marker is still lit at
    // 48 and clears at 47, so a peak stays marked long after it sounded.
    struct Step {
        int passes;
        uint8_t level;
        bool clipped;
    } steps[] = {{1, 126, true}, {48, 78, true}, {18, 60, true}, {12, 48, true}, {1, 47, false}};
    for (const Step& step : steps) {
        for (int i = 0; i < step.passes; ++i)
            Pass({});
        EXPECT_EQ(LevelMonitor().levelLeft, step.level);
        EXPECT_EQ(LevelMonitor().levelRight, step.level);
        EXPECT_EQ(TextAt(3, 23, "\xDB\xDB"), step.clipped) << int(step.level);
        EXPECT_EQ(TextAt(3, 23, " \x11"), !step.clipped) << int(step.level);
        EXPECT_EQ(TextAt(77, 24, "\xDB\xDB"), step.clipped) << int(step.level);
        EXPECT_EQ(TextAt(77, 24, "\x10 "), !step.clipped) << int(step.level);
        EXPECT_EQ(SimBorderColor(), step.clipped ? 36 : 0) << int(step.level);
    }
    EXPECT_EQ(levelHolds.levelHoldPositive, 47);
    // The negative hold keeps its sign, while levelRight reports its size.
    EXPECT_EQ(levelHolds.levelHoldNegative, -47);
}

TEST_F(LevelMonitorTest, NegativeHalfGrowsTheLowerMeterFromTheRight) {
    Pass({0});
    EXPECT_EQ(LevelMonitor().levelRight, 127);
    EXPECT_EQ(levelHolds.levelHoldNegative, -127);
    // 100 - trunc(127 * 51 / 65) = 1 percent of dots: none of 65 cells.
    EXPECT_TRUE(TextAt(10, 24, Repeat("\x16", 65)));
    EXPECT_TRUE(TextAt(77, 24, "\xDB\xDB"));
    for (int row = 11; row <= 20; ++row)
        EXPECT_TRUE(TextAt(78, row, "\xDB\xDB")) << row;
    // With the hold at -127 a sample of -60 is no new peak, so the hold just moves one step
    // towards rest.
    Pass({67}); // -60: below the hold's reach, so the hold rises by one
    EXPECT_EQ(LevelMonitor().levelRight, 126);
    Pass({27}); // a new peak of -100 shows at once
    EXPECT_EQ(LevelMonitor().levelRight, 125);
    // Within a pass the largest swing counts, not the last sample: 27 after 0 does not lower the
    // result.
    Pass({0, 27});
    EXPECT_EQ(LevelMonitor().levelRight, 127);
    EXPECT_EQ(SimBorderColor(), 36);
}

// Both meters are 65 cells wide and use whole percents, rounding down: 65 * 50 / 100 gives 32. The
// upper one grows from the left, the lower one from the right, so there the 32 cells are the dots
// and the bars get the remaining 33.
TEST_F(LevelMonitorTest, MetersAtHalfLevel) {
    Pass({191, 63}); // +64 and -64
    EXPECT_EQ(LevelMonitor().levelLeft, 64);
    EXPECT_EQ(LevelMonitor().levelRight, 64);
    // 64 * 51 / 65 = 50 percent: 32 cells of the upper meter filled.
    EXPECT_TRUE(TextAt(10, 23, Repeat("\x16", 32) + Repeat(".", 33)));
    // 100 - 50: the lower meter has 32 dots, then 33 bars.
    EXPECT_TRUE(TextAt(10, 24, Repeat(".", 32) + Repeat("\x16", 33)));
}

TEST_F(LevelMonitorTest, BorderAndMarkersClearAfterThePeakFades) {
    Pass({255, 0});
    EXPECT_EQ(SimBorderColor(), 36);
    // 100 silent passes bring the holds down to 28 and 27, well below the 48 where the clip signs
    // clear.
    for (int i = 0; i < 100; ++i)
        Pass({});
    EXPECT_EQ(SimBorderColor(), 0);
    EXPECT_TRUE(TextAt(3, 23, " \x11"));
    EXPECT_TRUE(TextAt(77, 24, "\x10 "));
}

// 138 - 127 is 11, too little for one row, so the column has the same colours as at level 0,
// including 0x28 in the bottom row.
TEST_F(LevelMonitorTest, LevelElevenLightsNoCellOfTheColumn) {
    Pass({138});
    EXPECT_EQ(LevelMonitor().levelLeft, 11);
    EXPECT_TRUE(TextAt(2, 20, "\xB0\xB0"));
    EXPECT_EQ(SimCellAttr(2, 20), 0x28);
    EXPECT_EQ(SimCellAttr(2, 7), 0x00);
    EXPECT_EQ(SimCellAttr(2, 11), 0x04);
}

TEST_F(LevelMonitorTest, NoCardSamplesNothingAndShowsZero) {
    // Undoes the detection made in SetUp. The queued full-scale samples must then stay unread.
    MixerInit(); // no card found yet
    Pass({255, 0});
    EXPECT_EQ(conversions, 0u);
    EXPECT_EQ(LevelMonitor().levelLeft, 0);
    EXPECT_EQ(LevelMonitor().levelRight, 0);
    EXPECT_TRUE(TextAt(3, 23, " \x11"));
    EXPECT_TRUE(TextAt(77, 24, "\x10 "));
    EXPECT_TRUE(TextAt(10, 23, Repeat(".", 65)));
}

// The card is still detected here, so this covers the second condition for sampling by itself.
TEST_F(LevelMonitorTest, DspNotInUseSeesRestOnly) {
    SetUseDsp(false);
    Pass({255, 0});
    EXPECT_EQ(conversions, 0u);
    EXPECT_EQ(LevelMonitor().levelLeft, 0);
    EXPECT_EQ(LevelMonitor().levelRight, 0);
}

TEST_F(LevelMonitorTest, NineSamplesAPass) {
    Pass({});
    EXPECT_EQ(conversions, 9u);
}

struct ColumnCase {
    uint8_t level;
    // Attribute of rows 7..20 of the column, and whether the row is lit.
    uint8_t attributes[14];
    // Equals 21 - level: level 1 lights row 20 only, level 14 starts at row 7.
    int litFrom; // first lit row, 21 when none
};

// The colours of the upper rows depend on the level even where the row is unlit: row 7 is 0x02 at
// level 1, 0x0E at level 6 and 0x0C at level 10. Both the cells and their attributes are therefore
// checked on all 14 rows.
TEST_F(LevelMonitorTest, LevelColumnColoursByRow) {
    const ColumnCase cases[] = {
        {0,
         {0x00, 0x00, 0x00, 0x00, 0x04, 0x04, 0x04, 0x06, 0x06, 0x02, 0x02, 0x02, 0x02, 0x28},
         21},
        {1,
         {0x02, 0x02, 0x02, 0x02, 0x04, 0x04, 0x04, 0x06, 0x06, 0x02, 0x02, 0x02, 0x02, 0x02},
         20},
        {6,
         {0x0E, 0x0E, 0x0E, 0x0E, 0x04, 0x04, 0x04, 0x06, 0x0E, 0x02, 0x02, 0x02, 0x02, 0x02},
         15},
        {10,
         {0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x04, 0x0E, 0x0E, 0x02, 0x02, 0x02, 0x02, 0x02},
         11},
        {14,
         {0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x04, 0x0E, 0x0E, 0x02, 0x02, 0x02, 0x02, 0x02},
         7},
    };
    for (const ColumnCase& c : cases) {
        DrawLevelColumns(c.level, LeftColumn);
        for (int row = 7; row <= 20; ++row) {
            const char* cells = row >= c.litFrom ? "\xDB\xDB" : "\xB0\xB0";
            EXPECT_TRUE(TextAt(2, row, cells)) << int(c.level) << " row " << row;
            EXPECT_EQ(SimCellAttr(3, row), c.attributes[row - 7]) << int(c.level) << " row " << row;
        }
    }
}

TEST_F(LevelMonitorTest, LevelColumnSides) {
    struct Case {
        LevelColumnSide side;
        bool left;
        bool right;
    } cases[] = {{LeftColumn, true, false}, {RightColumn, false, true}, {BothColumns, true, true}};
    for (const Case& c : cases) {
        // Both columns are filled with a marker first. Drawing a side overwrites its whole height,
        // unlit rows too, so "xx" remaining in row 7 means that side was left alone.
        for (uint8_t row = 7; row <= 20; ++row) {
            WriteAt(2, row, "xx");
            WriteAt(78, row, "xx");
        }
        DrawLevelColumns(3, c.side);
        EXPECT_EQ(TextAt(2, 20, "\xDB\xDB"), c.left);
        EXPECT_EQ(TextAt(78, 20, "\xDB\xDB"), c.right);
        EXPECT_EQ(TextAt(2, 7, "xx"), !c.left);
        EXPECT_EQ(TextAt(78, 7, "xx"), !c.right);
    }
}

TEST_F(LevelMonitorTest, DropLevelColumnsFallsRowByRowWithItsPauses) {
    SimSetKeyWaitHook([](bool, unsigned) {});
    uint64_t before = SimNow();
    DropLevelColumns();
    uint64_t elapsed = SimNow() - before;
    // 195 + 230 + 9 + 44 + 79 + 114 + 149 + 184 + 219 + 254 + 33 ms, plus the
    // key tests and screen accesses between them.
    EXPECT_GE(elapsed, 1510000u);
    EXPECT_LT(elapsed, 1530000u);
    const uint8_t attributes[] = {0x0C, 0x0C, 0x0C, 0x0C, 0x04, 0x04, 0x04,
                                  0x06, 0x06, 0x02, 0x02, 0x02, 0x28, 0x22};
    for (int row = 7; row <= 20; ++row) {
        EXPECT_TRUE(TextAt(2, row, "\xB0\xB0")) << row;
        EXPECT_TRUE(TextAt(78, row, "\xB0\xB0")) << row;
        EXPECT_EQ(SimCellAttr(79, row), attributes[row - 7]) << row;
    }
}

// A waiting key cuts the animation short but not its result: the columns still end empty in their
// final colours. The key is only tested for, not read, so it is still there for the main loop.
TEST_F(LevelMonitorTest, DropLevelColumnsSkipsItsPausesWhileAKeyWaits) {
    SimTypeKey(0x1E61);
    uint64_t before = SimNow();
    DropLevelColumns();
    EXPECT_LT(SimNow() - before, 20000u);
    EXPECT_EQ(SimKeysWaiting(), 1u);
    EXPECT_TRUE(TextAt(2, 20, "\xB0\xB0"));
    EXPECT_EQ(SimCellAttr(2, 20), 0x22);
}

} // namespace

namespace {

// The column has 14 rows, so 200 must be cut to that height; otherwise drawing would run on above
// row 7, which the check of row 6 would catch.
TEST(LevelColumns, ALevelAboveTheColumnHeightFillsItAndStops) {
    SimPowerOn(MachineConfig{});
    InitTavlinModules();
    DrawLevelColumns(200, BothColumns);
    for (int row = 7; row <= 20; ++row) {
        EXPECT_EQ(SimCellChar(2, row), 0xDB) << row;
        EXPECT_EQ(SimCellChar(78, row), 0xDB) << row;
    }
    EXPECT_NE(SimCellChar(2, 6), 0xDB);
}

} // namespace
