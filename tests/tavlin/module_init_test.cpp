// Start-up resets every module's record: what one run of the program left
// behind (another test, an earlier run of the same process) is gone, and
// each setting has its start value.
#include "host/sim/machine.h"
#include "mixer/app/command_line.h"
#include "mixer/app/tavlin.h"
#include "mixer/cd/mscdex.h"
#include "mixer/cd/player_state.h"
#include "mixer/graphics/oscilloscope.h"
#include "mixer/sound/adc_peaks.h"
#include "mixer/sound/dsp.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/text_window.h"
#include "mixer/ui/level_monitor.h"
#include "mixer/ui/main_loop.h"
#include "mixer/ui/saver_state.h"
#include "tests/tavlin/tavlin_fixture.h"

namespace {

// Everything a run can change, changed away from its start value.
void LeaveStateBehind() {
    commandLine.interactiveRequested = true;
    commandLine.parameterAccepted = true;
    mscdex.cdromFound = true;
    mscdex.CdDriveTable[0] = 4;
    mscdex.currentCdDrive = 2;
    mscdex.cdDriveNumber = 7;
    mscdex.lastTrack = 12;
    mscdex.cdPosition.diskMinute = 30;
    // Must differ from the start value 5, or the check after the new start would prove nothing.
    // The same goes for each value set here.
    cdPlayer.seekTime = 9;
    cdPlayer.abPointA = 100;
    cdPlayer.abPointB = 200;
    cdPlayer.abRepeatWindowShown = true;
    cdPlayer.cdInfoWindowShown = true;
    scope.scopeThreshold = 64;
    scope.scopeGrid = false;
    scope.scopeEnvelope = false;
    levelHolds.levelHoldPositive = 90;
    levelHolds.levelHoldNegative = -90;
    // Flags that start as true are set to false here, and the others to true.
    dsp.useDsp = false;
    dsp.dspPorts.readData = 0x22A;
    mixerChip.VolumeTable[1] = VolumeLevels{15, 15};
    mixerChip.basePort = 0x240;
    mixerChip.cardDetected = true;
    levelMonitor.levelLeft = 128;
    levelMonitor.levelRight = 128;
    mainLoop.currentDevice = 6;
    saverState.screenSaverEnabled = false;
    saverState.crazyMode = true;
    saverState.idleStage = 15;
}

class ModuleInit : public TavlinTest {};

TEST_F(ModuleInit, StartUpGivesEverySettingItsStartValue) {
    // The window is opened first because the new start also has to forget an open window, not just
    // plain settings.
    ASSERT_TRUE(TextWindowInit(dialogWindow, 10, 5, 20, 3, White, Blue, "left open"));
    // Without an open dialog at this point the last check of the test would pass whatever the
    // start did, hence the ASSERT.
    ASSERT_TRUE(TextWindowOpen(dialogWindow)) << "the dialog is open before the new start";
    LeaveStateBehind();

    // The second start in the same process. No record is cleared by hand in between, so the values
    // checked below come from the start alone.
    Start(MachineConfig{});

    EXPECT_FALSE(commandLine.interactiveRequested);
    EXPECT_FALSE(commandLine.parameterAccepted);
    // The flags and ports that a search for hardware would fill in are expected empty, so a Start
    // that also filled them in would fail here.
    EXPECT_FALSE(mscdex.cdromFound);
    EXPECT_EQ(mscdex.CdDriveTable[0], 0);
    EXPECT_EQ(mscdex.currentCdDrive, 0);
    EXPECT_EQ(mscdex.cdDriveNumber, 0);
    EXPECT_EQ(mscdex.lastTrack, 0);
    EXPECT_EQ(mscdex.cdPosition.diskMinute, 0);
    // Clearing the records to zero would not be enough: the seek time, scope threshold, base port,
    // current device and four flags start at other values.
    EXPECT_EQ(cdPlayer.seekTime, 5);
    EXPECT_EQ(cdPlayer.abPointA, 0);
    EXPECT_EQ(cdPlayer.abPointB, 0);
    EXPECT_FALSE(cdPlayer.abRepeatWindowShown);
    EXPECT_FALSE(cdPlayer.cdInfoWindowShown);
    EXPECT_EQ(scope.scopeThreshold, 16);
    EXPECT_TRUE(scope.scopeGrid);
    EXPECT_TRUE(scope.scopeEnvelope);
    EXPECT_EQ(levelHolds.levelHoldPositive, 0);
    EXPECT_EQ(levelHolds.levelHoldNegative, 0);
    EXPECT_TRUE(dsp.useDsp);
    EXPECT_EQ(dsp.dspPorts.readData, 0);
    // Both channels were 15, so a reset that clears one side is caught.
    EXPECT_EQ(mixerChip.VolumeTable[1].left, 0);
    EXPECT_EQ(mixerChip.VolumeTable[1].right, 0);
    EXPECT_EQ(mixerChip.basePort, 0x220);
    EXPECT_FALSE(mixerChip.cardDetected);
    EXPECT_EQ(levelMonitor.levelLeft, 0);
    EXPECT_EQ(levelMonitor.levelRight, 0);
    EXPECT_EQ(mainLoop.currentDevice, 3) << "CD Audio";
    EXPECT_TRUE(saverState.screenSaverEnabled);
    EXPECT_FALSE(saverState.crazyMode);
    EXPECT_EQ(saverState.idleStage, 0);
    // Pairs with the ASSERT before the new start: the same window record was open and must now
    // count as closed.
    EXPECT_FALSE(TextWindowOpen(dialogWindow));
}

} // namespace
