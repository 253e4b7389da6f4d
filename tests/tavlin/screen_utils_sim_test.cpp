/*
 * Drives the keyboard, light, display power and border utilities on the simulated machine, then
 * reads the ports, registers and logs back to see what reached the hardware. The logs also keep
 * the order of the calls.
 */
#include "mixer/textwin/screen_utils.h"
#include "tests/tavlin/tavlin_fixture.h"

#include <vector>

namespace {

class ScreenUtilsOnSim : public TavlinTest {};

TEST_F(ScreenUtilsOnSim, KeyboardPortShowsMakeThenBreakCodes) {
    SimPressKey(0x01);
    EXPECT_EQ(SimPortIn(0x60), 0x01);
    SimReleaseKey(0x01);
    // A break code is the make code with bit 7 set, so 1Eh from a typed 'a' ends as 9Eh.
    EXPECT_EQ(SimPortIn(0x60), 0x81);
    SimTypeKey(0x1E61);
    EXPECT_EQ(SimPortIn(0x60), 0x9E);
}

TEST_F(ScreenUtilsOnSim, LedCommandsAreRecorded) {
    SetKeyboardLeds(5);
    SetKeyboardLeds(0);
    EXPECT_EQ(SimKeyboardLeds(), 0);
    EXPECT_EQ(SimLedLog(), (std::vector<uint8_t>{5, 0}));
    // The keyboard's acknowledge byte stays in the port after the last command.
    EXPECT_EQ(SimPortIn(0x60), 0xFA);
}

TEST_F(ScreenUtilsOnSim, DisplayPowerStatesAreRecorded) {
    for (uint8_t level : {2, 1, 3, 0})
        SetDisplayPowerState(level);
    EXPECT_EQ(SimVesaPowerLog(), (std::vector<uint16_t>{0x0201, 0x0101, 0x0401, 0x0001}));
    EXPECT_EQ(SimVesaPowerState(), 0x0001);
}

TEST_F(ScreenUtilsOnSim, BorderColourIsKept) {
    SetBorderColor(36);
    EXPECT_EQ(SimBorderColor(), 36);
    EXPECT_EQ(SimAttributeRegister(0x10), 0x0C); // the mode control register untouched
    SetBorderColor(0);
    EXPECT_EQ(SimBorderColor(), 0);
}

} // namespace
