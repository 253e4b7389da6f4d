// The card's one mix (SimAudioMix) for an output that takes the sound in
// program time (a WAV file, the page): each block of sources at the levels
// the program wrote last, a change ramped as the device's callback ramps
// it, so the two outputs sound the same.
#pragma once

#include "host/sim/analog_mixer.h"

#include <vector>

class ProgramMix {
  public:
    void SetLevels(uint64_t levels) { levels_ = levels; }
    // Whether the next block ramps (a change under way, or new levels not
    // yet mixed): then the sources being faded out are heard too. Else
    // the sources the levels mute are silent and need not be read (a
    // muted CD reads no BIN).
    bool Ramping() const { return ramp_.started && (ramp_.left > 0 || ramp_.levels != levels_); }
    // 2 * frames samples (left, right), kept until the next call.
    const int16_t* Mix(const float* sources, size_t frames) {
        stereo_.resize(2 * frames);
        SimAudioMix(sources, frames, levels_, ramp_, stereo_.data());
        return stereo_.data();
    }

  private:
    uint64_t levels_ = 0;
    SimMixRamp ramp_;
    std::vector<int16_t> stereo_;
};
