// The ADC's peaks: the highest and lowest of a few direct samples, and the
// held, decaying peaks that the main screen, crazy mode and the dB meter
// share.
#pragma once

#include <stdint.h>

// Sample - AdcRestSample (7Fh) held by the level monitor and the dB meter. Every change is
// by a whole step, so whole numbers hold them exactly.
struct LevelHolds {
    int16_t levelHoldPositive;
    int16_t levelHoldNegative;
};

extern LevelHolds levelHolds;

void LevelHoldsInit(); // both holds 0

struct AdcPeaks {
    uint8_t highest;
    uint8_t lowest;
};

// Nine samples in a row, as both level displays take them a pass.
AdcPeaks ReadAdcPeaks();
