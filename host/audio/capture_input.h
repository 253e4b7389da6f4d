// --input=capture[:DEVICE]: the host's recording device as the card's line
// in and microphone, through the sound server's own recording stream or
// SDL.
#pragma once

#include "host/sim/adc_input.h"

#include <memory>
#include <string>

// DEVICE is a name as the sound system lists it; empty: the default
// device; "monitor": what the computer plays (the monitor of the default
// output, on PulseAudio and PipeWire). nullptr with the reason when there
// is none.
std::shared_ptr<SimLiveInput> OpenCaptureInput(const std::string& device, std::string& error);
