// The host's recording device as a stream in program time: frame n of it
// is what line in carries at output frame n, the same for the mixer and
// the ADC, whichever asks first. A device's frames are taken in order as
// program time reaches them; the last HistoryFrames stay to be read again.
#pragma once

#include "host/sim/adc_input.h"

#include <cstdint>
#include <vector>

class LiveStream {
  public:
    void Reset(SimLiveInput* input);
    // Frames [first, first + count), stereo; frames older than the history
    // are silence.
    void Frames(uint64_t first, size_t count, float* stereo);

  private:
    void TakeUpTo(uint64_t first, uint64_t end);
    SimLiveInput* input_ = nullptr;
    std::vector<float> history_; // a ring, by frame number
    uint64_t taken_ = 0;         // the frames before this have been taken
    bool started_ = false;
};
