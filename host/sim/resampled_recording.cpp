#include "host/sim/resampled_recording.h"

#include "host/sim/analog_mixer.h"

#include <cstring>

namespace {

// Frames kept beyond a window, so the window moves on with a copy now and
// then rather than every frame.
const size_t Slack = 4096;

} // namespace

// The file's frames [first, first + 2 * Reach()): the loop goes on before
// its start and after its end.
const float* ResampledRecording::Window(const WavRecording& recording, int64_t first) {
    size_t width = 2 * sinc_.Reach();
    frames_.resize(2 * (width + Slack));
    if (first < first_ || first > first_ + static_cast<int64_t>(held_)) {
        first_ = first;
        held_ = 0;
    }
    size_t skip = static_cast<size_t>(first - first_);
    if (skip + width > width + Slack) {
        std::memmove(frames_.data(), frames_.data() + 2 * skip, 2 * (held_ - skip) * sizeof(float));
        first_ = first;
        held_ -= skip;
        skip = 0;
    }
    int64_t loop = static_cast<int64_t>(recording.frames);
    while (held_ < skip + width) {
        int64_t n = ((first_ + static_cast<int64_t>(held_)) % loop + loop) % loop;
        float* at = frames_.data() + 2 * held_;
        reader_.Frame(recording, static_cast<uint64_t>(n), at[0], at[1]);
        ++held_;
    }
    return frames_.data() + 2 * skip;
}

void ResampledRecording::Frame(const WavRecording& recording, uint64_t output, float& left,
                               float& right) {
    uint32_t rate = recording.sampleRate;
    if (rate == SimAudioRate || recording.frames == 0) {
        reader_.Frame(recording, output, left, right);
        return;
    }
    sinc_.Configure(static_cast<double>(rate) / SimAudioRate);
    uint64_t rest = output % SimAudioRate * rate;
    uint64_t frame = output / SimAudioRate * rate + rest / SimAudioRate;
    double fraction = static_cast<double>(rest % SimAudioRate) / SimAudioRate;
    int64_t first = static_cast<int64_t>(frame) + 1 - static_cast<int64_t>(sinc_.Reach());
    sinc_.At(Window(recording, first), fraction, left, right);
}
