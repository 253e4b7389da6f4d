// A recording as line in and the microphone hear it at the output's rate:
// frame n of the output is the file's sound at that moment, band-limited
// between its frames (a file at the output's rate is heard as it is).
#pragma once

#include "host/files/wav_reader.h"
#include "host/sim/recording_reader.h"
#include "host/sim/sinc_resampler.h"

#include <cstdint>
#include <vector>

class ResampledRecording {
  public:
    // Output frames are asked for in order; a jump starts afresh.
    void Frame(const WavRecording& recording, uint64_t output, float& left, float& right);
    void Reset() { *this = ResampledRecording{}; }

  private:
    const float* Window(const WavRecording& recording, int64_t first);
    RecordingReader reader_;
    SincResampler sinc_;
    std::vector<float> frames_; // stereo, the file's frames from first_ on
    int64_t first_ = 0;
    size_t held_ = 0;
};
