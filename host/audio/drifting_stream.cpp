#include "host/audio/drifting_stream.h"

#include "host/sim/analog_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const size_t RingFrames = 4 * SimAudioRate; // room for any player's burst
// Kept in the buffer beyond the device's largest burst, for a burst that
// comes late (46 ms).
const size_t Margin = 2048;
const uint64_t BurstGapMicros = 3000;
// The lead is looked at each half second and steered back to the margin
// over SteerSeconds, the speed never more than MaxSkew off (0.3 %: a
// pitch change nobody hears, ten times any sound card's drift).
const size_t SteerFrames = SimAudioRate / 2;
const double SteerSeconds = 4;
const double MaxSkew = 0.003;
const size_t TakeFrames = 512;   // frames taken from the ring at once
const size_t WindowSlack = 4096; // frames the window keeps before moving down

} // namespace

DriftingStream::DriftingStream() : ring_(RingFrames) {
    sinc_.Configure(1.0);
    window_.assign(2 * (WindowSlack + 2 * sinc_.Reach() + 2 * TakeFrames), 0.0f);
    popped_.resize(2 * TakeFrames);
    // Silence before the first frame, so the first value has its left side.
    held_ = sinc_.Reach() - 1;
    place_ = static_cast<double>(held_);
}

void DriftingStream::Push(const int16_t* stereo, size_t frames, uint64_t micros) {
    ring_.Push(stereo, frames);
    burst_ = micros - lastPush_ <= BurstGapMicros ? burst_ + frames : frames;
    lastPush_ = micros;
    if (burst_ > largestBurst_.load(std::memory_order_relaxed))
        largestBurst_.store(burst_, std::memory_order_relaxed);
}

// Playing starts, and starts again after running dry, once the buffer
// holds the largest burst and the margin: then the next burst may come
// late by the margin. What came beyond that before the start (the second
// burst often brings it) is let go, not played slightly fast for minutes.
bool DriftingStream::Ready() {
    size_t lead = LargestBurst() + Margin;
    if (!playing_ && ring_.Fill() >= lead && LargestBurst() > 0) {
        ring_.DropTo(lead);
        playing_ = true;
    }
    return playing_;
}

// Window frames up to index taken from the ring; false when it runs dry.
bool DriftingStream::HaveUpTo(size_t index) {
    while (held_ <= index) {
        size_t want = std::min(TakeFrames, window_.size() / 2 - held_);
        size_t got = ring_.Pop(popped_.data(), want);
        for (size_t i = 0; i < 2 * got; ++i)
            window_[2 * held_ + i] = static_cast<float>(popped_[i]) / 32768.0f;
        held_ += got;
        if (got == 0)
            return false;
    }
    return true;
}

// Frames the resampler has passed are let go of now and then.
void DriftingStream::Compact() {
    size_t base = static_cast<size_t>(place_);
    if (base < WindowSlack + sinc_.Reach())
        return;
    size_t drop = base + 1 - sinc_.Reach();
    std::memmove(window_.data(), window_.data() + 2 * drop, 2 * (held_ - drop) * sizeof(float));
    held_ -= drop;
    place_ -= static_cast<double>(drop);
}

// The lead's low point (just before a burst comes) is steered to the
// margin; a lead far beyond it (the program did not read for a while) is
// dropped at once rather than played fast for seconds.
void DriftingStream::Steer() {
    double excess = static_cast<double>(lowest_) - static_cast<double>(Margin);
    if (excess > static_cast<double>(SimAudioRate / 2)) {
        size_t fill = ring_.Fill();
        size_t drop = std::min(fill, static_cast<size_t>(excess));
        ring_.DropTo(fill - drop);
        excess = 0;
    }
    step_ = 1 + std::clamp(excess / (SimAudioRate * SteerSeconds), -MaxSkew, MaxSkew);
    lowest_ = SIZE_MAX;
    sinceSteer_ = 0;
}

size_t DriftingStream::Lead() const {
    double ahead = static_cast<double>(held_) - place_;
    return ring_.Fill() + static_cast<size_t>(std::max(0.0, ahead));
}

void DriftingStream::Read(float* stereo, size_t frames) {
    if (playing_)
        lowest_ = std::min(lowest_, Lead());
    size_t reach = sinc_.Reach();
    for (size_t i = 0; i < frames; ++i) {
        stereo[2 * i] = stereo[2 * i + 1] = 0;
        if (!Ready())
            continue;
        size_t base = static_cast<size_t>(place_);
        if (!HaveUpTo(base + reach)) {
            playing_ = false;
            ++dry_;
            continue;
        }
        sinc_.At(window_.data() + 2 * (base + 1 - reach), place_ - static_cast<double>(base),
                 stereo[2 * i], stereo[2 * i + 1]);
        place_ += step_;
        Compact();
        if (++sinceSteer_ >= SteerFrames)
            Steer();
    }
}
