// A scripted run lets many minutes of program time pass while the screen
// saver polls, through every stage, in a bounded number of polls.
#include "host/launcher/key_script_player.h"
#include "host/sim/sim.h"
#include "mixer/app/tavlin.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(SimVesaPowerLog().back(), 0x0001);
    EXPECT_GE(SimNow(), 700000000u);
    std::vector<uint16_t> beeps;
    for (const Tone& t : SimTones())
        beeps.push_back(t.frequency);
    EXPECT_EQ(beeps, (std::vector<uint16_t>{200, 100, 50, 500}));
}

} // namespace
