// The palette layer against the simulated DAC.
#include "host/sim/bus.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"
#include "palette/palette_full.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the palette functions on a simulated machine and checks the colours that end up in its DAC.
// SetUp powers the machine on with the default configuration before each test, so tests may rely
// on the power-on colours, such as 0, 0, 42 in entry 1. Entry and Rgb go straight to the simulated
// DAC, so setting up and checking a colour do not depend on the functions under test. Rgb widens
// the bytes to int, which lets a failed comparison print numbers.
class PaletteTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
    static void Entry(uint8_t i, uint8_t r, uint8_t g, uint8_t b) { SimSetDacEntry(i, r, g, b); }
    static std::vector<int> Rgb(uint8_t i) {
        uint8_t r, g, b;
        SimDacEntry(i, r, g, b);
        return {r, g, b};
    }
};

TEST_F(PaletteTest, EntriesGoThroughTheAutoIncrementingPorts) {
    SetDacColor(5, 1, 2, 3);
    EXPECT_EQ(Rgb(5), (std::vector<int>{1, 2, 3}));
    SetDacColor(6, 0xFF, 0x41, 0x80); // six bits kept
    // 0x41 is 0100 0001 in binary, so its low six bits are 0x01, and 0x80 leaves 0.
    EXPECT_EQ(Rgb(6), (std::vector<int>{0x3F, 0x01, 0x00}));
    uint8_t r, g, b;
    // The last write went to entry 6, so the read has to select entry 5 itself.
    GetDacColor(5, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(b, 3);
}

TEST_F(PaletteTest, SaveAndRestoreUndoChanges) {
    SavePalette();
    for (int i = 0; i < 256; ++i)
        Entry(static_cast<uint8_t>(i), 9, 9, 9);
    RestorePalette();
    // The expected values are the power-on colours that SavePalette read before the loop overwrote
    // them.
    EXPECT_EQ(Rgb(1), (std::vector<int>{0, 0, 42}));
    EXPECT_EQ(Rgb(63), (std::vector<int>{63, 63, 63}));
}

TEST_F(PaletteTest, FadeStepsAndFloor) {
    Entry(1, 10, 0, 63);
    // The argument is one less than the number of steps: FadePalette(0) takes 1 from each
    // component, FadePalette(5) takes 6 (62 to 56), and FadePalette(20) takes 21 (56 to 35). A
    // component that reaches 0 stays there, as the red 3 does in the last call.
    FadePalette(0);
    EXPECT_EQ(Rgb(1), (std::vector<int>{9, 0, 62}));
    FadePalette(5);
    EXPECT_EQ(Rgb(1), (std::vector<int>{3, 0, 56}));
    FadePalette(20);
    EXPECT_EQ(Rgb(1), (std::vector<int>{0, 0, 35}));
}

TEST_F(PaletteTest, FadeWaitsForTheRetraceEachStep) {
    uint64_t before = SimNow();
    // The first step can start in the middle of a frame, so six steps guarantee five whole frames
    // and a part.
    FadePalette(5);
    // Six steps, one per frame of 70 Hz: at least five whole frames.
    EXPECT_GE(SimNow() - before, 5 * 14286u);
}

TEST_F(PaletteTest, RotationMovesEachColourUpOne) {
    for (int i = 16; i <= 31; ++i)
        Entry(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i),
              static_cast<uint8_t>(i));
    // The last entry gets a colour unlike the greys, so its wrap to entry 16 can be followed.
    Entry(31, 10, 20, 30);
    RotatePalette(16, 31);
    EXPECT_EQ(Rgb(16), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Rgb(31), (std::vector<int>{30, 30, 30}));
    EXPECT_EQ(Rgb(17), (std::vector<int>{16, 16, 16}));
    // Fifteen more turns make sixteen, the length of the range, so the marked colour is back in
    // entry 31.
    for (int k = 1; k < 16; ++k)
        RotatePalette(16, 31);
    EXPECT_EQ(Rgb(31), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Rgb(15), (std::vector<int>{42, 42, 63})); // outside the range: untouched
}

TEST_F(PaletteTest, SnapshotAndScaledWrite) {
    uint8_t table[PaletteBytes];
    ReadPaletteSnapshot(table);
    WritePaletteScaled(63, table);
    EXPECT_EQ(Rgb(63), (std::vector<int>{63, 63, 63}));
    EXPECT_EQ(Rgb(20), (std::vector<int>{42, 21, 0}));
    // The table holds red, green, blue for each entry in turn, so these two bytes are the red and
    // green of entry 0. With factor 22 they become 63 * 22 / 63 = 22 and 2 * 22 / 63 = 0.
    table[0] = 63;
    table[1] = 2;
    WritePaletteScaled(22, table);
    EXPECT_EQ(Rgb(0)[0], 22);
    EXPECT_EQ(Rgb(0)[1], 0);
    table[0] = 63;
    table[1] = 42;
    WritePaletteScaled(64, table);
    EXPECT_EQ(Rgb(0)[0], 63); // full scale, not 64 wrapped to black
    EXPECT_EQ(Rgb(0)[1], 42);
}

