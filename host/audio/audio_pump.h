// Moves the simulated card's output to an AudioOutput as program time
// passes: each time the clock moves past the next block of frames.
#pragma once

#include "host/audio/audio_output.h"

#include <memory>
#include <string>

void AudioPumpStart(std::unique_ptr<AudioOutput> output);
// Renders up to the current program time and closes the output.
void AudioPumpFinish();
uint64_t AudioPumpUnderruns();
std::string AudioPumpStats();
