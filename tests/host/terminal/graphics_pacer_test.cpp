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
// budget for its size (a large frame's bytes beyond the first 2 a cell
// slower, a large terminal's capped), counted from when the frame was due,
// so a frame drawn a little late does not slow the ones after it; a resize
// is drawn at once.
TEST_F(GraphicsPacerTest, PacerKeepsToTheTerminalsThroughput) {
    BiosSetVideoMode(0x13);
    using Ms = std::chrono::duration<double, std::milli>;
    struct Case {
        TerminalGeometry size;
        size_t bytes;
        Ms wait;
    } cases[] = {
        // 4000 cells: 60 KB a second for a small frame.
        {TerminalGeometry{100, 40}, 4200, Ms(70)},
        // A large one: its first 8000 bytes so, the rest at 24 KB a second.
        {TerminalGeometry{100, 40}, 21000, Ms(8000 / 60.0 + 13000 / 24.0)},
        // 12000 cells: the first 24000 bytes at the 96 KB a second cap, the
        // rest at 72.
        {TerminalGeometry{200, 60}, 48000, Ms(24000 / 96.0 + 24000 / 72.0)},
    };
    for (const Case& c : cases) {
        GraphicsPacer pacer;
        auto t0 = std::chrono::steady_clock::time_point{} + 1h;
        auto at = [t0](Ms ms) {
            return t0 + std::chrono::duration_cast<std::chrono::steady_clock::duration>(ms);
        };
        GraphicsPicture picture = CurrentGraphicsPicture();
        ASSERT_TRUE(pacer.Due(picture, c.size, t0));
        pacer.Sent(c.bytes, c.size);
        picture.pixels[5] = 1;
        EXPECT_FALSE(pacer.Ready(c.size, at(c.wait - Ms(5)))) << c.bytes;
        EXPECT_FALSE(pacer.Due(picture, c.size, at(c.wait - Ms(5))));
        EXPECT_TRUE(pacer.Due(picture, c.size, at(c.wait + Ms(10)))) << c.bytes; // 10 ms late
        pacer.Sent(c.bytes, c.size);
        picture.pixels[6] = 1;
        EXPECT_FALSE(pacer.Ready(c.size, at(2 * c.wait - Ms(5))));
        EXPECT_TRUE(pacer.Due(picture, c.size, at(2 * c.wait + Ms(1)))) << c.bytes;
        pacer.Sent(100, c.size); // a small frame: the 30 ms ceiling decides
        picture.pixels[7] = 1;
        EXPECT_FALSE(pacer.Due(picture, c.size, at(2 * c.wait + Ms(30))));
        EXPECT_TRUE(pacer.Due(picture, c.size, at(2 * c.wait + Ms(31.5))));
        pacer.Sent(1000000, c.size);
        EXPECT_TRUE(pacer.Ready(TerminalGeometry{120, 40}, at(2 * c.wait + Ms(32))));
    }
}

} // namespace
