// The card's ports, each an offset from its base port (220h, 240h, ...),
// and the one sample value the program takes for silence.
#pragma once

#include <stdint.h>

const uint8_t MixerAddressPort = 0x04;
const uint8_t MixerDataPort = 0x05;
const uint8_t DspResetPort = 0x06;
const uint8_t DspReadDataPort = 0x0A;
const uint8_t DspWritePort = 0x0C; // also the write-buffer status
const uint8_t DspReadStatusPort = 0x0E;

// What the ADC reads with no signal (and what sampling without the DSP
// sees): the level displays measure from it.
const uint8_t AdcRestSample = 0x7F;
