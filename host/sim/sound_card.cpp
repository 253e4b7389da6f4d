// A Sound Blaster Pro-compatible card at a settable base port.
//
//   base+4  mixer index (reads back the last index written)
//   base+5  mixer data: the selected register, every read the same value
//   base+6  DSP reset: 1 then 0 resets; the DSP then has AAh waiting
//   base+0Ah DSP read data (the last byte again when nothing is waiting)
//   base+0Ch DSP write: command/data in; a read gives bit 7 = busy
//   base+0Eh DSP read status: bit 7 = a byte is waiting
//
// The mixer is a plain register file of full bytes (real chips keep fewer
// bits per level; DOSBox's differences are listed with the scenarios).
// Writing register 00h restores every register to the SB16 mixer's
// documented defaults; at power-on the levels stand where a driver leaves
// them at boot (master, wave and FM full).
#include "host/sim/sound_card.h"

#include "host/sim/adc_input.h"
#include "host/sim/bus.h"
#include "host/sim/clock.h"
#include "host/sim/device_profile.h"
#include "host/sim/machine.h"

#include <array>
#include <deque>

namespace {

// The ports, each an offset from the base (the program names the same
// offsets on its side, in mixer/sound/card_ports.h).
const uint16_t MixerAddressPort = 0x04;
const uint16_t MixerDataPort = 0x05;
const uint16_t DspResetPort = 0x06;
const uint16_t DspReadDataPort = 0x0A;
const uint16_t DspWritePort = 0x0C; // a read: the write-buffer status
const uint16_t DspReadStatusPort = 0x0E;
const uint16_t LastCardPort = 0x0F; // the card answers base+4..base+0Fh
// The two status ports: bit 7 a flag, the other bits read as ones.
const uint8_t StatusFlag = 0x80;
const uint8_t StatusOtherBits = 0x7F;
// What the DSP answers its reset with.
const uint8_t DspReady = 0xAA;
const uint8_t DirectAdcCommand = 0x20;

uint8_t Status(bool flag) {
    return flag ? StatusFlag | StatusOtherBits : StatusOtherBits;
}

struct SoundCard {
    uint16_t base = 0x220;
    uint8_t index = 0;
    std::array<uint8_t, 256> registers{};
    bool resetLine = false;
    std::deque<uint8_t> output; // DSP bytes waiting to be read
    uint8_t lastRead = DspReady;
    AdcSource adc = nullptr;
    bool resetSilent = false;
    uint8_t resetAnswer = DspReady;
    bool writeBusy = false;
};

SoundCard card;
// Every change of the mixer's registers: a watcher (the sound output, at
// each move of the clock) compares this instead of the registers, and is
// woken for it at the next move.
uint32_t mixerChanges = 0;

void MixerChanged() {
    ++mixerChanges;
    SimClockWake();
}

const size_t DspQueueLimit = 64;

// The registers at power-on, where a driver leaves them at boot.
void MixerDefaults(uint8_t registers[256]) {
    for (int i = 0; i < 256; ++i)
        registers[i] = 0;
    // Master, wave and FM at full level; the rest silent.
    registers[0x22] = 0xFF;
    registers[0x04] = 0xFF;
    registers[0x26] = 0xFF;
}

// What writing mixer register 00h leaves: the SB16's documented defaults.
void MixerResetValues(uint8_t registers[256]) {
    // Creative's SB16 (CT1745) defaults: master, voice and MIDI at 12 of 15
    // (24 of 31 in the 5-bit registers), CD, line and mic at 0, every output
    // switch on, the input switches of both sides at their routing
    // defaults, tone controls at the middle.
    static const struct {
        uint8_t index;
        uint8_t value;
    } Defaults[] = {
        {0x04, 0xCC}, {0x22, 0xCC}, {0x26, 0xCC}, {0x30, 0xC0}, {0x31, 0xC0}, {0x32, 0xC0},
        {0x33, 0xC0}, {0x34, 0xC0}, {0x35, 0xC0}, {0x3C, 0x1F}, {0x3D, 0x15}, {0x3E, 0x0B},
        {0x44, 0x80}, {0x45, 0x80}, {0x46, 0x80}, {0x47, 0x80},
    };
    for (int i = 0; i < 256; ++i)
        registers[i] = 0;
    for (const auto& d : Defaults)
        registers[d.index] = d.value;
}

void DspCommand(uint8_t command) {
    // Sampling loops (the oscilloscope) run at the machine's pace, not the
    // host's, when the clock follows real time.
    if (command != DirectAdcCommand)
        return;
    SimPaceRealTime();
    if (card.output.size() < DspQueueLimit)
        card.output.push_back(SimProfile().adcAnswer >= 0
                                  ? static_cast<uint8_t>(SimProfile().adcAnswer)
                              : card.adc ? card.adc()
                                         : SimAdcRestSample);
}

void DspResetLine(uint8_t value) {
    bool line = (value & 1) != 0;
    if (card.resetLine && !line) {
        card.output.clear();
        if (!card.resetSilent)
            card.output.push_back(card.resetAnswer);
    }
    card.resetLine = line;
}

uint8_t CardRead(uint16_t port) {
    switch (port - card.base) {
    case MixerAddressPort:
        return card.index;
    case MixerDataPort:
        return card.index == 0 ? 0x00 : SimProfileMixerRead(card.index, card.registers[card.index]);
    case DspReadDataPort:
        if (!card.output.empty()) {
            card.lastRead = card.output.front();
            card.output.pop_front();
        }
        return card.lastRead;
    case DspWritePort:
        return Status(card.writeBusy);
    case DspReadStatusPort:
        return Status(!card.output.empty());
    default:
        return 0xFF;
    }
}

void CardWrite(uint16_t port, uint8_t value) {
    switch (port - card.base) {
    case MixerAddressPort:
        card.index = value;
        break;
    case MixerDataPort:
        if (card.index == 0x00) {
            if (!SimProfileMixerReset(card.registers.data()))
                MixerResetValues(card.registers.data());
        } else if (SimProfileMixerKeepsWrite(card.index)) {
            card.registers[card.index] = value;
        }
        MixerChanged();
        break;
    case DspResetPort:
        DspResetLine(value);
        break;
    case DspWritePort:
        DspCommand(value);
        break;
    default:
        break;
    }
}

} // namespace

