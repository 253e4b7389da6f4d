/*
 * Checks the level meter in two stages. The first tests feed single peaks to the functions that
 * hold the level and move the marker. The others run the whole screen on fed samples: At and
 * TypeAt are set up beforehand, because DbMeterScreen returns only once its loop has ended, and
 * their actions then run at the given poll, one poll to a frame. Pixels are read there and
 * compared afterwards, when the display is back in text mode. The held levels outlive a run, so
 * SetUp clears them.
 */
#include "mixer/graphics/db_meter.h"

#include "graphic_screen_fixture.h"
#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/video.h"
#include "mixer/sound/adc_peaks.h"
#include "mixer/ui/key_dispatch.h"

namespace {

class DbMeterTest : public GraphicScreenTest {
  protected:
    void SetUp() override {
        GraphicScreenTest::SetUp();
        // The screen starts from whatever these hold. The tests that call SetUp again in a loop
        // rely on this to keep one case's peak out of the next.
        levelHolds.levelHoldPositive = 0;
        levelHolds.levelHoldNegative = 0;
    }

    // The leftmost and rightmost columns of the bar's colour on row 170.
    static std::pair<int, int> BarSpan() {
        int first = -1, last = -1;
        for (int x = 0; x < 320; ++x)
            if (Pixel(x, 170) == 13) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return {first, last};
    }
};

// The hold before the step, the new peak, the level returned and the hold left for the next frame.
struct PeakCase {
    int16_t hold, peak, level, holdAfter;
};

// The hold drops by two unless the peak is higher: 10 with a peak of 9 gives 9, and with a peak of
// 7 gives 8. The returned level stops at 0, but the hold itself may go below, as with 0 and -5,
// which leave -2.
TEST(DbMeterLevels, PositivePeaksShowAtOnceAndFallByTwo) {
    const PeakCase cases[] = {
        {0, 73, 73, 73}, {128, 0, 126, 126}, {126, 0, 124, 124}, {10, 9, 9, 9},
        {10, 7, 8, 8},   {0, -5, 0, -2},     {3, 2, 2, 2},       {2, 0, 0, 0},
    };
    for (const PeakCase& c : cases) {
        int16_t hold = c.hold;
        EXPECT_EQ(FollowPositivePeak(hold, c.peak), c.level) << c.hold << " " << c.peak;
        EXPECT_EQ(hold, c.holdAfter) << c.hold << " " << c.peak;
    }
}

// The mirror image: the hold moves up by two unless the peak lies lower, and the returned level
// never rises above 0 even when the hold does.
TEST(DbMeterLevels, NegativePeaksShowAtOnceAndRiseByTwo) {
    const PeakCase cases[] = {
        {0, -67, -67, -67}, {-127, 0, -125, -125}, {-10, -9, -9, -9},
        {-10, -7, -8, -8},  {0, 3, 0, 2},          {-2, 0, 0, 0},
    };
    for (const PeakCase& c : cases) {
        int16_t hold = c.hold;
        EXPECT_EQ(FollowNegativePeak(hold, c.peak), c.level) << c.hold << " " << c.peak;
        EXPECT_EQ(hold, c.holdAfter) << c.hold << " " << c.peak;
    }
}

// The marker counts half levels, the level whole ones, so the level is doubled to compare them.
// The marker moves one half level only when the two are more than one whole level apart: 129
// against 66 is 129 to 132 and moves, while 128 against 65 is 128 to 130 and stays. That keeps it
// from trembling around a steady level.
TEST(DbMeterLevels, MarkersCreepHalfAStepWhenMoreThanOneAway) {
    struct CreepCase {
        int16_t halves;
        int16_t level;
        int16_t after;
    };
    const CreepCase cases[] = {
        {128, 73, 129}, {128, 0, 127}, {128, 64, 128}, {128, 65, 128},
        {128, 63, 128}, {2, 0, 2},     {3, 0, 2},      {129, 66, 130},
    };
    for (const CreepCase& c : cases) {
        int16_t marker = c.halves;
        CreepMarker(marker, c.level);
        EXPECT_EQ(marker, c.after) << c.halves << " half levels towards " << c.level;
    }
}

struct BackdropPixel {
    int x, y, colour;
};

TEST_F(DbMeterTest, DrawsTheBackdrop) {
    const BackdropPixel expected[] = {
        // Bands, lower and upper, and the bevel over them.
        {160, 138, 16},
        {160, 169, 31},
        {160, 171, 31},
        {160, 199, 17},
        {160, 74, 16},
        {160, 43, 31},
        {160, 42, 32},
        {160, 11, 47},
        {160, 0, 17},
        {0, 0, 16},
        {160, 10, 31},
        {10, 50, 21},
        {10, 100, 0},
        {309, 50, 21},
        {30, 170, 31},
        // Scale dots: k = 8 and k = 168, inner and outer arcs, both meters.
        {41, 116, 48},
        {37, 116, 48},
        {138, 114, 40},
        {142, 113, 40},
        {181, 116, 48},
        {282, 113, 40},
        // Pivot rings.
        {85, 134, 51},
        {225, 134, 53},
    };
    std::vector<int> seen;
    At(1, [&] {
        for (const BackdropPixel& p : expected)
            seen.push_back(Pixel(p.x, p.y));
    });
    TypeAt(1, {keys::Esc});
    DbMeterScreen();
    // If the hook never ran, the loop below would have nothing to compare and would pass, so the
    // count is checked first.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], expected[i].colour) << expected[i].x << "," << expected[i].y;
}

TEST_F(DbMeterTest, DrawsTheTitleAndLabels) {
    std::map<std::string, int> pixels;
    At(1, [&] {
        pixels["title"] = Count(33, 25, 290, 41, 48);
        // The shadow is the same text one pixel to the right and down, in its own colour.
        pixels["shadow"] = Count(34, 26, 291, 42, 2);
        pixels["-20 left"] = Count(23, 121, 46, 128, 48);
        pixels["dB left"] = Count(55, 79, 70, 86, 51);
        pixels["0 left"] = Count(107, 79, 114, 86, 44);
        pixels["+6 left"] = Count(131, 121, 146, 128, 40);
        pixels["dB right"] = Count(195, 79, 210, 86, 53);
        pixels["+6 right"] = Count(272, 121, 287, 128, 40);
    });
    TypeAt(1, {keys::Esc});
    DbMeterScreen();
    for (auto [name, count] : pixels)
        EXPECT_GT(count, 8) << name;
}

TEST_F(DbMeterTest, AFrameOfSamplesFrom60To200ShowsBothPeaksAtOnce) {
    // Samples rest at 127, so 200 gives 200 - 127 = 73 and 60 gives 60 - 127 = -67.
    samples = {127, 60, 200, 127}; // the rest of the frame at rest
    std::pair<int, int> bar;
    int leftTip = -1, rightTip = -1;
    At(1, [&] {
        bar = BarSpan();
        leftTip = Pixel(99, 101);   // L = 73
        rightTip = Pixel(233, 101); // R = -67
    });
    TypeAt(1, {keys::Esc});
    DbMeterScreen();
    // The bar grows from the middle of the screen, from 159 - 73 = 86 to 160 + 67 = 227.
    EXPECT_EQ(bar, std::make_pair(86, 227));
    EXPECT_EQ(leftTip, 51);
    EXPECT_EQ(rightTip, 53);
    EXPECT_EQ(levelHolds.levelHoldPositive, 73);
    EXPECT_EQ(levelHolds.levelHoldNegative, -67);
}

TEST_F(DbMeterTest, AFullScalePeakFallsTwoAFrame) {
    // The peak occurs in the first frame only; the hold alone carries the bar through the next
    // two.
    samples = {255, 127};
    std::vector<int> barStarts;
    for (int poll = 1; poll <= 3; ++poll)
        At(poll, [&] { barStarts.push_back(BarSpan().first); });
    TypeAt(3, {keys::Esc});
    DbMeterScreen();
    // 159 - L for L = 128, 126, 124.
    EXPECT_EQ(barStarts, (std::vector<int>{31, 33, 35}));
}

struct TipCase {
    uint8_t sample;
    int x, y;
};

TEST_F(DbMeterTest, PointerTipFollowsTheLevel) {
    // Levels 0, 64 and 127: the tip lies at the left, straight up and at the right, 40 columns to
    // either side of column 90.
    const TipCase cases[] = {{127, 50, 120}, {191, 90, 101}, {254, 130, 120}};
    for (const TipCase& c : cases) {
        // Starts each case from cleared holds, so the pointer shows this sample and not a falling
        // earlier peak.
        SetUp();
        samples = {c.sample};
        int tip = -1, rightTip = -1;
        At(1, [&] {
            tip = Pixel(c.x, c.y);
            rightTip = Pixel(190, 120); // no negative peak: resting left
        });
        TypeAt(1, {keys::Esc});
        DbMeterScreen();
        EXPECT_EQ(tip, 51) << "sample " << int(c.sample);
        EXPECT_EQ(rightTip, 53) << "sample " << int(c.sample);
    }
}

TEST_F(DbMeterTest, WithoutSamplingThePointersRestAndTheMarkersCreepDown) {
    SetUseDsp(false);
    std::pair<int, int> bar;
    int leftTip = -1, rightTip = -1;
    std::vector<int> markers;
    At(2, [&] {
        // With both levels at 0 only the two middle columns, 159 and 160, are lit.
        bar = BarSpan();
        leftTip = Pixel(50, 120);
        rightTip = Pixel(190, 120);
        // Both markers at 63: straight up.
        markers = {Pixel(90, 88), Pixel(90, 87), Pixel(230, 88), Pixel(230, 87)};
    });
    At(64, [&] {
        // At 32 after 64 frames; the trail has cleared where they were.
        for (int pixel : {Pixel(54, 97), Pixel(54, 96), Pixel(194, 97), Pixel(194, 96),
                          Pixel(90, 88), Pixel(230, 88)})
            markers.push_back(pixel);
    });
    TypeAt(64, {keys::Esc});
    DbMeterScreen();
    EXPECT_EQ(samplesRead, 0u);
    EXPECT_EQ(bar, std::make_pair(159, 160));
    EXPECT_EQ(leftTip, 51);
    EXPECT_EQ(rightTip, 53);
    EXPECT_EQ(markers, (std::vector<int>{15, 15, 15, 15, 15, 15, 15, 15, 0, 0}));
}

TEST_F(DbMeterTest, FramesFollowTheVerticalRetrace) {
    uint64_t first = 0, last = 0;
    At(1, [&] { first = SimNow(); });
    // Polls 1 to 71 lie 70 frames apart, while 71 frames have fetched their 9 samples each.
    At(71, [&] { last = SimNow(); });
    TypeAt(71, {keys::Esc});
    DbMeterScreen();
    // 70 frames of 14286 microseconds: one second of virtual time.
    EXPECT_NEAR(static_cast<double>(last - first), 70 * 14286.0, 70.0);
    EXPECT_EQ(samplesRead, 71u * 9u);
}

TEST_F(DbMeterTest, TheFirstKeyEndsTheScreenAfterOneFrameAndIsSwallowed) {
    for (uint16_t key : {keys::Esc, keys::LetterA, keys::F7, keys::Up}) {
        SetUp();
        // The key waits before the screen even starts, and one whole frame is still drawn, seen by
        // its 9 samples.
        SimTypeKey(key);
        DbMeterScreen();
        EXPECT_EQ(samplesRead, 9u) << std::hex << key;
        EXPECT_EQ(SimKeysWaiting(), 0u);
        EXPECT_FALSE(KeyPressed());
        EXPECT_EQ(SimVideoMode(), 3);
    }
}

TEST_F(DbMeterTest, LeavingRestoresTheTextRows) {
    for (uint8_t rows : {uint8_t{25}, uint8_t{28}, uint8_t{43}, uint8_t{50}}) {
        SetUp();
        // This comes after SetUp, so that the screen finds this row count and has to bring it
        // back.
        SetTextMode(rows);
        TypeAt(2, {keys::Enter, keys::Esc});
        ShowGraphicScreen(DbMeterScreen);
        ExpectBackInTextMode(rows);
    }
}

TEST_F(DbMeterTest, WithoutACardShowsTheMessageForTwoAndAHalfSeconds) {
    MixerInit(); // no card found yet
    // A key is already waiting, yet the message must stay up for its full time.
    SimTypeKey(keys::Esc);
    int messagePixels = 0, labelPixels = 0;
    uint64_t start = SimNow();
    At(1, [&] {
        messagePixels = Count(49, 156, 272, 163, 4);
        labelPixels = Count(23, 121, 46, 128, 48);
    });
    DbMeterScreen();
    ExpectNoCardWaitSince(start);
    EXPECT_GT(messagePixels, 200);
    // The scale labels show that the meter is drawn behind the message.
    EXPECT_GT(labelPixels, 8);
}

// Nine samples a frame for 480 frames: a swell, a steady level, silence,
// jumps, a slow fall and a long silence, so pointers, bars, markers and
// trails move up, down and not at all.
std::vector<uint8_t> MeterSignal() {
    // The numbers must be the same in each run, as the hashes of the pictures depend on them; the
    // generator therefore has a fixed seed and relies on unsigned wrap-around. High stays within
    // 127 to 255 and low within 0 to 127, so the casts to a byte lose nothing.
    std::vector<uint8_t> signal;
    uint32_t seed = 7;
    for (int frame = 0; frame < 480; ++frame) {
        int high = 127, low = 127;
        if (frame < 40) {
            high = 127 + 3 * frame;
            low = 127 - 2 * frame;
        } else if (frame < 80) {
            high = 240;
            low = 30;
        } else if (frame < 160 && frame >= 120) {
            seed = seed * 1103515245u + 12345u;
            high = 127 + static_cast<int>((seed >> 16) % 129);
            low = 127 - static_cast<int>((seed >> 8) % 128);
        } else if (frame >= 160 && frame < 200) {
            high = 200 - (frame - 160);
            low = 60 + (frame - 160) / 2;
        }
        // One high and one low sample among nine: the block has to match what the screen reads for
        // a frame, or the peaks would drift into neighbouring frames.
        for (int i = 0; i < 9; ++i)
            signal.push_back(static_cast<uint8_t>(i == 3 ? high : i == 6 ? low : 127));
    }
    return signal;
}

// Every frame as the screen drew it when each frame was drawn in full: the
// boxes cleared, the base line, both pointers, bars and markers and the
// whole trail stepped every frame.
TEST_F(DbMeterTest, EveryFrameIsTheFullyDrawnFrame) {
    samples = MeterSignal();
    // The run needs 480 polls, so the limit is set above that.
    pollLimit = 500;
    // Holds other than zero make the first frame depend on them: with samples at rest they step
    // from 5 to 3 and from -9 to -7.
    levelHolds.levelHoldPositive = 5;
    levelHolds.levelHoldNegative = -9;
    // Each frame's picture counts: 40 frames' hashes fold into one.
    std::vector<uint64_t> hashes;
    uint64_t folded = 0;
    // The poll number is captured by value, since the hooks run after this loop has ended.
    for (int poll = 1; poll <= 480; ++poll)
        At(poll, [&, poll] {
            // The order of the frames counts, and the sum is not reset after 40. A wrong frame
            // therefore spoils its own hash and those after it, and the first mismatch, at index
            // i, points to polls 40 * i + 1 to 40 * i + 40.
            folded = folded * 31 + ScreenHash();
            if (poll % 40 == 0)
                hashes.push_back(folded);
        });
    TypeAt(480, {keys::Esc});
    DbMeterScreen();
    const uint64_t expected[] = {
        0x131ce99b7374187dull, 0x8f53c9c8b6a9efc1ull, 0x81fb3aa179a8908full, 0x2f4a414354abc8d5ull,
        0x26db4864ce80f8fcull, 0x709b6e2caf31c4ddull, 0x3f73d8f027b87674ull, 0x6a26728cba047c45ull,
        0xd4e61264bca58bcbull, 0x731851fcad83d74bull, 0x29812d432510a2cbull, 0x6a008fe772cbee4bull,
    };
    EXPECT_EQ(hashes, std::vector<uint64_t>(std::begin(expected), std::end(expected)));
}

} // namespace
