#include "host/sim/live_stream.h"

#include <algorithm>

namespace {

const size_t HistoryFrames = 16384; // 0.37 s
const size_t ReadFrames = 256;

} // namespace

void LiveStream::Reset(SimLiveInput* input) {
    input_ = input;
    history_.assign(2 * HistoryFrames, 0.0f);
    taken_ = 0;
    started_ = false;
}

// Frames are taken in order, so the mixer, a block behind the ADC, hears
// every one. The first read, and one past the whole history (nobody
// listened for a long stretch of program time), start the stream where
// they ask: what the device gave meanwhile waits in its own buffer, which
// keeps its lead by itself.
void LiveStream::TakeUpTo(uint64_t first, uint64_t end) {
    if (!started_ || first > taken_ + HistoryFrames) {
        taken_ = first;
        std::fill(history_.begin(), history_.end(), 0.0f);
        started_ = true;
    }
    float block[2 * ReadFrames];
    while (taken_ < end) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(ReadFrames, end - taken_));
        input_->Read(block, n);
        for (size_t i = 0; i < n; ++i) {
            size_t at = static_cast<size_t>((taken_ + i) % HistoryFrames);
            history_[2 * at] = block[2 * i];
            history_[2 * at + 1] = block[2 * i + 1];
        }
        taken_ += n;
    }
}

void LiveStream::Frames(uint64_t first, size_t count, float* stereo) {
    if (input_ == nullptr) {
        std::fill(stereo, stereo + 2 * count, 0.0f);
        return;
    }
    TakeUpTo(first, first + count);
    for (size_t i = 0; i < count; ++i) {
        uint64_t frame = first + i;
        bool held = frame + HistoryFrames >= taken_ && frame < taken_;
        size_t at = static_cast<size_t>(frame % HistoryFrames);
        stereo[2 * i] = held ? history_[2 * at] : 0.0f;
        stereo[2 * i + 1] = held ? history_[2 * at + 1] : 0.0f;
    }
}