TEST_F(PaletteTest, RetraceWaitEndsAtTheStartOfARetrace) {
    WaitVerticalRetrace();
    // Bit 3 of the VGA status port 0x3DA is set during the vertical retrace.
    EXPECT_NE(SimPortIn(0x3DA) & 0x08, 0);
    WaitVerticalRetrace();
    EXPECT_NE(SimPortIn(0x3DA) & 0x08, 0);
}

// Distinct values in every component of every entry, so that a swapped or
// skipped byte shows.
void FillDistinct() {
    // Red and blue repeat every 64 entries, but green then differs by 16, so entries 64 apart
    // still differ. The modulo keeps values within the DAC's six bits.
    for (int i = 0; i < 256; ++i)
        SimSetDacEntry(static_cast<uint8_t>(i), static_cast<uint8_t>(i % 64),
                       static_cast<uint8_t>((i / 4) % 64), static_cast<uint8_t>((i * 7 + 3) % 64));
}

// Lists the DAC in the byte order of a palette table, so that the two can be compared directly.
std::vector<int> WholeDac() {
    std::vector<int> dac;
    for (int i = 0; i < 256; ++i) {
        uint8_t r, g, b;
        SimDacEntry(static_cast<uint8_t>(i), r, g, b);
        dac.insert(dac.end(), {r, g, b});
    }
    return dac;
}

TEST_F(PaletteTest, SnapshotAndFullScaleWriteLeaveEveryEntryAsItWas) {
    FillDistinct();
    std::vector<int> before = WholeDac();
    uint8_t table[PaletteBytes];
    ReadPaletteSnapshot(table);
    EXPECT_EQ(std::vector<int>(table, table + PaletteBytes), before);
    // Blackening the DAC first means the old colours can come back only through the write.
    for (int i = 0; i < 256; ++i)
        Entry(static_cast<uint8_t>(i), 0, 0, 0);
    WritePaletteScaled(63, table);
    EXPECT_EQ(WholeDac(), before);
}

TEST_F(PaletteTest, SaveAndRestoreCoverEveryEntry) {
    FillDistinct();
    std::vector<int> before = WholeDac();
    SavePalette();
    // 64 steps, one more than the largest component needs.
    FadePalette(63); // black, and SavedPalette untouched
    EXPECT_EQ(WholeDac(), std::vector<int>(768, 0));
    RestorePalette();
    EXPECT_EQ(WholeDac(), before);
}

struct ScaleCase {
    uint8_t stored;
    uint16_t factor;
    int written;
};

TEST_F(PaletteTest, ScaledWriteTruncatesAndStaysAtFullScale) {
    const ScaleCase cases[] = {
        {63, 22, 22}, {2, 22, 0}, {63, 63, 63},
        {45, 43, 30}, {40, 0, 0}, {63, 64, 63}, // full scale, not 64 wrapped to black
        {50, 64, 50},                           // 3200 div 63 = 50
        {62, 64, 62},                           // 3968 div 63 = 62
    };
    for (const ScaleCase& c : cases) {
        uint8_t table[PaletteBytes] = {};
        // Byte 601; the zeros around it show a value written to the wrong component.
        table[3 * 200 + 1] = c.stored; // green of entry 200
        WritePaletteScaled(c.factor, table);
        EXPECT_EQ(Rgb(200), (std::vector<int>{0, c.written, 0}))
            << int(c.stored) << " x " << c.factor;
    }
}

TEST_F(PaletteTest, RotatingAGreyRampMovesEachGreyUpOne) {
    for (int i = 16; i <= 31; ++i) {
        // Greys 0, 4, up to 60, so after one turn entry 17 holds 0 and entry 31 holds 56.
        uint8_t grey = static_cast<uint8_t>(4 * (i - 16));
        Entry(static_cast<uint8_t>(i), grey, grey, grey);
    }
    RotatePalette(16, 31);
    EXPECT_EQ(Rgb(16), (std::vector<int>{60, 60, 60})); // entry 31's grey
    for (int i = 17; i <= 31; ++i) {
        int grey = 4 * (i - 17);
        EXPECT_EQ(Rgb(static_cast<uint8_t>(i)), (std::vector<int>{grey, grey, grey})) << i;
    }
}

} // namespace
