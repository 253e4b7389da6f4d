// The analogue inputs behind the card's ADC and mixer: the microphone, the
// CD and line in, carrying a test signal, silence, a recording or the
// host's recording device.
#pragma once

#include <cstddef>
#include <cstdint>

struct MachineConfig;

// Sound the host records (a capture device), read as it comes: frames in
// -1..1, left and right, at the output's rate and pace; silence where
// none has come.
struct SimLiveInput {
    virtual ~SimLiveInput() = default;
    virtual void Read(float* stereo, size_t frames) = 0; // the next frames, in order
};

// The source the ADC converts follows mixer register 0Ch bits 1-2: 00 and
// 10 a microphone, 01 the CD, 11 line in. Installed as the card's
// AdcSource at power-on.
void SimInputReset(const MachineConfig& config);
// What the ADC converts with no signal: 7Fh, and each sample's distance
// from it is the signal (the card's DSP answers it with no input at all).
const uint8_t SimAdcRestSample = 0x7F;
uint8_t SimInputSample(); // the selected input at the current virtual time
enum class SimInputJack { Microphone, Cd, LineIn };
// The built-in test signal of a jack at a moment: rises, full-scale peaks
// and quiet passages, repeating every SimTestSignalPeriod microseconds.
uint8_t SimTestSignal(SimInputJack jack, uint64_t micros);
const uint64_t SimTestSignalPeriod = 10000000;

// --- For the card's analogue mixer -----------------------------------------------
// Line in (left, right) and the microphone (mono) at an output frame of
// the mixer, -1..1: the test signal, silence or the recording (the CD:
// the drive feeds the mixer itself). Not for live input.
void AnalogJackFrame(uint64_t frame, float& lineLeft, float& lineRight, float& mic);
// The host's recording device at output frames [first, first + count),
// stereo, when the inputs carry it (else false): the ADC hears the same
// stream at the frame of the moment.
bool AnalogLiveFrames(uint64_t first, size_t count, float* stereo);
