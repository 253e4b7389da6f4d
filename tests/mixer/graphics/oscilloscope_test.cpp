/*
 * Runs the oscilloscope screen on the simulated machine and checks its picture, its keys and the
 * way it leaves. The screen call returns only when the visit ends, so a test registers actions and
 * keys by poll number beforehand; they run inside the call, at the end of a sweep of 255 samples,
 * and store pixels or palette entries to compare once it has returned to text mode. A sample is
 * halved and drawn at row 37 plus that half, with an envelope mirrored about row 100. The settings
 * outlast a visit, until OscilloscopeInit.
 */
#include "mixer/graphics/oscilloscope.h"

#include "graphic_screen_fixture.h"
#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/video.h"
#include "mixer/graphics/mode13.h"
#include "mixer/ui/key_dispatch.h"

#include <set>

namespace {

class OscilloscopeTest : public GraphicScreenTest {
  protected:
    // Tests that loop over cases call this again for each one: it powers the machine on anew,
    // drops actions and keys, rewinds the samples and resets the settings.
    void SetUp() override {
        GraphicScreenTest::SetUp();
        OscilloscopeInit();
    }

    // The colours in the sweep window, columns 33..287 of rows 36..164.
    static std::set<int> WindowColours() {
        std::set<int> colours;
        for (int y = 36; y <= 164; ++y)
            for (int x = 33; x <= 287; ++x)
                colours.insert(Pixel(x, y));
        return colours;
    }
};

struct BackdropPixel {
    int x, y, colour;
};

TEST_F(OscilloscopeTest, DrawsTheBackdropAroundTheWindow) {
    std::vector<BackdropPixel> seen;
    const BackdropPixel expected[] = {
        {0, 0, 0},       {319, 0, 0},     {319, 1, 220},  {0, 33, 124},   {0, 34, 121},
        {0, 166, 121},   {319, 199, 220}, {0, 100, 0},    {319, 100, 0},  {0, 101, 16},
        {0, 102, 16},    {0, 103, 17},    {32, 131, 31},  {0, 133, 16},   {288, 99, 16},
        {0, 35, 16},     {0, 165, 16},    {33, 105, 195}, {287, 95, 195}, {100, 35, 183},
        {100, 165, 183}, {33, 36, 0},     {287, 164, 0},  {200, 151, 0},
    };
    // Within one poll the action runs before the keys are typed, so the picture is read before Esc
    // ends the screen.
    At(1, [&] {
        for (const BackdropPixel& p : expected)
            seen.push_back({p.x, p.y, Pixel(p.x, p.y)});
    });
    TypeAt(1, {keys::Esc});
    OscilloscopeScreen();
    // An empty list would give the loop below nothing to compare, and the test would pass
    // unchecked.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].colour, expected[i].colour) << seen[i].x << "," << seen[i].y;
}

TEST_F(OscilloscopeTest, DrawsTheCaptionsInTheirColours) {
    std::map<int, int> captionPixels, windowTitlePixels, outsideTitle;
    At(1, [&] {
        captionPixels[2] = Count(0, 6, 319, 22, 2);     // shadow
        captionPixels[48] = Count(0, 5, 319, 21, 48);   // caption
        captionPixels[43] = Count(52, 25, 267, 32, 43); // subtitle
        windowTitlePixels[116] = Count(33, 36, 287, 164, 116);
        // Stops at row 35, because inside the window the upper envelope uses colour 43 as well.
        outsideTitle[43] = Count(0, 0, 319, 35, 43) - captionPixels[43];
    });
    TypeAt(1, {keys::Esc});
    OscilloscopeScreen();
    EXPECT_GT(captionPixels[2], 100);
    EXPECT_GT(captionPixels[48], 100);
    EXPECT_GT(captionPixels[43], 100);
    EXPECT_GT(windowTitlePixels[116], 100);
    EXPECT_EQ(outsideTitle[43], 0);
}

TEST_F(OscilloscopeTest, ConstantInputDrawsTraceAndEnvelopeRows) {
    // 200 halves to 100, which puts the trace at row 37 + 100. Its distance from 64 is 36, so the
    // envelope lies at rows 100 - 36 and 100 + 36. The upper dot has colour 43, the lower one 44
    // like the trace at this level, and row 100 keeps the zero line's 8.
    samples = {200};                                  // s = 100: row 137, d = 36
    std::vector<std::array<int, 4>> columnAfterSweep; // rows 137, 64, 136, 100 at x = 100
    for (int poll = 1; poll <= 3; ++poll)
        At(poll, [&] {
            columnAfterSweep.push_back(
                {Pixel(100, 137), Pixel(100, 64), Pixel(100, 136), Pixel(100, 100)});
        });
    TypeAt(3, {keys::Esc});
    OscilloscopeScreen();
    ASSERT_EQ(columnAfterSweep.size(), 3u);
    EXPECT_EQ(columnAfterSweep[0], (std::array<int, 4>{44, 43, 44, 8}));
    // At a steady level the envelope steps down one row and back up on
    // alternate sweeps: 36, 35, 36.
    EXPECT_EQ(columnAfterSweep[1][0], 44);
    // Row 64 is black again because the upper dot has moved to row 65.
    EXPECT_EQ(columnAfterSweep[1][1], 0);
    EXPECT_EQ(columnAfterSweep[2], (std::array<int, 4>{44, 43, 44, 8}));
}

TEST_F(OscilloscopeTest, EveryColumnOfTheWindowGetsADot) {
    samples = {200};
    int traceDots = 0, envelopeDots = 0;
    At(1, [&] {
        traceDots = Count(33, 137, 287, 137, 44);
        envelopeDots = Count(33, 64, 287, 64, 43);
    });
    TypeAt(1, {keys::Esc});
    OscilloscopeScreen();
    // One dot for each column from 33 to 287, the last included, already at the end of the first
    // sweep.
    EXPECT_EQ(traceDots, 255);
    EXPECT_EQ(envelopeDots, 255);
}

struct TraceColourCase {
    uint8_t sample;
    int row, colour;
};

TEST_F(OscilloscopeTest, TraceColourFollowsTheDeviation) {
    // The distance d between half the sample and 64 chooses the colour: 160 gives d = 16 and
    // colour 47, 162 gives 17 and 44, 203 gives 37 and still 44, 204 gives 38 and 40. Halving
    // drops the lowest bit, so 203 counts as 101.
    const TraceColourCase cases[] = {
        {127, 100, 47}, {160, 117, 47}, {162, 118, 44}, {200, 137, 44},
        {203, 138, 44}, {204, 139, 40}, {0, 37, 40},    {255, 164, 40},
    };
    for (const TraceColourCase& c : cases) {
        SetUp();
        samples = {c.sample};
        int colour = -1;
        At(1, [&] { colour = Pixel(150, c.row); });
        TypeAt(1, {keys::Esc});
        OscilloscopeScreen();
        EXPECT_EQ(colour, c.colour) << "sample " << int(c.sample);
    }
}

TEST_F(OscilloscopeTest, LoudSamplesRotateTheGreyBandEverySample) {
    samples = {0}; // d = 64, above every threshold below 64
    std::array<int, 3> entry29{}, entry30{};
    At(1, [&] {
        entry29 = Dac(29);
        entry30 = Dac(30);
    });
    TypeAt(1, {keys::Esc});
    OscilloscopeScreen();
    // The first sweep's end comes after 254 rotations: grey 16 (black) has
    // moved 14 places up, grey 31 (white) wrapped round to 29.
    EXPECT_EQ(entry30, (std::array<int, 3>{0, 0, 0}));
    // 254 is 15 * 16 + 14, so the band of 16 entries ends up 14 places on: 31 + 14 - 16 = 29.
    EXPECT_EQ(entry29, (std::array<int, 3>{63, 63, 63}));
}

TEST_F(OscilloscopeTest, SilenceLeavesTheBandStill) {
    SetUseDsp(false); // every sample reads 127
    std::vector<std::array<int, 3>> band;
    At(2, [&] {
        for (int i = 16; i <= 31; ++i)
            band.push_back(Dac(i));
    });
    TypeAt(2, {keys::Esc});
    int dots = 0;
    // Only the poll number decides when an action runs; this one comes a sweep before the one
    // registered above.
    At(1, [&] { dots = Count(33, 100, 287, 100, 47); });
    OscilloscopeScreen();
    EXPECT_EQ(samplesRead, 0u);
    EXPECT_EQ(dots, 255);
    const int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    ASSERT_EQ(band.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(band[i], (std::array<int, 3>{greys[i], greys[i], greys[i]})) << 16 + i;
}

TEST_F(OscilloscopeTest, ThresholdKeysDoubleAndHalveWithWrapAround) {
    struct ThresholdCase {
        uint16_t key;
        int expected[5];
    };
    const ThresholdCase cases[] = {
        {keys::Minus, {32, 64, 4, 8, 16}},
        {keys::Grave, {32, 64, 4, 8, 16}},
        {keys::Plus, {8, 4, 64, 32, 16}},
        {keys::Tilde, {8, 4, 64, 32, 16}},
    };
    for (const ThresholdCase& c : cases) {
        SetUp();
        std::vector<int> seen;
        // Poll n reads what the key typed at poll n - 1 did, before its own key goes in, so five
        // keys take six polls. Starting at 16, Minus doubles to 32 and 64 and then wraps to 4;
        // Plus halves to 8 and 4 and wraps to 64.
        for (int poll = 1; poll <= 6; ++poll) {
            if (poll > 1)
                At(poll, [&] { seen.push_back(OscilloscopeSettings().scopeThreshold); });
            TypeAt(poll, {poll <= 5 ? c.key : keys::Esc});
        }
        OscilloscopeScreen();
        EXPECT_EQ(seen, std::vector<int>(c.expected, c.expected + 5)) << std::hex << c.key;
    }
}

TEST_F(OscilloscopeTest, F7ClearsTheGridAndTitleAndDrawsThemAgain) {
    std::set<int> afterClear;
    int gridPixel = -1, titlePixels = 0;
    TypeAt(1, {keys::F7});
    At(3, [&] { afterClear = WindowColours(); });
    TypeAt(3, {keys::F7});
    At(4, [&] {
        gridPixel = Pixel(33, 105);
        titlePixels = Count(33, 36, 287, 164, 116);
    });
    TypeAt(4, {keys::Esc});
    OscilloscopeScreen();
    // Only black, the trace on the zero line and the envelope next to it.
    EXPECT_EQ(afterClear, (std::set<int>{0, 43, 44, 47}));
    EXPECT_EQ(gridPixel, 195);
    EXPECT_GT(titlePixels, 100);
    EXPECT_TRUE(OscilloscopeSettings().scopeGrid);
}

TEST_F(OscilloscopeTest, GridSettingLastsIntoTheNextVisit) {
    TypeAt(1, {keys::F7});
    TypeAt(2, {keys::Esc});
    OscilloscopeScreen();
    EXPECT_FALSE(OscilloscopeSettings().scopeGrid);
    // Starts the poll count again but leaves the settings alone, as the second visit has to find
    // them the way the first left them.
    Restart();
    int gridPixel = -1, titlePixels = 0;
    At(3, [&] {
        gridPixel = Pixel(33, 105);
        titlePixels = Count(33, 36, 287, 164, 116);
    });
    TypeAt(3, {keys::Esc});
    OscilloscopeScreen();
    EXPECT_EQ(gridPixel, 0);
    // Entering draws the title even with the grid off, although the F7 that switched the grid off
    // had cleared it.
    EXPECT_GT(titlePixels, 100);
}

TEST_F(OscilloscopeTest, F8HidesTheEnvelopeAndKeepsItsValues) {
    samples = {200};
    int hidden = -1, shownAgain = -1;
    TypeAt(1, {keys::F8});
    // Rows 60 to 70 take in the upper envelope whether it stands at 64 or 65.
    At(2, [&] { hidden = Count(33, 60, 287, 70, 43); });
    TypeAt(2, {keys::F8});
    At(3, [&] { shownAgain = Pixel(100, 65); });
    TypeAt(3, {keys::Esc});
    OscilloscopeScreen();
    EXPECT_EQ(hidden, 0);
    // The kept value 36 steps down to 35 (a fresh 0 would have risen to 36).
    EXPECT_EQ(shownAgain, 43);
    EXPECT_TRUE(OscilloscopeSettings().scopeEnvelope);
}

TEST_F(OscilloscopeTest, ExtendedKeysOtherThanF7AndF8AreIgnored) {
    for (uint16_t key : {keys::Up, keys::Left, keys::F1}) {
        SetUp();
        TypeAt(1, {key});
        bool stillRunning = false;
        // Getting to a second poll in graphics mode shows that the key did not end the screen.
        At(2, [&] { stillRunning = SimVideoMode() == 0x13; });
        TypeAt(2, {keys::Esc});
        OscilloscopeScreen();
        EXPECT_TRUE(stillRunning) << std::hex << key;
        EXPECT_EQ(OscilloscopeSettings().scopeThreshold, 16);
        EXPECT_TRUE(OscilloscopeSettings().scopeGrid);
        EXPECT_TRUE(OscilloscopeSettings().scopeEnvelope);
    }
}

TEST_F(OscilloscopeTest, OrdinaryKeysLeaveAtTheEndOfTheSweep) {
    for (uint16_t key : {keys::Esc, keys::Enter, keys::LetterA, keys::Space}) {
        SetUp();
        // The screen finds this key at its first look, so no poll is empty and the fixture's hook
        // plays no part.
        SimTypeKey(key); // waiting from the start, looked at after 255 samples
        OscilloscopeScreen();
        EXPECT_EQ(samplesRead, 255u) << std::hex << key;
        EXPECT_EQ(SimVideoMode(), 3);
    }
}

TEST_F(OscilloscopeTest, LeavingDiscardsKeysAndRestoresTheTextRows) {
    for (uint8_t rows : {uint8_t{25}, uint8_t{28}, uint8_t{43}, uint8_t{50}}) {
        SetUp();
        SetTextMode(rows);
        // The first key ends the screen; the other two are still waiting at that moment and must
        // be gone afterwards.
        TypeAt(1, {keys::LetterA, keys::Enter, keys::Esc});
        ShowGraphicScreen(OscilloscopeScreen);
        ExpectBackInTextMode(rows);
    }
}

TEST_F(OscilloscopeTest, WithoutACardShowsTheMessageForTwoAndAHalfSeconds) {
    // Undoes the probe made in SetUp. The key typed next must neither cut the message short nor be
    // left over after it.
    MixerInit(); // no card found yet
    SimTypeKey(keys::LetterA);
    int messagePixels = 0, firstPixel = -1;
    uint64_t start = SimNow();
    At(1, [&] {
        messagePixels = Count(49, 97, 272, 104, 4);
        firstPixel = Pixel(51, 97); // "S": 3C in the top row
    });
    OscilloscopeScreen();
    ExpectNoCardWaitSince(start);
    EXPECT_GT(messagePixels, 200);
    EXPECT_EQ(firstPixel, 4);
}

// A seed whose first number out of 30000 is 0: the greeting comes with the
// first sample.
uint32_t HelloSeed() {
    // The search leaves the generator one number past the seed, so the caller has to seed it again
    // with the result.
    for (uint32_t seed = 0;; ++seed) {
        SetRandomSeed(seed);
        if (Random(30000) == 0)
            return seed;
    }
}

TEST_F(OscilloscopeTest, HelloPaintsOldEnvelopeDotsInAColour) {
    samples = {200};
    SetRandomSeed(HelloSeed());
    std::set<int> greetingColours;
    int erased = -1, erasedElsewhere = -1;
    At(1, [&] {
        // At sample 200 the trace and envelope stay at rows 64, 136 and 137, clear of the
        // greeting. Odd rows alone are read because row 100 has colour 8, which would pass for a
        // greeting colour.
        for (int y = 95; y <= 109; y += 2) // the greeting's rows, not the zero line
            for (int x = 115; x <= 210; ++x)
                if (int c = Pixel(x, y); c >= 7 && c <= 15)
                    greetingColours.insert(c);
    });
    At(2, [&] {
        erased = Pixel(100, 64); // the envelope moved to row 65
        erasedElsewhere = Pixel(250, 136);
    });
    TypeAt(2, {keys::Esc});
    OscilloscopeScreen();
    // The greeting picks one colour for all its pixels. Old envelope dots are painted over in
    // another, from 179 to 247, where black is used otherwise.
    EXPECT_EQ(greetingColours.size(), 1u);
    EXPECT_GE(erased, 179);
    EXPECT_LE(erased, 247);
    EXPECT_EQ(erasedElsewhere, erased);
}

// One sample a column for 60 sweeps: a swell, a steady wave, silence,
// noise and a fade, each sweep ending quietly.
std::vector<uint8_t> ScopeSignal() {
    std::vector<uint8_t> signal;
    uint32_t seed = 11;
    for (int sweep = 0; sweep < 60; ++sweep)
        for (int column = 0; column < 255; ++column) {
            // Sweeps 30 to 44 get an amplitude here too, but noise replaces their values below;
            // the fade itself runs from 15 at sweep 45 to 1 at sweep 59.
            int amplitude = sweep < 10   ? 12 * sweep
                            : sweep < 20 ? 120
                            : sweep < 30 ? 0
                                         : 60 - sweep;
            int t = column % 37;
            // A triangle wave 37 columns long: t folds to 0 ... 18 ... 0 and less 9 gives -9 ...
            // 9, so amplitude 120 swings between 7 and 247 and stays within a byte.
            int value = 127 + amplitude * ((t < 18 ? t : 36 - t) - 9) / 9;
            if (sweep >= 30 && sweep < 45) {
                // Unsigned arithmetic wraps by definition, and with the fixed start value the
                // noise is the same on every run.
                seed = seed * 1103515245u + 12345u;
                value = static_cast<int>((seed >> 16) % 256);
            }
            // The greeting's seed relies on this quiet end: the last sample of the sweep must use
            // up one random number.
            signal.push_back(static_cast<uint8_t>(column >= 250 ? 127 : value));
        }
    return signal;
}

// A seed whose second number is 0: the quiet sample ending a sweep draws
// the first (the band's second chance), the next sweep's first sample the
// greeting.
uint32_t HelloOnTheNextSweep() {
    for (uint32_t seed = 0;; ++seed) {
        SetRandomSeed(seed);
        Random(30000);
        if (Random(30000) == 0)
            return seed;
    }
}

// Every sweep as the screen drew it when every dot was painted over and
// drawn again in full, with the envelope shown and hidden, the grid
// cleared and drawn, both thresholds and the greeting.
TEST_F(OscilloscopeTest, EverySweepIsTheFullyDrawnSweep) {
    samples = ScopeSignal();
    // The search also leaves the generator in a fixed state, from which the screen draws its first
    // numbers; moving this call can change the pictures hashed below.
    uint32_t helloSeed = HelloOnTheNextSweep();
    TypeAt(12, {keys::F8});
    TypeAt(16, {keys::F8});
    TypeAt(22, {keys::F7});
    TypeAt(27, {keys::F7});
    TypeAt(33, {keys::Minus});
    // The threshold goes from 16 to 32 with Minus, then through 16 to 8 with the two Plus keys.
    TypeAt(38, {keys::Plus, keys::Plus});
    std::vector<uint64_t> hashes;
    uint64_t folded = 0;
    // poll and helloSeed are captured by value because the loop variable is gone by the time the
    // actions run.
    for (int poll = 1; poll <= 60; ++poll)
        At(poll, [&, poll, helloSeed] {
            // Each value carries all earlier pictures with it, so the first of the six hashes to
            // differ points to the ten polls in which the drawing first changed.
            folded = folded * 31 + ScreenHash();
            if (poll % 10 == 0)
                hashes.push_back(folded);
            if (poll == 41)
                SetRandomSeed(helloSeed);
        });
    TypeAt(60, {keys::Esc});
    OscilloscopeScreen();
    const uint64_t expected[] = {
        0xf84c5cb6d140e776ull, 0xa91d5e6f8cf71323ull, 0x0ebdf32f0072c18eull,
        0x732e89e959199ef5ull, 0x88ced4ed586fb27bull, 0x8527a4a2da6cda8aull,
    };
    EXPECT_EQ(hashes, std::vector<uint64_t>(std::begin(expected), std::end(expected)));
}

} // namespace
