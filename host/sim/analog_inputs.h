// Inside the simulated PC: what the line-in and microphone jacks carry, for
// the ADC and the card's mixer. Not for tests; they use sim.h.
#pragma once

#include "host/sim/sim.h"

// Line in (left, right) and the microphone (mono) at an output frame of
// the mixer, -1..1: the test signal, silence or the recording (the CD:
// the drive feeds the mixer itself). Not for live input.
void AnalogJackFrame(uint64_t frame, float& lineLeft, float& lineRight, float& mic);
// The host's recording device when the inputs carry it, else nullptr.
SimLiveInput* AnalogLiveInput();
