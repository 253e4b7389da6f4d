/*
 * Sets up the simulated VGA through its ports, BIOS calls and VESA power states, then captures
 * what a monitor would show and checks cells, colours, cursor and power. The blink phase is passed
 * into the capture instead of being read from a clock, so a test can choose either half of a
 * blink. Register and power settings carry over within a test, while SetUp powers the machine on
 * anew before the next one.
 */
#include "host/front_end/monitor_model.h"

#include "console/platform.h"
#include "host/sim/bus.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"
#include "tests/host/text_cell.h"

#include <gtest/gtest.h>

namespace {

const Rgb Black{0, 0, 0};

class MonitorModelTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }

    // Columns and rows count from 1 here but from 0 in MonitorText::At, so Poke(4, 3) is read back
    // as At(3, 2).
    static void Poke(int column, int row, uint8_t character, uint8_t attribute) {
        PokeTextCell(column, row, character, attribute);
    }
    // The attribute controller's mode control register, bit 3: blinking.
    static void SetBlinking(bool on) {
        SimPortIn(0x3DA); // the index/data flip-flop to index
        // Index 0x10, the mode control register, plus bit 5 (0x20), which keeps the palette
        // connected to the display; without that bit the screen would go blank. The next write to
        // the same port is then taken as data.
        SimPortOut(0x3C0, 0x30);
        SimPortOut(0x3C0, on ? 0x08 : 0x00);
    }
    static void SetScreenOff(bool off) {
        // Sequencer register 1, whose bit 5 (0x20) turns the screen off.
        SimPortOut(0x3C4, 0x01);
        SimPortOut(0x3C5, off ? 0x20 : 0x00);
    }
};

struct PowerCase {
    bool screenOff;
    // The high byte is the power state and the low byte 01 the request to set it: 0x0401 sets
    // state 04, off.
    uint16_t vesa;
    MonitorPower power;
    const char* note;
};

// A monitor power state wins over the VGA's screen-off bit: with both set, the last case is Off
// and not Blanked. Blanked is dark like the sleeping states but carries no note.
const PowerCase PowerCases[] = {
    {false, 0x0001, MonitorPower::On, ""},
    {true, 0x0001, MonitorPower::Blanked, ""},
    {false, 0x0101, MonitorPower::Standby, "monitor in standby"},
    {false, 0x0201, MonitorPower::Suspend, "monitor in suspend"},
    {false, 0x0401, MonitorPower::Off, "monitor off"},
    {true, 0x0401, MonitorPower::Off, "monitor off"},
};

TEST_F(MonitorModelTest, EveryPowerStateAndWhatTheScreenShows) {
    // Attribute 0x4F has a red background, so a black one at this cell can only mean a dark
    // screen.
    Poke(1, 1, 'x', 0x4F);
    for (const PowerCase& c : PowerCases) {
        SetScreenOff(c.screenOff);
        VesaSetPowerState(c.vesa);
        EXPECT_EQ(MonitorPowerOf(c.screenOff, c.vesa), c.power) << c.vesa;
        MonitorText text = CaptureMonitorText(BlinkPhase{});
        EXPECT_EQ(text.power, c.power) << c.vesa;
        bool dark = c.power != MonitorPower::On;
        EXPECT_EQ(text.At(0, 0).background == Black, dark) << c.vesa;
        EXPECT_EQ(text.cursorVisible, !dark) << c.vesa;
        EXPECT_EQ(text.border, Black);
        std::string middle;
        // Row 12 counted from 0 is the middle of 25 rows, where the note is looked for.
        for (int column = 0; column < MonitorText::Columns; ++column)
            middle.push_back(static_cast<char>(text.At(column, 12).character));
        std::string note = c.note;
        EXPECT_EQ(MonitorPowerNote(c.power), note);
        if (!note.empty())
            EXPECT_NE(middle.find(note), std::string::npos) << note;
        else
            EXPECT_EQ(middle.find("monitor"), std::string::npos) << c.vesa;
    }
}

// The cursor blinks about twice as fast as the characters: it first goes off at 133 ms, they at
// 267. The edges do not quite meet: at 266 ms the cursor is on again while the characters have yet
// to change.
struct BlinkCase {
    uint64_t ms;
    bool characters, cursor;
};

const BlinkCase BlinkCases[] = {
    {0, true, true},    {132, true, true},   {133, true, false}, {266, true, true},
    {267, false, true}, {400, false, false}, {533, false, true}, {534, true, true},
};

