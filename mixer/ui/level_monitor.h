// The level monitor of the main screen: direct ADC samples shown as the
// two level columns, the two level meters, the clip markers and a border
// flash.
#pragma once

#include <stdint.h>

// Held, decaying peaks of sample - 127. Every change is by a whole step, so
// whole numbers hold them exactly. Shared with the dB meter screen and
// crazy mode.
extern int16_t levelHoldPositive;
extern int16_t levelHoldNegative;
// The levels of the last pass, 0..128: positive and negative half-waves.
extern uint8_t levelLeft;
extern uint8_t levelRight;

void LevelMonitorInit();
// One whole pass.
void UpdateLevelDisplay();
// The idle pass runs the two parts apart, with the CD position display
// between them: sampling to the right level column, then the lower meter
// and the right clip marker.
void LevelMonitorUpToRightColumn();
void LevelMonitorLowerMeter();
