// Small hardware utilities of the text screens.
#pragma once

#include "console/console.h"

#include <stdint.h>

void SetBorderColor(uint8_t colour);
void ShowNormalCursor();
void HideCursor();
// The console window recorded at start-up (the whole screen); its bottom is
// screenRows.
void SaveScreenWindow();
void RestoreScreenWindow();
uint8_t ScreenRowsRecorded();
// level 0 on, 1 standby, 2 suspend, 3 off
void SetDisplayPowerState(uint8_t level);
void Beep(uint16_t duration, uint16_t frequency);
void SetKeyboardLeds(uint8_t mask); // bit 0 Scroll, 1 Num, 2 Caps Lock
uint8_t ReadShiftState();
