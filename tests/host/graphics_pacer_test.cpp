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

TEST_F(GraphicsPacerTest, PacerSendsChangesAtMostEvery30Milliseconds) {
    BiosSetVideoMode(0x13);
    GraphicsPacer pacer;
    TerminalGeometry size{80, 25};
    auto t0 = std::chrono::steady_clock::time_point{} + 1h;
    GraphicsPicture picture = CurrentGraphicsPicture();
    EXPECT_TRUE(pacer.Due(picture, size, t0));
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 100ms)); // nothing changed
    picture.pixels[5] = 1;
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 29ms)); // too soon
    EXPECT_TRUE(pacer.Due(picture, size, t0 + 30ms));
    picture.dac[0] = 9;
    EXPECT_FALSE(pacer.Due(picture, size, t0 + 59ms));
    EXPECT_TRUE(pacer.Due(picture, TerminalGeometry{100, 40}, t0 + 60ms)); // resized: at once
    picture.dac[0] = 10;
    EXPECT_FALSE(pacer.Due(picture, TerminalGeometry{100, 40}, t0 + 89ms));
}

// After a frame the next waits until the terminal has taken it at the
// budget for its size (a large terminal's capped), counted from when the
// frame was due, so a frame drawn a little late does not slow the ones
// after it; a resize is drawn at once.
TEST_F(GraphicsPacerTest, PacerKeepsToTheTerminalsThroughput) {
    BiosSetVideoMode(0x13);
    struct Case {
        TerminalGeometry size;
        size_t halfSecond; // bytes the terminal takes in half a second
    } cases[] = {
        {TerminalGeometry{100, 40}, 28000}, // 4000 cells: 56 KB a second
        {TerminalGeometry{200, 60}, 48000}, // 12000 cells: the 96 KB a second cap
    };
    for (const Case& c : cases) {
        GraphicsPacer pacer;
        auto t0 = std::chrono::steady_clock::time_point{} + 1h;
        GraphicsPicture picture = CurrentGraphicsPicture();
        ASSERT_TRUE(pacer.Due(picture, c.size, t0));
        pacer.Sent(c.halfSecond, c.size);
        picture.pixels[5] = 1;
        EXPECT_FALSE(pacer.Ready(c.size, t0 + 490ms)) << c.size.columns;
        EXPECT_FALSE(pacer.Due(picture, c.size, t0 + 490ms));
        EXPECT_TRUE(pacer.Due(picture, c.size, t0 + 510ms)) << c.size.columns; // 10 ms late
        pacer.Sent(c.halfSecond, c.size);
        picture.pixels[6] = 1;
        EXPECT_FALSE(pacer.Ready(c.size, t0 + 995ms));
        EXPECT_TRUE(pacer.Due(picture, c.size, t0 + 1001ms)) << c.size.columns;
        pacer.Sent(100, c.size); // a small frame: the 30 ms ceiling decides
        picture.pixels[7] = 1;
        EXPECT_FALSE(pacer.Due(picture, c.size, t0 + 1030ms));
        EXPECT_TRUE(pacer.Due(picture, c.size, t0 + 1031ms));
        pacer.Sent(1000000, c.size);
        EXPECT_TRUE(pacer.Ready(TerminalGeometry{120, 40}, t0 + 1032ms));
    }
}

} // namespace