void SimSoundCardReset(const MachineConfig& config) {
    card = SoundCard{};
    MixerChanged();
    card.base = config.cardPort;
    MixerDefaults(card.registers.data());
    // The SB16 powers on with every output switch on and its input
    // switches at their defaults, so its sources are heard at once.
    if (config.cardModel == SimCardModel::Sb16) {
        card.registers[0x3C] = 0x1F;
        card.registers[0x3D] = 0x15;
    }
    if (config.cardPresent)
        SimBusAttach(static_cast<uint16_t>(card.base + MixerAddressPort),
                     static_cast<uint16_t>(card.base + LastCardPort), CardRead, CardWrite);
}

uint8_t SimMixerRegister(uint8_t index) {
    return card.registers[index];
}

void SimSetMixerRegister(uint8_t index, uint8_t value) {
    card.registers[index] = value;
    MixerChanged();
}

uint32_t SimMixerChanges() {
    return mixerChanges;
}

const uint8_t* SimMixerRegisters() {
    return card.registers.data();
}

void SimLoadMixerRegisters(const uint8_t registers[256]) {
    for (int i = 0; i < 256; ++i)
        card.registers[i] = registers[i];
    MixerChanged();
}

void SimSetAdcSource(AdcSource source) {
    card.adc = source;
}

void SimDspFaults(bool resetSilent, uint8_t resetAnswer, bool writeBusy) {
    card.resetSilent = resetSilent;
    card.resetAnswer = resetAnswer;
    card.writeBusy = writeBusy;
}
