// The picture the simulated monitor shows.
#include "console/platform.h"
#include "host/sim/bus.h"
#include "host/sim/display.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from a newly powered machine, so no video mode, bank or palette entry carries
// over from the test before.
class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
    // Rows follow each other without padding, three bytes a pixel: (639, 479) at width 640 starts
    // at byte (479 * 640 + 639) * 3 = 921597. The point must lie inside the picture, and a text
    // mode's picture is empty.
    static std::vector<int> Rgb(const SimPicture& picture, int x, int y) {
        const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

TEST_F(DisplayTest, TextModesHaveNoPicture) {
    SimPicture picture = SimDisplayedPicture();
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.height, 0);
    EXPECT_TRUE(picture.rgb.empty());
}

TEST_F(DisplayTest, SizesOfTheGraphicsModes) {
    struct Case {
        bool vesa;
        int width, height;
    };
    for (const Case& c : {Case{false, 320, 200}, Case{true, 640, 480}}) {
        if (c.vesa)
            VesaSetMode(0x101);
        else
            BiosSetVideoMode(0x13);
        SimPicture picture = SimDisplayedPicture();
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.rgb.size(), static_cast<size_t>(c.width * c.height * 3));
    }
}

TEST_F(DisplayTest, PixelsSeenThroughTheDacAndBlankedByTheSequencer) {
    VesaSetMode(0x101);
    // The pixel is byte 479 * 640 + 639 = 307199 of the frame. Four banks of 65536 bytes take up
    // 262144 of that, which leaves offset 45055 in the window.
    VesaSetBank(4);
    VideoPoke(45055, 200); // (639, 479)
    SimSetDacEntry(200, 63, 32, 1);
    EXPECT_EQ(Rgb(SimDisplayedPicture(), 639, 479), (std::vector<int>{255, 130, 4}));
    // Bit 5 of sequencer register 01h turns the screen off. The index stays selected, so the later
    // write of 00h needs only the data port.
    SimPortOut(0x3C4, 0x01);
    SimPortOut(0x3C5, 0x20);
    EXPECT_EQ(Rgb(SimDisplayedPicture(), 639, 479), (std::vector<int>{0, 0, 0}));
    SimSetDacEntry(200, 1, 2, 3); // palette changes while blank show after
    SimPortOut(0x3C5, 0x00);
    EXPECT_EQ(Rgb(SimDisplayedPicture(), 639, 479), (std::vector<int>{4, 8, 12}));
}

// The values fit a shift left by two with the top two bits repeated below: 32 gives 128 + 2 = 130.
// Plain multiplication by four would stop at 252 for full brightness.
TEST_F(DisplayTest, DacComponentsToEightBits) {
    EXPECT_EQ(SimDacTo8Bit(0), 0);
    EXPECT_EQ(SimDacTo8Bit(1), 4);
    EXPECT_EQ(SimDacTo8Bit(32), 130);
    EXPECT_EQ(SimDacTo8Bit(63), 255);
}

} // namespace
