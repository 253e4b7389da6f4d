#include "mixer/sound/dsp.h"

#include "console/key_codes.h"
#include "console/pc_ports.h"
#include "console/platform.h"
#include "mixer/sound/card_ports.h"

namespace {

struct DspState {
    DspPorts dspPorts;
    bool useDsp;
};

DspState dsp;

const uint8_t DspReady = 0xAA;
const uint8_t DirectAdcCommand = 0x20;
const uint16_t ReadPollLimit = 10000;

bool ByteWaiting() {
    return (PortIn(dsp.dspPorts.readStatus) & 0x80) != 0;
}

} // namespace

void DspInit() {
    dsp = {};
    dsp.useDsp = true;
}

void SetUseDsp(bool on) {
    dsp.useDsp = on;
}

bool UseDsp() {
    return dsp.useDsp;
}

DspPorts DspPortsInUse() {
    return dsp.dspPorts;
}

bool DspReset(uint16_t basePort) {
    dsp.dspPorts = DspPorts{static_cast<uint16_t>(basePort + DspResetPort),
                            static_cast<uint16_t>(basePort + DspReadDataPort),
                            static_cast<uint16_t>(basePort + DspWritePort),
                            static_cast<uint16_t>(basePort + DspReadStatusPort)};
    PortOut(dsp.dspPorts.reset, 0x01);
    DelayMs(10);
    PortOut(dsp.dspPorts.reset, 0x00);
    DelayMs(10);
    if (!ByteWaiting())
        return false;
    return PortIn(dsp.dspPorts.readData) == DspReady;
}

void DspWrite(uint8_t value) {
    // Holding Esc is the way out of a DSP that never becomes ready. The
    // keyboard is looked at once in 256 busy polls: a working card's short
    // busy spells then cost no keyboard reads.
    uint8_t polls = 0;
    while ((PortIn(dsp.dspPorts.write) & 0x80) != 0)
        if (++polls == 0 && PortIn(KeyboardDataPort) == ScanEsc)
            break;
    PortOut(dsp.dspPorts.write, value);
}

uint8_t DspRead() {
    // A DSP answers every command within microseconds; one that has gone
    // away must not freeze the program, so the wait gives up after about
    // 10 ms of polls and takes whatever the data port holds.
    for (uint16_t polls = 0; polls < ReadPollLimit && !ByteWaiting(); ++polls) {
    }
    return PortIn(dsp.dspPorts.readData);
}

void DspWriteIfUsed(uint8_t value) {
    if (dsp.useDsp)
        DspWrite(value);
}

uint8_t DspReadIfUsed() {
    return dsp.useDsp ? DspRead() : AdcRestSample;
}

uint8_t ReadAdcSample() {
    // One sample a column is the oscilloscope's time base: the card is
    // asked once whether it is in use, then given the command and read.
    if (!dsp.useDsp)
        return AdcRestSample;
    DspWrite(DirectAdcCommand);
    return DspRead();
}
