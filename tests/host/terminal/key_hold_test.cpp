// Timed key holds at the keyboard controller's port 60h.
#include "host/sim/bus.h"
#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/terminal/key_hold.h"

#include <gtest/gtest.h>

namespace {

class KeyHoldTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
};

TEST_F(KeyHoldTest, MakeCodeWhileHeldThenBreakCode) {
    // The break code is the make code with bit 7 set: 0x29 becomes 0xA9.
    SimHoldKey(0x29, 500);
    EXPECT_EQ(SimPortIn(0x60), 0x29);
    SimAdvance(400);
    EXPECT_EQ(SimPortIn(0x60), 0x29);
    SimAdvance(100);
    EXPECT_EQ(SimPortIn(0x60), 0xA9);
    EXPECT_EQ(SimPort60(), 0xA9);
}

TEST_F(KeyHoldTest, RepeatStartsTheSpanAnew) {
    SimHoldKey(0x29, 500);
    SimAdvance(400);
    SimHoldKey(0x29, 500);
    SimAdvance(400);
    // 800 after the first press but 400 after the second: a span still counted from the first
    // would have ended at 500.
    EXPECT_EQ(SimPortIn(0x60), 0x29);
    SimAdvance(200);
    EXPECT_EQ(SimPortIn(0x60), 0xA9);
}

TEST_F(KeyHoldTest, AnotherKeyReplacesTheHeldOne) {
    SimHoldKey(0x29, 500);
    SimPressKey(0x01);
    SimAdvance(1000);
    EXPECT_EQ(SimPortIn(0x60), 0x01); // no late break code of the first key
    SimHoldKey(0x29, 500);
    // The scan code is the high byte, 0x1E. Typing ends with the release, so the port is left at
    // 0x9E.
    SimTypeKey(0x1E61);
    EXPECT_EQ(SimPortIn(0x60), 0x9E);
    SimAdvance(1000);
    EXPECT_EQ(SimPortIn(0x60), 0x9E);
}

} // namespace

namespace {

using TerminalKeyHoldTest = KeyHoldTest;

// The clock counts microseconds: the first press lasts 600 ms, so that the key stays down until
// repeats can begin.
TEST_F(TerminalKeyHoldTest, AFirstPressIsHeldThroughTheRepeatDelay) {
    TypeAndHoldKey(0x2960); // "`"
    EXPECT_EQ(SimKeysWaiting(), 1u);
    SimAdvance(599000);
    EXPECT_EQ(SimPortIn(0x60), 0x29);
    SimAdvance(1000);
    EXPECT_EQ(SimPortIn(0x60), 0xA9);
}

TEST_F(TerminalKeyHoldTest, RepeatsKeepTheKeyDownUntilTheyStop) {
    TypeAndHoldKey(0x2960);
    SimAdvance(500000);
    for (int i = 0; i < 20; ++i) { // a second of repeats, 50 ms apart
        TypeAndHoldKey(0x2960);
        SimAdvance(50000);
        EXPECT_EQ(SimPortIn(0x60), 0x29) << i;
    }
    // The last repeat was 50 ms ago; with these 49 ms and the final 1 ms the key goes up 100 ms
    // after it.
    SimAdvance(49000);
    EXPECT_EQ(SimPortIn(0x60), 0x29);
    SimAdvance(1000);
    EXPECT_EQ(SimPortIn(0x60), 0xA9);
}

TEST_F(TerminalKeyHoldTest, CodesWithoutAMakeCodeOfTheirOwnAreOnlyTyped) {
    TypeAndHoldKey(0x7800); // Alt+1: the BIOS's code, not the keyboard's
    EXPECT_EQ(SimPortIn(0x60), 0xF8);
    TypeAndHoldKey(0x0000); // the empty code after Ctrl+Break
    // Both codes reach the key buffer, even the one that is zero.
    EXPECT_EQ(SimKeysWaiting(), 2u);
}

} // namespace
