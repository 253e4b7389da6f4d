// Inside the simulated PC: what the line-in and microphone jacks carry, for
// the ADC and the card's mixer. Not for tests; they use sim.h.
#pragma once

#include "host/sim/sim.h"

// A jack's signal at a moment, mono, -1..1 (the CD jack: silent here, the
// drive feeds the mixer itself). Not for live input.
float AnalogJackSample(SimInputJack jack, uint64_t micros);
// The host's recording device when the inputs carry it, else nullptr.
SimLiveInput* AnalogLiveInput();
