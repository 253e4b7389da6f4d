/*
 * Keeps the shared level holds and turns a short burst of direct samples into a highest and a
 * lowest value.
 */
#include "mixer/sound/adc_peaks.h"

#include "mixer/sound/dsp.h"

LevelHolds levelHolds;

namespace {

const uint8_t SamplesPerPass = 9;

} // namespace

void LevelHoldsInit() {
    levelHolds = {};
}

AdcPeaks ReadAdcPeaks() {
    // Opposite extremes, so the first sample sets both.
    AdcPeaks peaks = {0, 255};
    for (uint8_t i = 0; i < SamplesPerPass; ++i) {
        uint8_t sample = ReadAdcSample();
        if (sample > peaks.highest)
            peaks.highest = sample;
        if (sample < peaks.lowest)
            peaks.lowest = sample;
    }
    return peaks;
}
