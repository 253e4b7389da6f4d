// The level monitor of the main screen: direct ADC samples shown as the
// two level columns, the two level meters, the clip markers and a border
// flash.
#pragma once

#include "mixer/sound/adc_peaks.h"

#include <stdint.h>

struct LevelMonitorState {
    // The levels of the last pass, 0..128: positive and negative half-waves.
    uint8_t levelLeft;
    uint8_t levelRight;
    AdcPeaks peaks; // this pass's samples
};

void LevelMonitorInit(); // the level holds too
const LevelMonitorState& LevelMonitor();
// One whole pass.
void UpdateLevelDisplay();
// The idle pass runs the two parts apart, with the CD position display
// between them: sampling to the right level column, then the lower meter
// and the right clip marker.
void LevelMonitorUpToRightColumn();
void LevelMonitorLowerMeter();
