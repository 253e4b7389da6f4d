// The monitor's care while the environment waits: the screen saver's fades
// and power stages, dimming on demand, monitor off, and crazy mode.
#pragma once

#include <stdint.h>

// The monitor-care settings and the idle counter: the key loop clears the
// counter, the keys toggle the settings, the status panel shows them.
struct SaverState {
    bool screenSaverEnabled;
    bool crazyMode;
    uint8_t idleStage;
};

void SaverStateInit(); // the saver on, crazy mode off, stage 0
const SaverState& Saver();
void ToggleScreenSaver();
void SetIdleStage(uint8_t stage);
bool ScreenSaverEnabled();
bool CrazyMode();

// What the saver does when a stage falls due.
enum class SaverAction : uint8_t { Nothing, Fade, Suspend, Standby, Off };
SaverAction SaverActionFor(uint8_t stage);

void ScreenSaverStep();
void DimScreen();     // F8
void DimScreenMore(); // Shift+F8
void MonitorOff();    // Shift+F10
void ToggleCrazyMode();
void CrazyModeStep();
// Crazy mode's palette factor and LED mask for a sound level 0..128.
uint8_t CrazyPaletteFactor(int16_t level);
uint8_t CrazyLedMask(int16_t level);
