// The monitor-care keys in the running environment.
#include "console/key_codes.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "mixer/ui/level_monitor.h"
#include "mixer/ui/screen_saver.h"
#include "tests/scripted/scripted_run.h"
#include "tests/scripted/tavlin_fixture.h"

namespace {

using namespace bios_key;

// Plays key scripts against the mixer program and reads what the monitor-care keys did to the
// simulated hardware: palette brightness, keyboard LEDs and VESA power state. The chained calls
// only record steps; Run plays them, and each Then check happens when the program next waits for a
// key. Run throws if the script and the program do not end together, so its answer of 0 also means
// that the checks were reached. DacRed serves as the brightness gauge, with 63 as full scale.
int DacRed(uint8_t index) {
    uint8_t r, g, b;
    SimDacEntry(index, r, g, b);
    return r;
}

TEST(SaverKeys, DimmingLastsUntilTheNextKey) {
    ScriptedRun script(NoCdMachine());
    script.Key(F8)
        .Then([] {
            EXPECT_EQ(DacRed(0x3F), 63 - 10);
            EXPECT_EQ(Saver().idleStage, 2);
        })
        .Key(ShiftF8)
        .Then([] {
            // 42, measured from full brightness: the 10 that F8 took off is not added to the 21.
            EXPECT_EQ(DacRed(0x3F), 63 - 21);
            EXPECT_EQ(Saver().idleStage, 4);
        })
        .Key(Char('7'))
        .Then([] {
            EXPECT_EQ(DacRed(0x3F), 63);
            EXPECT_EQ(Saver().idleStage, 0);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(SaverKeys, F10SwitchesTheSaverAndShiftF10TurnsTheMonitorOff) {
    ScriptedRun script(NoCdMachine());
    // The first press switches off, so the saver starts out enabled.
    script.Key(F10)
        .Then([] { EXPECT_FALSE(Saver().screenSaverEnabled); })
        .Key(F10)
        .Then([] { EXPECT_TRUE(Saver().screenSaverEnabled); })
        .Key(ShiftF10)
        .Then([] {
            EXPECT_TRUE(
                TextAt(5, 16, "If U C this: Your System Doesn't Support Power Management."));
            // The high byte is the state asked for: 04 is off, and the 00 below is on again.
            EXPECT_EQ(SimVesaPowerState(), 0x0401);
        })
        .Key(Char('x'))
        .Then([] {
            EXPECT_EQ(SimVesaPowerState(), 0x0001);
            EXPECT_FALSE(TextAt(5, 16, "If U C"));
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(SaverKeys, AnExtendedKeyClosingTheMonitorMessageIsTakenWhole) {
    ScriptedRun script(NoCdMachine());
    uint8_t micBefore = 0;
    // Read inside a step, since nothing has run while the chain is being built. The variable is
    // captured by reference and the later check compares with it.
    script.Then([&] { micBefore = SimMixerRegister(0x0A); })
        .Key(ShiftF10)
        .Key(Up) // closes the message; its scan code 48h must not act as 'H'
        .Then([&] {
            EXPECT_EQ(SimMixerRegister(0x0A), micBefore);
            EXPECT_EQ(SimVesaPowerState(), 0x0001);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(SaverKeys, CrazyModeFollowsTheLevelAndGivesTheLedsBack) {
    MachineConfig config = NoCdMachine();
    ScriptedRun script(config);
    script
        .Prepare([] {
            // Num Lock alone is LED value 2, the value expected once crazy mode lets go of the
            // LEDs.
            SimSetShiftState(0x20); // Num Lock
            SimSetAdcSource([]() -> uint8_t { return 255; });
        })
        .Key(F9)
        .Idle(20)
        .Then([] {
            EXPECT_TRUE(Saver().crazyMode);
            // The distance of the constant sample 255 from the silent level 127.
            EXPECT_EQ(levelHolds.levelHoldPositive, 128);
            // Factor 64 on the snapshot: white stays at full scale.
            EXPECT_EQ(DacRed(0x3F), 63);
            // Integer arithmetic: 42 * 64 / 63 is 2688 / 63, which gives 42. White would come to
            // 64 and is held at 63.
            EXPECT_EQ(DacRed(0x14), 42 * 64 / 63);
            EXPECT_EQ(SimKeyboardLeds(), 7);
        })
        .Key(F9)
        .Then([] {
            EXPECT_FALSE(Saver().crazyMode);
            EXPECT_EQ(SimKeyboardLeds(), 2);
            EXPECT_EQ(DacRed(0x3F), 63);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(SaverKeys, CrazyModeInSilenceIsDimAndDark) {
    ScriptedRun script(NoCdMachine());
    script.Prepare([] { SimSetAdcSource([]() -> uint8_t { return 127; }); })
        .Key(F9)
        .Idle(20)
        .Then([] {
            // A sample of 127 is silence, so the factor falls to 22 of 63, about a third.
            EXPECT_EQ(DacRed(0x3F), 63 * 22 / 63);
            EXPECT_EQ(SimKeyboardLeds(), 0);
        })
        .Key(Esc);
    // Esc with crazy mode on: the LEDs go back to the lock states.
    EXPECT_EQ(script.Run(), 0);
    // back() on an empty log is undefined, so the test must stop here. The log is read after Run
    // because the LEDs are restored while the program ends, after the last check.
    ASSERT_FALSE(SimLedLog().empty());
    EXPECT_EQ(SimLedLog().back(), 2);
}

// Without a card, or with sampling off, nothing raises the level: crazy
// mode stays at a third of the brightness with the LEDs dark, however loud
// the input.
TEST(SaverKeys, CrazyModeWithoutSamplesIsDimAndDark) {
    struct Case {
        const char* name;
        bool card;
        const char* tail;
    } cases[] = {{"no card", false, ""}, {"/d", true, " /d"}};
    for (const Case& c : cases) {
        MachineConfig config = NoCdMachine();
        config.cardPresent = c.card;
        config.commandTail = c.tail;
        ScriptedRun script(config);
        // The same full-scale input that lights the three LEDs when samples arrive, so dark LEDs
        // here mean that none did.
        script.Prepare([] { SimSetAdcSource([]() -> uint8_t { return 255; }); })
            .Key(F9)
            .Idle(20)
            .Then([&] {
                // Rules out that the screen is dim merely because F9 did nothing.
                EXPECT_TRUE(Saver().crazyMode) << c.name;
                EXPECT_EQ(DacRed(0x3F), 22) << c.name;
                // 42 * 22 / 63 is 924 / 63, cut to 14.
                EXPECT_EQ(DacRed(0x14), 42 * 22 / 63) << c.name;
                EXPECT_EQ(SimKeyboardLeds(), 0) << c.name;
            })
            .Key(Esc);
        EXPECT_EQ(script.Run(), 0) << c.name;
    }
}

} // namespace
