// The mixer chip: six sources with left and right levels, the switch
// registers the environment edits, reset, the card's answer at the base
// port and the listing.
#pragma once

#include <stdint.h>

const uint8_t MixerDeviceCount = 6;

struct MixerDeviceInfo {
    const char* name; // 15 characters, blank-padded
    uint8_t mixerRegister;
    char optionLetter; // of the volume switch: /v, /l, ...
};

// Devices 1..6 at index 1..6 (index 0 unused).
extern const MixerDeviceInfo MixerDevice[MixerDeviceCount + 1];

struct VolumeLevels {
    uint8_t left;
    uint8_t right;
};

// The volume table: what was last read from the chip or is about to be
// written to it.
VolumeLevels DeviceLevels(uint8_t device);
void SetDeviceLevels(uint8_t device, VolumeLevels levels);

// The card's base port, 220h at start; Alt+1..Alt+9 give 210h..290h.
uint16_t BasePort();
void SetBasePort(uint16_t port);

// Resets the card's DSP at the base port and keeps the answer.
bool ProbeCard();
bool CardDetected(); // the last answer of ProbeCard

// The mixer registers beside the volumes.
const uint8_t ResetRegister = 0x00;
const uint8_t InputSettingRegister = 0x0C;
const uint8_t OutputSettingRegister = 0x0E;
const uint8_t Sb16OutputRegister = 0x3C;
const uint8_t Sb16InputRegister = 0x3D;

void MixerInit();
void ReadMixerVolumes(uint8_t device); // 0: all six
void WriteMixerVolume(uint8_t device);
uint8_t ReadMixerRegister(uint8_t mixerRegister);
// The two halves of a register read, for readers that select a register
// once and read its data port several times.
void SelectMixerRegister(uint8_t mixerRegister);
uint8_t ReadMixerData();
void WriteMixerRegister(uint8_t mixerRegister, uint8_t value);

// The edits of the switch registers, each a change of the byte read back.
enum class RegisterChange : uint8_t {
    AdcFirstMic, // bits 1-2 = 00
    AdcCd,       // bits 1-2 = 01
    AdcLineIn,   // bits 1-2 = 11
    Increment,
    Decrement,
    ToggleStereo, // bit 1
    ToggleFilter, // bit 5
};
uint8_t ChangedRegisterValue(uint8_t value, RegisterChange change);
void ModifyMixerRegister(uint8_t mixerRegister, RegisterChange change);
void ResetMixer();
void ListVolumes();
