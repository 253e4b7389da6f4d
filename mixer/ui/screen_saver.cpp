/*
 * The idle stage drives the saver: after each 30 seconds without a key a stage falls due, acts and
 * is counted on, first fading the palette, later switching the display's power state.
 * ScreenSaverStep does not test the enable flag, so that decision is its caller's. The key loop
 * clears the stage and restores the palette before a command runs, so dimming on demand starts
 * from a full palette and stage 0. Crazy mode is separate and drives the palette and the keyboard
 * LEDs from the level holds.
 */
#include "mixer/ui/screen_saver.h"

#include "console/console.h"
#include "mixer/sound/adc_peaks.h"
#include "mixer/textwin/screen_utils.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/text_window.h"
#include "mixer/ui/idle_clock.h"
#include "palette/palette_full.h"

namespace {

SaverState saverState;

const uint32_t StagePeriod = 3000; // hundredths: a stage falls due after 30.0 s
const uint8_t FirstPowerStage = 11;

enum : uint8_t { PowerOn = 0, Standby = 1, Suspend = 2, PowerOff = 3 };

struct StageRow {
    uint8_t stage;
    SaverAction action;
};

// The stages that act; every other stage only counts on.
const StageRow StageTable[] = {
    {10, SaverAction::Suspend},
    {14, SaverAction::Standby},
    {20, SaverAction::Off},
};

struct PowerStep {
    SaverAction action;
    uint16_t beepMs;
    uint16_t beepHz;
    uint8_t level;
};

void Act(SaverAction action) {
    static const PowerStep steps[] = {{SaverAction::Suspend, 100, 200, Suspend},
                                      {SaverAction::Standby, 150, 100, Standby},
                                      {SaverAction::Off, 200, 50, PowerOff}};
    switch (action) {
    case SaverAction::Fade:
        FadePalette(5);
        break;
    case SaverAction::Suspend:
    case SaverAction::Standby:
    case SaverAction::Off:
        for (const PowerStep& step : steps) {
            if (step.action == action) {
                Beep(step.beepMs, step.beepHz);
                SetDisplayPowerState(step.level);
            }
        }
        break;
    case SaverAction::Nothing:
        break;
    }
}

bool StageDue() {
    return IdleHundredthsNow() > StagePeriod;
}

uint8_t LockLeds() {
    // Bits 4 to 6 become bits 0 to 2: a shift state of 40h gives 4.
    return static_cast<uint8_t>((ReadShiftState() >> 4) & 7);
}

} // namespace

SaverAction SaverActionFor(uint8_t stage) {
    // Counted from stage 0 at one stage per 30 seconds, the ten fades fall between 30 s and 300 s,
    // and stage 10 suspends the display at about 330 s.
    if (stage <= 9)
        return SaverAction::Fade;
    for (const StageRow& row : StageTable)
        if (row.stage == stage)
            return row.action;
    return SaverAction::Nothing;
}

void SaverStateInit() {
    saverState = {};
    saverState.screenSaverEnabled = true;
}

const SaverState& Saver() {
    return saverState;
}

void ToggleScreenSaver() {
    saverState.screenSaverEnabled = !saverState.screenSaverEnabled;
}

void SetIdleStage(uint8_t stage) {
    saverState.idleStage = stage;
}

bool ScreenSaverEnabled() {
    return saverState.screenSaverEnabled;
}

bool CrazyMode() {
    return saverState.crazyMode;
}

void ScreenSaverStep() {
    do {
        if (StageDue()) {
            Act(SaverActionFor(saverState.idleStage));
            // The count stops at 255: a wrap to 0 would end the loop below with the display still
            // powered down.
            if (saverState.idleStage < 255)
                ++saverState.idleStage;
            SetIdleReference();
        }
        // From the first power stage on, nothing else runs until a key comes.
    } while (saverState.idleStage >= FirstPowerStage && !KeyPressed());
    // The waiting key is not read here; it is left for the key loop, which also clears the stage.
    if (saverState.idleStage > 10) {
        SetDisplayPowerState(PowerOn);
        Beep(99, 500);
    }
}

void DimScreen() {
    FadePalette(9);
    // Skipping two stages brings the power stages a minute closer, the screen being partly faded
    // already.
    saverState.idleStage = static_cast<uint8_t>(saverState.idleStage + 2);
}

void DimScreenMore() {
    FadePalette(20);
    saverState.idleStage = static_cast<uint8_t>(saverState.idleStage + 4);
}

void MonitorOff() {
    SetDisplayPowerState(PowerOff);
    TextWindowInit(dialogWindow, 3, 15, 75, 3, White, Red, "Message:");
    ConsoleWrite("If U C this: Your System Doesn't Support Power Management. Press A Key.");
    ConsoleWriteLine();
    // The whole key is taken: an arrow key's scan code left behind would
    // otherwise run as a letter command.
    if (ReadKey() == 0)
        ReadKey();
    TextWindowDone(dialogWindow);
    SetDisplayPowerState(PowerOn);
}

void ToggleCrazyMode() {
    // Crazy mode has been showing sound levels on the LEDs, so leaving it puts the lock keys' own
    // state back.
    if (saverState.crazyMode)
        SetKeyboardLeds(LockLeds());
    saverState.crazyMode = !saverState.crazyMode;
}

uint8_t CrazyPaletteFactor(int16_t level) {
    if (level < 0)
        level = 0;
    // Level 0 gives 22, and level 128 gives 42 + 22 = 64.
    return static_cast<uint8_t>(level / 3 + 22);
}

uint8_t CrazyLedMask(int16_t level) {
    if (level >= 70)
        return 7;
    if (level >= 41)
        return 6;
    if (level >= 20)
        return 2;
    return 0;
}

void CrazyModeStep() {
    // The louder half-wave counts. The negative hold is stored with its sign reversed, so -50
    // against a positive hold of 30 gives level 50.
    int16_t level = levelHolds.levelHoldPositive > -levelHolds.levelHoldNegative
                        ? levelHolds.levelHoldPositive
                        : static_cast<int16_t>(-levelHolds.levelHoldNegative);
    if (level < 0)
        level = 0;
    WritePaletteScaled(CrazyPaletteFactor(level), PaletteSnapshot);
    SetKeyboardLeds(CrazyLedMask(level));
    Delay(3);
}