TEST_F(MonitorModelTest, BlinkPhasesFollowTheVgasFrames) {
    for (const BlinkCase& c : BlinkCases) {
        BlinkPhase phase = BlinkPhaseAt(c.ms);
        EXPECT_EQ(phase.characters, c.characters) << c.ms;
        EXPECT_EQ(phase.cursor, c.cursor) << c.ms;
    }
}

// Bit 7 blinks the character while blinking is on, and brightens the
// background while it is off.
TEST_F(MonitorModelTest, TheBlinkAttribute) {
    // 0x8F is bit 7, background 0 and foreground 15. With blinking off, bit 7 joins the background
    // and makes it colour 8, the dark grey (85, 85, 85).
    Poke(4, 3, 0xDB, 0x8F);
    SetBlinking(true);
    MonitorText shown = CaptureMonitorText(BlinkPhase{true, true});
    MonitorText hidden = CaptureMonitorText(BlinkPhase{false, true});
    EXPECT_EQ(shown.At(3, 2).foreground, (Rgb{255, 255, 255}));
    EXPECT_EQ(shown.At(3, 2).background, Black);
    EXPECT_EQ(hidden.At(3, 2).foreground, Black);
    EXPECT_EQ(hidden.At(0, 0), shown.At(0, 0)); // cells without bit 7 stay
    SetBlinking(false);
    // The characters' off phase is passed on purpose: it must hide nothing while blinking is off.
    MonitorText bright = CaptureMonitorText(BlinkPhase{false, true});
    EXPECT_EQ(bright.At(3, 2).foreground, (Rgb{255, 255, 255}));
    EXPECT_EQ(bright.At(3, 2).background, (Rgb{85, 85, 85}));
}

struct CursorCase {
    uint8_t rows, start, end;
    bool visible;
    int first, last;
};

// The BIOS's shapes are given in an 8-line cell; taller cells scale them.
const CursorCase CursorCases[] = {
    {25, 6, 7, true, 12, 15}, {25, 0, 7, true, 0, 15}, {25, 13, 14, true, 13, 14},
    {28, 6, 7, true, 10, 13}, {50, 6, 7, true, 6, 7},  {25, 0x20, 0, false, 0, 0},
    {25, 7, 6, false, 0, 0},
};

TEST_F(MonitorModelTest, TheCursorsLinesAndPhase) {
    for (const CursorCase& c : CursorCases) {
        BiosSetTextMode(c.rows);
        BiosSetCursorShape(c.start, c.end);
        MonitorText text = CaptureMonitorText(BlinkPhase{true, true});
        EXPECT_EQ(text.cellHeight, c.rows == 25 ? 16 : c.rows == 28 ? 14 : 8);
        EXPECT_EQ(text.cursorVisible, c.visible) << int(c.start) << " " << int(c.end);
        EXPECT_EQ(text.cursorShown, c.visible);
        if (c.visible) {
            EXPECT_EQ(text.cursorFirstLine, c.first) << int(c.rows) << " " << int(c.start);
            EXPECT_EQ(text.cursorLastLine, c.last) << int(c.rows) << " " << int(c.end);
        }
        // cursorVisible depends on the shape alone, cursorShown on the blink phase as well.
        MonitorText off = CaptureMonitorText(BlinkPhase{true, false});
        EXPECT_EQ(off.cursorVisible, c.visible);
        EXPECT_FALSE(off.cursorShown);
    }
}

TEST_F(MonitorModelTest, AGraphicPictureIsBlackWhileTheMonitorSleeps) {
    BiosSetVideoMode(0x13);
    SimSetDacEntry(1, 63, 0, 0);
    GraphicsPicture lit = CurrentGraphicsPicture();
    ASSERT_EQ(lit.width, 320);
    // The DAC holds three bytes an entry, so index 3 is the red of entry 1.
    EXPECT_EQ(lit.dac[3], 63);
    VesaSetPowerState(0x0401);
    GraphicsPicture dark = CurrentGraphicsPicture();
    EXPECT_EQ(dark.width, 320);
    EXPECT_EQ(dark.dac[3], 0);
    // The monitor is switched on again first, so that the black below comes from the screen-off
    // bit alone.
    VesaSetPowerState(0x0001);
    SetScreenOff(true);
    EXPECT_EQ(CurrentGraphicsPicture().dac[3], 0);
}

} // namespace
