/*
 * Reads and sets the mixer chip through a pair of ports: a register number goes to the address
 * port, then that register's byte is read or written at the data port. The volume table in
 * mixerChip stands between the chip and the callers. ReadMixerVolumes fills it from the chip,
 * SetDeviceLevels changes the table alone, and WriteMixerVolume sends one entry out. Both port
 * numbers are worked out from basePort at each access, so MixerInit must run before the chip is
 * used.
 */
#include "mixer/sound/mixer_chip.h"

#include "console/console.h"
#include "console/platform.h"
#include "mixer/sound/card_ports.h"
#include "mixer/sound/dsp.h"

const MixerDeviceInfo MixerDevice[MixerDeviceCount + 1] = {
    {"", 0x00, 0},
    {"Master Volume  ", 0x22, 'V'},
    {"Line In Volume ", 0x2E, 'L'},
    {"CD Audio Volume", 0x28, 'C'},
    {"FM Vol (Synth) ", 0x26, 'S'},
    {"Wave Vol (DSP) ", 0x04, 'W'},
    {"Mic Mixing     ", 0x0A, 'M'},
};

namespace {

struct MixerChipState {
    VolumeLevels VolumeTable[MixerDeviceCount + 1];
    uint16_t basePort;
    bool cardDetected;
};

MixerChipState mixerChip;

const uint16_t DefaultBasePort = 0x220;

uint16_t IndexPort() {
    return static_cast<uint16_t>(mixerChip.basePort + MixerAddressPort);
}
uint16_t DataPort() {
    return static_cast<uint16_t>(mixerChip.basePort + MixerDataPort);
}

void ReadOneDevice(uint8_t device) {
    PortOut(IndexPort(), MixerDevice[device].mixerRegister);
    // One byte carries both levels, left in the high four bits and right in the low four: B4h
    // gives left 11 and right 4. The register stays selected, so the data port can be read twice.
    mixerChip.VolumeTable[device].left = static_cast<uint8_t>(PortIn(DataPort()) >> 4);
    mixerChip.VolumeTable[device].right = static_cast<uint8_t>(PortIn(DataPort()) & 0x0F);
}

} // namespace

void MixerInit() {
    mixerChip = {};
    mixerChip.basePort = DefaultBasePort;
}

VolumeLevels DeviceLevels(uint8_t device) {
    return device <= MixerDeviceCount ? mixerChip.VolumeTable[device] : VolumeLevels{};
}

void SetDeviceLevels(uint8_t device, VolumeLevels levels) {
    if (device <= MixerDeviceCount)
        mixerChip.VolumeTable[device] = levels;
}

uint16_t BasePort() {
    return mixerChip.basePort;
}

void SetBasePort(uint16_t port) {
    mixerChip.basePort = port;
}

bool ProbeCard() {
    // DspReset takes its ports from the base port given here, so after SetBasePort the mixer ports
    // move at once but the DSP's ports, and the kept answer, change only with the next probe.
    mixerChip.cardDetected = DspReset(mixerChip.basePort);
    return mixerChip.cardDetected;
}

bool CardDetected() {
    return mixerChip.cardDetected;
}

void ReadMixerVolumes(uint8_t device) {
    if (device == 0) {
        for (uint8_t d = 1; d <= MixerDeviceCount; ++d)
            ReadOneDevice(d);
    } else if (device <= MixerDeviceCount) {
        ReadOneDevice(device);
    }
}

void WriteMixerVolume(uint8_t device) {
    if (device < 1 || device > MixerDeviceCount)
        return;
    PortOut(IndexPort(), MixerDevice[device].mixerRegister);
    // The reverse of ReadOneDevice: left 11 and right 4 give 16 * 11 + 4 = 180, or B4h. Levels
    // must be 0 to 15, since a right level of 16 would carry into the left one.
    PortOut(DataPort(), static_cast<uint8_t>(16 * mixerChip.VolumeTable[device].left +
                                             mixerChip.VolumeTable[device].right));
}

uint8_t ReadMixerRegister(uint8_t mixerRegister) {
    SelectMixerRegister(mixerRegister);
    return ReadMixerData();
}

void SelectMixerRegister(uint8_t mixerRegister) {
    PortOut(IndexPort(), mixerRegister);
}

uint8_t ReadMixerData() {
    return PortIn(DataPort());
}

void WriteMixerRegister(uint8_t mixerRegister, uint8_t value) {
    PortOut(IndexPort(), mixerRegister);
    PortOut(DataPort(), value);
}

uint8_t ChangedRegisterValue(uint8_t value, RegisterChange change) {
    switch (change) {
    case RegisterChange::AdcFirstMic:
        // F9h clears bits 1 and 2 and keeps the other six. The next two cases clear them as well
        // before setting their own pattern: 2Dh with AdcLineIn becomes 29h, then 2Fh.
        return static_cast<uint8_t>(value & 0xF9);
    case RegisterChange::AdcCd:
        return static_cast<uint8_t>((value & 0xF9) | 0x02);
    case RegisterChange::AdcLineIn:
        return static_cast<uint8_t>((value & 0xF9) | 0x06);
    case RegisterChange::Increment:
        // The step covers the whole byte and wraps: FFh goes to 00h, and Decrement takes 00h to
        // FFh.
        return static_cast<uint8_t>(value + 1);
    case RegisterChange::Decrement:
        return static_cast<uint8_t>(value - 1);
    case RegisterChange::ToggleStereo:
        return static_cast<uint8_t>(value ^ 0x02);
    case RegisterChange::ToggleFilter:
        return static_cast<uint8_t>(value ^ 0x20);
    }
    return value;
}

void ModifyMixerRegister(uint8_t mixerRegister, RegisterChange change) {
    // One selection serves both the read and the write that follow, so the changed byte returns to
    // the register it came from.
    PortOut(IndexPort(), mixerRegister);
    uint8_t value = PortIn(DataPort());
    PortOut(DataPort(), ChangedRegisterValue(value, change));
}

void ResetMixer() {
    WriteMixerRegister(ResetRegister, 0x00);
}

void ListVolumes() {
    // Reading first makes the listing show the chip's levels; table entries set but not yet
    // written are overwritten.
    ReadMixerVolumes(0);
    ConsoleWrite(" Current volume setting:");
    ConsoleWriteLine();
    for (uint8_t d = 1; d <= MixerDeviceCount; ++d) {
        ConsoleWrite("  ");
        ConsoleWrite(MixerDevice[d].name);
        ConsoleWriteNumber(mixerChip.VolumeTable[d].left, 4);
        ConsoleWriteNumber(mixerChip.VolumeTable[d].right, 4);
        ConsoleWriteLine();
    }
}
