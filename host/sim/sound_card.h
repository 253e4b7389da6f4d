// The simulated sound card: its mixer chip's registers and the DSP.
#pragma once

#include <cstdint>

struct MachineConfig;

void SimSoundCardReset(const MachineConfig& config);
uint8_t SimMixerRegister(uint8_t index);
void SimSetMixerRegister(uint8_t index, uint8_t value);
const uint8_t* SimMixerRegisters(); // 256 bytes, for the state file
uint32_t SimMixerChanges();         // goes up with every change of them
void SimLoadMixerRegisters(const uint8_t registers[256]);
// Answers the DSP's ADC for command 20h; replaceable by the input models.
typedef uint8_t (*AdcSource)();
void SimSetAdcSource(AdcSource source);
// A DSP whose reset never answers, or whose write port stays busy.
void SimDspFaults(bool resetSilent, uint8_t resetAnswer, bool writeBusy);
