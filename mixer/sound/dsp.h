// The card's DSP: reset for detection, and single direct ADC samples.
#pragma once

#include <stdint.h>

struct DspPorts {
    uint16_t reset;
    uint16_t readData;
    uint16_t write; // also the write-buffer status
    uint16_t readStatus;
};

struct DspState {
    DspPorts dspPorts;
    bool useDsp; // cleared by /d: sampling then sees AdcRestSample
};

extern DspState dsp;

void DspInit();
bool DspReset(uint16_t portGroup); // group n: ports 200h + 16n + ...
void DspWrite(uint8_t value);
uint8_t DspRead();
void DspWriteIfUsed(uint8_t value);
uint8_t DspReadIfUsed();
uint8_t ReadAdcSample();
