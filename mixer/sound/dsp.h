// The card's DSP: reset for detection, and single direct ADC samples.
#pragma once

#include <stdint.h>

struct DspPorts {
    uint16_t reset;
    uint16_t readData;
    uint16_t write; // also the write-buffer status
    uint16_t readStatus;
};

void DspInit(); // in use, no ports until the first reset
// Off (/d): sampling then sees AdcRestSample and touches no port.
void SetUseDsp(bool on);
bool UseDsp();
// Takes the ports of the card at basePort, resets its DSP and answers
// whether it replied.
bool DspReset(uint16_t basePort);
DspPorts DspPortsInUse();
void DspWrite(uint8_t value);
uint8_t DspRead();
void DspWriteIfUsed(uint8_t value);
uint8_t DspReadIfUsed();
uint8_t ReadAdcSample();
