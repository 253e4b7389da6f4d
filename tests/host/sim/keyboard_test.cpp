#include "host/sim/bus.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"

#include <gtest/gtest.h>

namespace {

// Port 60h holds the last byte the keyboard sent: the DSP's Esc escape
// reads the make code of a held key there.
TEST(KeyboardPort, ShowsMakeThenBreakCodes) {
    SimPowerOn(MachineConfig{});
    SimPressKey(0x01);
    EXPECT_EQ(SimPortIn(0x60), 0x01);
    SimReleaseKey(0x01);
    EXPECT_EQ(SimPortIn(0x60), 0x81);
    SimTypeKey(0x1E61);
    EXPECT_EQ(SimPortIn(0x60), 0x9E);
    SimPortOut(0x60, 0xED);
    EXPECT_EQ(SimPortIn(0x60), 0xFA); // the keyboard acknowledges commands
}

} // namespace
