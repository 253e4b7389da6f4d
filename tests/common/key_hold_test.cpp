// Timed key holds at the keyboard controller's port 60h.
#include "host/sim/sim.h"

#include <gtest/gtest.h>

namespace {

class KeyHoldTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
};

TEST_F(KeyHoldTest, MakeCodeWhileHeldThenBreakCode) {
    SimHoldKey(0x29, 500);
    EXPECT_EQ(SimPortIn(0x60), 0x29);
    SimAdvance(400);
    EXPECT_EQ(SimPortIn(0x60), 0x29);
    // 400 and 100 make up the full span of 500, so the key is released exactly here. The break
    // code is the make code with bit 7 set: 0x29 becomes 0xA9.
    SimAdvance(100);
    EXPECT_EQ(SimPortIn(0x60), 0xA9);
    EXPECT_EQ(SimPort60(), 0xA9);
}

TEST_F(KeyHoldTest, RepeatStartsTheSpanAnew) {
    SimHoldKey(0x29, 500);
    SimAdvance(400);
    SimHoldKey(0x29, 500);
    SimAdvance(400);
    // 800 after the first press but only 400 after the repeat, so the key still counts as held.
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
    // Scan code 0x1E with character 0x61; a typed key is released at once, leaving 0x9E at the
    // port.
    SimTypeKey(0x1E61);
    EXPECT_EQ(SimPortIn(0x60), 0x9E);
    SimAdvance(1000);
    EXPECT_EQ(SimPortIn(0x60), 0x9E);
}

} // namespace
