// The oscilloscope (F7): a dotted trace of the ADC input swept across a
// 255-column window, with a decaying peak envelope, a grid and a band of
// greys that flows through the palette while the signal is loud.
#pragma once

#include <stdint.h>

// Kept from one visit to the next for as long as the program runs.
struct ScopeSettings {
    uint8_t scopeThreshold; // 4, 8, 16, 32 or 64
    bool scopeGrid;
    bool scopeEnvelope;
};

void OscilloscopeInit(); // threshold 16, grid and envelope on
const ScopeSettings& OscilloscopeSettings();
void OscilloscopeScreen();
