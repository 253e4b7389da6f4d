// The monitor's care while the environment waits: the screen saver's fades
// and power stages, dimming on demand, monitor off, and crazy mode.
#pragma once

#include <stdint.h>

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
