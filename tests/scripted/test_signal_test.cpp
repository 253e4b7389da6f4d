/*
 * Each test builds its whole script first, and Run then plays it. A function key selects an input,
 * a counted number of key polls passes, and the checks look at levels, text cells or border while
 * the mixer is still up. The closing Esc lets the program end, so Run can answer 0.
 */
#include "console/key_codes.h"
#include "host/sim/clock.h"
#include "host/sim/vga.h"
#include "mixer/ui/level_monitor.h"
#include "tests/scripted/scripted_run.h"
#include "tests/scripted/tavlin_fixture.h"

namespace {

using namespace bios_key;

// With the machine's default inputs, line in (F4) swings up to clipping and
// falls quiet again: the meters, clip markers and border follow it.
TEST(TestSignal, LineInShowsPeaksClippingAndQuietOnTheMainScreen) {
    ScriptedRun script(NoCdMachine());
    script.Key(F4)
        .Idle(3300)
        .Then([] {
            // Idle counts polls, not time, so the clock is checked first: 3.1 to 3.9 simulated
            // seconds, in microseconds, place this look in the loud part of the swing.
            ASSERT_GT(SimNow(), 3100000u);
            ASSERT_LT(SimNow(), 3900000u);
            EXPECT_GT(LevelMonitor().levelLeft, 78);
            EXPECT_GT(LevelMonitor().levelRight, 78);
            EXPECT_TRUE(TextAt(3, 23, "\xDB\xDB"));
            EXPECT_TRUE(TextAt(77, 24, "\xDB\xDB"));
            EXPECT_EQ(SimBorderColor(), 36);
            EXPECT_TRUE(TextAt(2, 11, "\xDB\xDB"));
        })
        .Idle(6700)
        .Then([] {
            ASSERT_GT(SimNow(), 6300000u);
            ASSERT_LT(SimNow(), 7900000u);
            EXPECT_LT(LevelMonitor().levelLeft, 10);
            EXPECT_LT(LevelMonitor().levelRight, 10);
            EXPECT_TRUE(TextAt(3, 23, " \x11"));
            EXPECT_TRUE(TextAt(77, 24, "\x10 "));
            EXPECT_EQ(SimBorderColor(), 0);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(TestSignal, TheCdInputIsSilent) {
    ScriptedRun script(NoCdMachine());
    script.Key(F3)
        .Idle(3300)
        .Then([] {
            EXPECT_EQ(LevelMonitor().levelLeft, 0);
            EXPECT_EQ(LevelMonitor().levelRight, 0);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

} // namespace
