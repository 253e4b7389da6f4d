// The small hardware utilities of the text screens and the Ctrl-Break guard.
#include "console/console.h"
#include "host/sim/bus.h"
#include "host/sim/interrupts.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/speaker.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "mixer/textwin/break_guard.h"
#include "mixer/textwin/screen_utils.h"

#include <gtest/gtest.h>

namespace {

class ScreenUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SimPowerOn(MachineConfig{});
        ConsoleInit();
    }
};

// The guard keeps the old break vector while its own stub is installed, and BreakGuardDone needs
// that saved value to put it back.
TEST_F(ScreenUtilsTest, CtrlBreakOnlyBeeps) {
    BreakGuard guard{0};
    BreakGuardInit(guard);
    EXPECT_EQ(guard.savedVector, SimBiosBreakVector);
    EXPECT_EQ(SimBreakVector(), SimBreakStubVector);
    SimCtrlBreak();
    ASSERT_EQ(SimTones().size(), 1u);
    EXPECT_EQ(SimTones()[0].frequency, 99);
    EXPECT_EQ(SimTones()[0].duration, 99000u);
    EXPECT_FALSE(SimSpeakerSounding());
    BreakGuardDone(guard);
    EXPECT_EQ(SimBreakVector(), SimBiosBreakVector);
    // With the BIOS vector back in place a second Ctrl-Break adds no tone, so the count stays at
    // one.
    SimCtrlBreak();
    EXPECT_EQ(SimTones().size(), 1u);
}

TEST_F(ScreenUtilsTest, BorderColourGoesToTheOverscanRegister) {
    SimPortOut(0x3C0, 0x05); // leave the flip-flop pointing at data
    // Port 0x3C0 takes an index and a value in turn, so the flip-flop must be reset before the
    // index is written. Otherwise the index would land as data in register 5, which the last check
    // would catch.
    SetBorderColor(36);
    EXPECT_EQ(SimBorderColor(), 36);
    SetBorderColor(0);
    EXPECT_EQ(SimBorderColor(), 0);
    EXPECT_EQ(SimAttributeRegister(5), 0x05); // the palette registers untouched
}

TEST_F(ScreenUtilsTest, KeyboardLedsTakeTheMaskAfterTheCommand) {
    SetKeyboardLeds(6);
    EXPECT_EQ(SimKeyboardLeds(), 6);
    SimSetShiftState(0x70);
    // Shift-state bits 4 to 6 move down to LED bits 0 to 2: 0x70 gives 7.
    SetKeyboardLeds(static_cast<uint8_t>((ReadShiftState() >> 4) & 7));
    EXPECT_EQ(SimLedLog(), (std::vector<uint8_t>{6, 7}));
}

TEST_F(ScreenUtilsTest, PowerStatesAndCursorShapes) {
    // The level is not simply copied into the high byte: level 3 becomes 4, one bit per state.
    const uint16_t expected[] = {0x0001, 0x0101, 0x0201, 0x0401};
    for (uint8_t level = 0; level < 4; ++level) {
        SetDisplayPowerState(level);
        EXPECT_EQ(SimVesaPowerState(), expected[level]);
    }
    HideCursor();
    uint8_t start, end;
    SimCursorShape(start, end);
    // Bit 5 of the start line switches the cursor off.
    EXPECT_EQ(start, 0x20);
    ShowNormalCursor();
    SimCursorShape(start, end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 8);
}

TEST_F(ScreenUtilsTest, RecordedWindowComesBackAfterNarrowing) {
    // Must come before the narrowing, since the restore brings back whatever window was recorded.
    SaveScreenWindow();
    SetConsoleWindow(6, 5, 77, 23);
    RestoreScreenWindow();
    ConsoleWindow w = GetConsoleWindow();
    EXPECT_EQ(w.left, 1);
    EXPECT_EQ(w.bottom, 25);
    EXPECT_EQ(ScreenRowsRecorded(), 25);
}

} // namespace
