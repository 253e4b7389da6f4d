// A scripted run lets many minutes of program time pass while the screen
// saver polls, through every stage, in a bounded number of polls.
#include "host/launcher/key_script_player.h"
#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/speaker.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "mixer/app/tavlin.h"
#include "mixer/ui/screen_saver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    int white = -1; // red of DAC entry 3Fh, the text screen's white
    unsigned stage = 0;
    std::vector<uint16_t> power;
    size_t tones = 0;
    uint64_t at = 0; // SimNow()
};

// Runs Tavlin in silence, no CD, through a key script; each shot records
// what the screen saver had done by then.
std::vector<Seen> RunScript(const std::string& script, uint8_t startMinute = 0,
                            uint8_t startSecond = 0) {
    MachineConfig config;
    config.startMinute = startMinute;
    config.startSecond = startSecond;
    config.mscdexPresent = false;
    config.input = SimInputKind::Silence;
    SimPowerOn(config);
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseKeyScript(script, steps, error)) << error;
    std::vector<Seen> shots;
    KeyScriptPlayer player(steps, [&] {
        Seen seen;
        uint8_t g, b, red;
        SimDacEntry(0x3F, red, g, b);
        seen.white = red;
        seen.stage = Saver().idleStage;
        seen.power = SimVesaPowerLog();
        seen.tones = SimTones().size();
        seen.at = SimNow();
        shots.push_back(seen);
    });
    SimSetKeyWaitHook([&](bool blocking, unsigned polls) { player.OnKeyWait(blocking, polls); });
    EXPECT_EQ(SimRun(TavlinMain), 0);
    SimSetKeyWaitHook(nullptr);
    return shots;
}

TEST(ScriptedSaver, ALongWaitGoesThroughEveryStage) {
    MachineConfig config;
    config.mscdexPresent = false;
    config.input = SimInputKind::Silence;
    SimPowerOn(config);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseKeyScript("wait:700000 shot a Esc", steps, error)) << error;
    std::vector<uint16_t> powerAtShot;
    KeyScriptPlayer player(steps, [&] { powerAtShot = SimVesaPowerLog(); });
    SimSetKeyWaitHook([&](bool blocking, unsigned polls) { player.OnKeyWait(blocking, polls); });
    EXPECT_EQ(SimRun(TavlinMain), 0);
    SimSetKeyWaitHook(nullptr);
    // Suspend, standby and off had come when the shot was taken; the key
    // after it switched the monitor on again.
    EXPECT_EQ(powerAtShot, (std::vector<uint16_t>{0x0201, 0x0101, 0x0401}));
    EXPECT_EQ(SimVesaPowerLog(), (std::vector<uint16_t>{0x0201, 0x0101, 0x0401, 0x0001}));
    EXPECT_GE(SimNow(), 700000000u);
    std::vector<uint16_t> beeps;
    for (const Tone& t : SimTones())
        beeps.push_back(t.frequency);
    EXPECT_EQ(beeps, (std::vector<uint16_t>{200, 100, 50, 500}));
}

// The saver's power stages (their beeps: suspend, standby, off) come at the
// same program time whether one long wait or many short ones pass. (The key
// after the waits does not: each short wait ends at the first poll past its
// end, so 700 of them end later than one.)
TEST(ScriptedSaver, ALongWaitTimesTheStagesAsManyShortWaits) {
    std::string shortWaits;
    for (int i = 0; i < 700; ++i)
        shortWaits += "wait:1000 ";
    std::vector<uint64_t> starts[2];
    const std::string scripts[2] = {"wait:700000 a Esc", shortWaits + "a Esc"};
    for (int run = 0; run < 2; ++run) {
        RunScript(scripts[run]);
        for (const Tone& t : SimTones())
            starts[run].push_back(t.start);
    }
    ASSERT_EQ(starts[0].size(), 4u);
    ASSERT_EQ(starts[1].size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        int64_t apart = static_cast<int64_t>(starts[0][i]) - static_cast<int64_t>(starts[1][i]);
        EXPECT_LE(apart < 0 ? -apart : apart, 1000) << "beep " << i;
    }
    // Suspend comes with the eleventh stage, each a little over 30 s.
    EXPECT_GT(starts[0][0], 330000000u);
    EXPECT_LT(starts[0][0], 332000000u);
}

// With the saver off nothing falls due however long the wait, and F8 or
// Shift+F8 keeps the screen dimmed all the while.
TEST(ScriptedSaver, SwitchedOffTheSaverLeavesTheDimmingAlone) {
    struct Case {
        const char* dimKey;
        int white;
        unsigned stage;
    } cases[] = {{"", 63, 0}, {"F8", 53, 2}, {"Shift+F8", 42, 4}};
    for (const Case& c : cases) {
        std::vector<Seen> shots =
            RunScript(std::string("F10 ") + c.dimKey + " wait:700000 shot Esc");
        ASSERT_EQ(shots.size(), 1u) << c.dimKey;
        EXPECT_GE(shots[0].at, 700000000u) << c.dimKey << ": the wait ran";
        EXPECT_EQ(shots[0].white, c.white) << c.dimKey;
        EXPECT_EQ(shots[0].stage, c.stage) << c.dimKey;
        EXPECT_TRUE(shots[0].power.empty()) << c.dimKey;
        EXPECT_EQ(shots[0].tones, 0u) << c.dimKey;
    }
}

// Crazy mode rewrites the whole palette from the start-up snapshot every
// pass, so the saver's fades do not show; its power stages come all the same.
TEST(ScriptedSaver, CrazyModeOverwritesTheFadesButNotThePowerStages) {
    std::vector<Seen> shots = RunScript("F9 wait:95000 shot wait:600000 shot a Esc");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].stage, 3u); // three fades by 95 s
    EXPECT_EQ(shots[0].white, 22); // 63 * 22 / 63: silence, not 63 - 3 * 6
    EXPECT_TRUE(shots[0].power.empty());
    EXPECT_EQ(shots[1].power, (std::vector<uint16_t>{0x0201, 0x0101, 0x0401}));
    EXPECT_EQ(shots[1].white, 22);
    EXPECT_EQ(SimVesaPowerLog(), (std::vector<uint16_t>{0x0201, 0x0101, 0x0401, 0x0001}));
}

// Only minutes, seconds and hundredths count: a wait across the hour from
// 12:59:45 gives the first fade 30 seconds on, at 13:00:15, as any other.
TEST(ScriptedSaver, TheFirstFadeComesOnTimeAcrossTheHour) {
    std::vector<Seen> shots = RunScript("wait:20000 shot wait:15000 shot Esc", 59, 45);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].stage, 0u);
    EXPECT_EQ(shots[0].white, 63);
    EXPECT_EQ(shots[1].stage, 1u);
    EXPECT_EQ(shots[1].white, 57);
}

} // namespace
