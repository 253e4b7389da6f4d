#include "host/terminal/graphics_pacer.h"

#include "console/platform.h"
#include "host/sim/machine.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class GraphicsPacerTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
};

TEST_F(GraphicsPacerTest, PacerSendsChangesAtMostEvery33Milliseconds) {
    BiosSetVideoMode(0x13);
    GraphicsPacer pacer;
    TerminalGeometry size{80, 25};
    auto t0 = std::chrono::steady_clock::time_point{} + 1h;
    GraphicsPicture picture = CurrentGraphicsPicture();
    EXPECT_TRUE(pacer.Due(picture, size, t0));
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 100ms)); // nothing changed
    picture.pixels[5] = 1;
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 110ms - 90ms)); // too soon
    EXPECT_TRUE(pacer.Due(picture, size, t0 + 40ms));
    picture.dac[0] = 9;
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 50ms));
    EXPECT_TRUE(pacer.Due(picture, TerminalGeometry{100, 40}, t0 + 51ms)); // resized: at once
    EXPECT_TRUE(pacer.Due(picture, TerminalGeometry{100, 40}, t0 + 90ms) == false);
}

// After a frame the next waits until the terminal has taken it at the
// budget for its size; a resize is drawn at once.
TEST_F(GraphicsPacerTest, PacerKeepsToTheTerminalsThroughput) {
    BiosSetVideoMode(0x13);
    GraphicsPacer pacer;
    TerminalGeometry size{100, 40}; // 4000 cells: 32 KB a second
    auto t0 = std::chrono::steady_clock::time_point{} + 1h;
    GraphicsPicture picture = CurrentGraphicsPicture();
    ASSERT_TRUE(pacer.Due(picture, size, t0));
    pacer.Sent(16000, size); // half a second's worth
    picture.pixels[5] = 1;
    EXPECT_FALSE(pacer.Ready(size, t0 + 400ms));
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 400ms));
    EXPECT_TRUE(pacer.Due(picture, size, t0 + 510ms));
    pacer.Sent(100, size); // a small frame: the 33 ms ceiling decides
    picture.pixels[6] = 1;
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 530ms));
    EXPECT_TRUE(pacer.Due(picture, size, t0 + 545ms));
    pacer.Sent(1000000, size);
    EXPECT_TRUE(pacer.Ready(TerminalGeometry{120, 40}, t0 + 546ms));
}

} // namespace
