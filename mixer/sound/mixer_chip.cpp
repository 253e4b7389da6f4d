/*
 * Talks to the mixer chip through two ports: a register number goes to the address port, then its
 * value passes through the data port. A volume read fills mixerChip.VolumeTable and a volume write
 * sends what the table holds, so callers change the table first. MixerInit has to run before the
 * rest, since both port numbers are worked out from basePort at each access. Card detection asks
 * the DSP instead and leaves its answer in cardDetected.
 */
#include "mixer/sound/mixer_chip.h"

#include "console/console.h"
#include "console/platform.h"
#include "mixer/sound/card_ports.h"
#include "mixer/sound/dsp.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/text_window.h"

const MixerDeviceInfo MixerDevice[MixerDeviceCount + 1] = {
    {"", 0x00, 0, 0, 0},
    {"Master Volume  ", 0x22, 'A', 'Z', 'V'},
    {"Line In Volume ", 0x2E, 'S', 'X', 'L'},
    {"CD Audio Volume", 0x28, 'D', 'C', 'C'},
    {"FM Vol (Synth) ", 0x26, 'F', 'V', 'S'},
    {"Wave Vol (DSP) ", 0x04, 'G', 'B', 'W'},
    {"Mic Mixing     ", 0x0A, 'H', 'N', 'M'},
};

MixerChipState mixerChip;

namespace {

const uint16_t DefaultBasePort = 0x220;

uint16_t IndexPort() {
    return static_cast<uint16_t>(mixerChip.basePort + MixerAddressPort);
}
uint16_t DataPort() {
    return static_cast<uint16_t>(mixerChip.basePort + MixerDataPort);
}

// One register byte carries both channels, left in the high four bits and right in the low four:
// A7h gives left 10 and right 7.
void ReadOneDevice(uint8_t device) {
    PortOut(IndexPort(), MixerDevice[device].mixerRegister);
    mixerChip.VolumeTable[device].left = static_cast<uint8_t>(PortIn(DataPort()) >> 4);
    mixerChip.VolumeTable[device].right = static_cast<uint8_t>(PortIn(DataPort()) & 0x0F);
}

void ShowNoCardWarning() {
    if (!TextWindowInit(dialogWindow, 7, 15, 68, 3, White, Red, "Warning:"))
        return;
    ConsoleWrite("  SB Pro/16/32/64 compatible SoundCard not found at port ");
    ConsoleWriteNumber(mixerChip.basePort, 0);
    ConsoleWrite("...");
}

} // namespace

void MixerInit() {
    mixerChip = {};
    mixerChip.basePort = DefaultBasePort;
}

void ReadMixerVolumes(uint8_t device) {
    if (device == 0) {
        for (uint8_t d = 1; d <= MixerDeviceCount; ++d)
            ReadOneDevice(d);
    } else if (device <= MixerDeviceCount) {
        ReadOneDevice(device);
    }
}

// Both levels must be 0..15: left 10 and right 7 make 16 * 10 + 7 = 167 (A7h), while a right level
// of 16 would carry into the left one. Device 0 writes nothing here, unlike in the read.
void WriteMixerVolume(uint8_t device) {
    if (device < 1 || device > MixerDeviceCount)
        return;
    PortOut(IndexPort(), MixerDevice[device].mixerRegister);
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

// Works on the byte alone and touches no port. The mask F9h clears bits 1 and 2 and keeps the
// other six, so AdcCd turns 2Dh into 29h and then 2Bh. Increment and Decrement act on the whole
// byte and wrap between 255 and 0.
uint8_t ChangedRegisterValue(uint8_t value, RegisterChange change) {
    switch (change) {
    case RegisterChange::AdcFirstMic:
        return static_cast<uint8_t>(value & 0xF9);
    case RegisterChange::AdcCd:
        return static_cast<uint8_t>((value & 0xF9) | 0x02);
    case RegisterChange::AdcLineIn:
        return static_cast<uint8_t>((value & 0xF9) | 0x06);
    case RegisterChange::Increment:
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

// One selection serves both the read and the write back, so nothing may select another register in
// between.
void ModifyMixerRegister(uint8_t mixerRegister, RegisterChange change) {
    PortOut(IndexPort(), mixerRegister);
    uint8_t value = PortIn(DataPort());
    PortOut(DataPort(), ChangedRegisterValue(value, change));
}

void ResetMixer() {
    WriteMixerRegister(ResetRegister, 0x00);
}

void DetectCard() {
    // Turns the base port into the group number DspReset expects: 220h - 200h = 20h, shifted right
    // by 4, is group 2, and 200h + 16 * 2 is 220h again.
    if (DspReset(static_cast<uint16_t>((mixerChip.basePort - 0x200) >> 4))) {
        mixerChip.cardDetected = true;
        return;
    }
    ShowNoCardWarning();
    mixerChip.cardDetected = false;
    // The key stays in the buffer: it dismisses the warning and then acts.
    while (!KeyPressed()) {
    }
    TextWindowDone(dialogWindow);
}

void ListVolumes() {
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
