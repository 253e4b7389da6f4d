// Start-up resets every module's record: what one run of the program left
// behind (another test, an earlier run of the same process) is gone, and
// each setting has its start value.
#include "console/key_codes.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "mixer/app/command_line.h"
#include "mixer/app/tavlin.h"
#include "mixer/cd/cd_player.h"
#include "mixer/cd/mscdex.h"
#include "mixer/graphics/oscilloscope.h"
#include "mixer/sound/adc_peaks.h"
#include "mixer/sound/dsp.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/text_window.h"
#include "mixer/ui/level_monitor.h"
#include "mixer/ui/main_loop.h"
#include "mixer/ui/screen_saver.h"
#include "tests/scripted/tavlin_fixture.h"

namespace {

// Everything a run can change, changed away from its start value through
// the operations a run uses. The command line has /d and /i.
void LeaveStateBehind() {
    // Needs a start whose command tail holds /d and /i. A failed assertion leaves this helper
    // only, not the test that called it, so ExpectStateLeftBehind checks the outcome afterwards.
    ASSERT_TRUE(ParseCommandLine());
    mscdex.cdromFound = true;
    mscdex.CdDriveTable[0] = 4;
    mscdex.currentCdDrive = 2;
    mscdex.cdDriveNumber = 7;
    mscdex.lastTrack = 12;
    mscdex.cdPosition.diskMinute = 30;
    cdPlayer.seekTime = 9;
    cdPlayer.abPointA = 100;
    cdPlayer.abPointB = 200;
    cdPlayer.abRepeatWindowShown = true;
    cdPlayer.cdInfoWindowShown = true;
    // /d has just turned the DSP off. It is on for the probe and the sampling, and goes off again
    // below so that start-up has something to turn back on.
    SetUseDsp(true);
    ASSERT_TRUE(ProbeCard());
    // A loud input, then the oscilloscope: threshold 8, grid and envelope off.
    SimSetAdcSource([]() -> uint8_t { return 255; });
    // The input of 255 leaves a level of 128 in the monitor, which is checked later.
    UpdateLevelDisplay();
    // The keys are typed ahead, and the oscilloscope takes them once it runs. Esc has to come
    // last, as it ends the screen.
    for (uint16_t key : {bios_key::Plus, bios_key::F7, bios_key::F8, bios_key::Esc})
        SimTypeKey(key);
    OscilloscopeScreen();
    SimSetAdcSource(nullptr);
    levelHolds.levelHoldPositive = 90;
    levelHolds.levelHoldNegative = -90;
    SetUseDsp(false);
    SetDeviceLevels(1, VolumeLevels{15, 15});
    // Has to follow the probe: the DSP ports found there stay those of base 220h, with read data
    // at 22Ah, while the base port itself now says 240h.
    SetBasePort(0x240);
    SetCurrentDevice(6);
    // Both calls flip the current setting, so this works only from the start values: saver on,
    // crazy mode off.
    ToggleScreenSaver();
    ToggleCrazyMode();
    SetIdleStage(15);
}

// Makes sure the changes took hold. Otherwise the test could pass because there was nothing to
// reset.
void ExpectStateLeftBehind() {
    EXPECT_TRUE(InteractiveRequested());
    EXPECT_EQ(OscilloscopeSettings().scopeThreshold, 8);
    EXPECT_FALSE(OscilloscopeSettings().scopeGrid);
    EXPECT_FALSE(OscilloscopeSettings().scopeEnvelope);
    EXPECT_EQ(LevelMonitor().levelLeft, 128);
    EXPECT_FALSE(UseDsp());
    EXPECT_EQ(DspPortsInUse().readData, 0x22A);
    EXPECT_TRUE(CardDetected());
    EXPECT_EQ(BasePort(), 0x240);
    EXPECT_EQ(CurrentDevice(), 6);
    EXPECT_FALSE(Saver().screenSaverEnabled);
    EXPECT_TRUE(Saver().crazyMode);
}

class ModuleInit : public TavlinTest {};

TEST_F(ModuleInit, StartUpGivesEverySettingItsStartValue) {
    MachineConfig config;
    config.commandTail = " /d /i";
    Start(config);
    // An open window is left-over state as well; the last check of the test wants its record back
    // to not open.
    ASSERT_TRUE(TextWindowInit(dialogWindow, 10, 5, 20, 3, White, Blue, "left open"));
    ASSERT_TRUE(TextWindowOpen(dialogWindow)) << "the dialog is open before the new start";
    LeaveStateBehind();
    ExpectStateLeftBehind();

    // This configuration has no switches, so a request for the environment or a DSP still turned
    // off could only come from the first start.
    Start(MachineConfig{});

    EXPECT_FALSE(InteractiveRequested());
    EXPECT_FALSE(mscdex.cdromFound);
    EXPECT_EQ(mscdex.CdDriveTable[0], 0);
    EXPECT_EQ(mscdex.currentCdDrive, 0);
    EXPECT_EQ(mscdex.cdDriveNumber, 0);
    EXPECT_EQ(mscdex.lastTrack, 0);
    EXPECT_EQ(mscdex.cdPosition.diskMinute, 0);
    // Clearing the records to zero would not be enough: the seek time starts at 5, the threshold
    // at 16, the base port at 220h and the device at 3.
    EXPECT_EQ(cdPlayer.seekTime, 5);
    EXPECT_EQ(cdPlayer.abPointA, 0);
    EXPECT_EQ(cdPlayer.abPointB, 0);
    EXPECT_FALSE(cdPlayer.abRepeatWindowShown);
    EXPECT_FALSE(cdPlayer.cdInfoWindowShown);
    EXPECT_EQ(OscilloscopeSettings().scopeThreshold, 16);
    EXPECT_TRUE(OscilloscopeSettings().scopeGrid);
    EXPECT_TRUE(OscilloscopeSettings().scopeEnvelope);
    EXPECT_EQ(levelHolds.levelHoldPositive, 0);
    EXPECT_EQ(levelHolds.levelHoldNegative, 0);
    EXPECT_TRUE(UseDsp());
    // The DSP ports are unset until a probe fills them in.
    EXPECT_EQ(DspPortsInUse().readData, 0);
    EXPECT_EQ(DeviceLevels(1).left, 0);
    EXPECT_EQ(DeviceLevels(1).right, 0);
    EXPECT_EQ(BasePort(), 0x220);
    EXPECT_FALSE(CardDetected());
    EXPECT_EQ(LevelMonitor().levelLeft, 0);
    EXPECT_EQ(LevelMonitor().levelRight, 0);
    EXPECT_EQ(CurrentDevice(), 3) << "CD Audio";
    EXPECT_TRUE(Saver().screenSaverEnabled);
    EXPECT_FALSE(Saver().crazyMode);
    EXPECT_EQ(Saver().idleStage, 0);
    EXPECT_FALSE(TextWindowOpen(dialogWindow));
}

} // namespace
