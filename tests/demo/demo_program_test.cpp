// The demo from its start-up lines to its exit, on a fresh simulated PC.
#include "demo/demo.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Observed {
    std::string row1, row2;
    uint16_t vesaMode = 0;
    bool sceneDrawn = false;
    std::vector<uint8_t> paletteDuringSpiral;
};

std::vector<uint8_t> Dac() {
    std::vector<uint8_t> dac(768);
    for (int i = 0; i < 256; ++i)
        SimDacEntry(static_cast<uint8_t>(i), dac[3 * i], dac[3 * i + 1], dac[3 * i + 2]);
    return dac;
}

class DemoProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SimPowerOn(MachineConfig{});
        // Entries the text mode set leaves alone, so a restore shows.
        for (int i = 64; i < 256; ++i)
            SimSetDacEntry(static_cast<uint8_t>(i), static_cast<uint8_t>(i % 64), 7,
                           static_cast<uint8_t>(63 - i % 64));
        before = Dac();
    }
    void TearDown() override { SimSetKeyWaitHook(nullptr); }
    // Runs the demo; Esc goes down at the given empty key test of the spiral.
    int Run(unsigned escAt) {
        SimSetKeyWaitHook([this, escAt, calls = 0u](bool, unsigned) mutable {
            if (++calls > 100000)
                throw SimNoInput("the demo did not end");
            if (calls == 1) {
                seen.row1 = SimRowText(1);
                seen.row2 = SimRowText(2);
                seen.vesaMode = SimVesaMode();
                seen.sceneDrawn = SimGraphicsByte(51 * 640 + 160) != 0;
            }
            if (calls == 2)
                seen.paletteDuringSpiral = Dac();
            if (calls == escAt)
                SimPressKey(0x01);
        });
        return SimRun(DemoMain);
    }
    std::vector<uint8_t> before;
    Observed seen;
};

TEST_F(DemoProgramTest, RunsFromItsStartUpLinesToEsc) {
    EXPECT_EQ(Run(10), 0);
    EXPECT_EQ(seen.row1, std::string("The \xFEMova SVGA UNIT v 0.99b...") + std::string(50, ' '));
    EXPECT_EQ(seen.row2,
              std::string("The \xFEMova Palette UNIT v1.02 Ready...") + std::string(43, ' '));
    EXPECT_EQ(seen.vesaMode, 0x101);
    EXPECT_TRUE(seen.sceneDrawn);
    EXPECT_NE(seen.paletteDuringSpiral, before); // rotating
    // Back in text mode 3 with the palette as it was.
    EXPECT_EQ(SimVideoMode(), 3);
    EXPECT_EQ(SimVesaMode(), 0);
    EXPECT_EQ(Dac(), before);
    EXPECT_FALSE(SimScreenOff());
}

TEST_F(DemoProgramTest, TheSpiralIsDrawnOverTheScenes) {
    Run(3);
    // Frames 0 to 2 drew the stroke from (140, 222) in entries 58 to 60.
    EXPECT_EQ(SimGraphicsByte(222 * 640 + 140), 60);
    EXPECT_EQ(SimGraphicsByte(232 * 640 + 150), 60);
}

TEST_F(DemoProgramTest, KeysTypedBeforeTheSpiralDoNotEndIt) {
    SimTypeKey(0x011B); // Esc, already released
    SimTypeKey(0x2960); // "`", already released
    EXPECT_EQ(Run(4), 0);
    EXPECT_EQ(SimKeysWaiting(), 0u);
}

} // namespace
