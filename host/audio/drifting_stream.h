// Frames a recording device delivers on its own clock, in bursts of any
// size, read by the program at its own pace: a buffer that takes the
// device's largest burst, and a resampler whose speed follows the
// buffer's lead, so the two clocks' drift is taken up smoothly instead of
// by dropping or padding frames.
#pragma once

#include "host/audio/frame_ring.h"
#include "host/sim/sinc_resampler.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class DriftingStream {
  public:
    DriftingStream();
    // The device's thread: frames that came at micros (a monotonic clock);
    // frames that come within BurstGapMicros of the last are one burst.
    void Push(const int16_t* stereo, size_t frames, uint64_t micros);
    // The program's thread: the next frames, -1..1; silence until a lead
    // of the largest burst and a margin waits, and again after running dry.
    void Read(float* stereo, size_t frames);
    // Input frames an output frame moves on (1: the clocks agree).
    double Step() const { return step_; }
    uint64_t TimesDry() const { return dry_; }
    // Frames waiting to be played, in the buffer and ahead in the window.
    size_t Lead() const;
    size_t LargestBurst() const { return largestBurst_.load(std::memory_order_relaxed); }

  private:
    bool Ready();
    bool HaveUpTo(size_t index);
    void Compact();
    void Steer();
    FrameRing<int16_t> ring_;
    std::atomic<size_t> largestBurst_{0};
    size_t burst_ = 0;      // the device's side: the burst under way
    uint64_t lastPush_ = 0; // and when its last frames came
    SincResampler sinc_;
    std::vector<float> window_; // stereo frames taken from the ring
    std::vector<int16_t> popped_;
    size_t held_ = 0;
    double place_ = 0; // where the next output frame falls in window_
    double step_ = 1;
    bool playing_ = false;
    uint64_t dry_ = 0;
    size_t lowest_ = SIZE_MAX; // the least lead seen since the last steer
    size_t sinceSteer_ = 0;
};
