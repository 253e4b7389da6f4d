// The recording device as one stream in program time: the ADC, ahead, and
// the mixer, a block behind, hear the same frames, each once from the
// device, in order.
#include "host/sim/live_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A device whose k-th frame carries k (left) and -k (right), in 1e-6.
struct CountingDevice : SimLiveInput {
    void Read(float* stereo, size_t frames) override {
        for (size_t i = 0; i < frames; ++i, ++next) {
            stereo[2 * i] = static_cast<float>(next) * 1e-6f;
            stereo[2 * i + 1] = -static_cast<float>(next) * 1e-6f;
        }
    }
    uint64_t next = 0;
};

float Left(LiveStream& stream, uint64_t frame) {
    float stereo[2];
    stream.Frames(frame, 1, stereo);
    return stereo[0];
}

TEST(LiveStreamTest, TheAdcAndTheMixerHearTheSameFrames) {
    CountingDevice device;
    LiveStream stream;
    stream.Reset(&device);
    const uint64_t start = 100000; // the program's frame when the run began
    // The ADC samples now and then, ahead of the mixer.
    std::vector<float> adc;
    for (uint64_t f = start; f < start + 2048; f += 37)
        adc.push_back(Left(stream, f));
    // The mixer renders the same stretch a block at a time, afterwards.
    std::vector<float> block(2 * 256);
    for (uint64_t first = start; first < start + 2048; first += 256) {
        stream.Frames(first, 256, block.data());
        for (size_t i = 0; i < 256; ++i) {
            ASSERT_FLOAT_EQ(block[2 * i], float(first + i - start) * 1e-6f) << first + i;
            ASSERT_FLOAT_EQ(block[2 * i + 1], -block[2 * i]);
        }
    }
    for (size_t k = 0; k < adc.size(); ++k)
        EXPECT_FLOAT_EQ(adc[k], float(37 * k) * 1e-6f);
    // Each frame came from the device once.
    EXPECT_EQ(device.next, 2048u);
}

TEST(LiveStreamTest, OldFramesAreSilenceAndAJumpStartsAfresh) {
    CountingDevice device;
    LiveStream stream;
    stream.Reset(&device);
    EXPECT_FLOAT_EQ(Left(stream, 5000), 0.0f); // the first frame the device gave
    EXPECT_FLOAT_EQ(Left(stream, 5010), 10e-6f);
    EXPECT_FLOAT_EQ(Left(stream, 4999), 0.0f); // before the stream began
    // Far past the history: the stream goes on from there, not through
    // all the frames nobody heard.
    uint64_t taken = device.next;
    EXPECT_FLOAT_EQ(Left(stream, 5010 + 100000), float(taken) * 1e-6f);
    EXPECT_EQ(device.next, taken + 1);
    EXPECT_FLOAT_EQ(Left(stream, 5011), 0.0f); // long gone
}

TEST(LiveStreamTest, NoDeviceIsSilence) {
    LiveStream stream;
    stream.Reset(nullptr);
    float stereo[4] = {1, 1, 1, 1};
    stream.Frames(0, 2, stereo);
    for (float v : stereo)
        EXPECT_EQ(v, 0.0f);
}

} // namespace
