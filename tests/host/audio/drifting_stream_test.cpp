// A recording device on a clock of its own, delivering bursts of any size,
// read at the program's pace: a table of bursts and clock offsets, where
// the stream must never run dry once playing, and must follow the
// device's clock with its speed rather than by dropping frames.
#include "host/audio/drifting_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double Rate = 44100;
const size_t ReadFrames = 256;

struct DriftCase {
    const char* name;
    size_t burst; // frames the device delivers at once
    double ppm;   // how much faster the device's clock runs
};

struct Outcome {
    uint64_t dry;
    size_t trough;      // the least lead in the last two seconds
    double largestJump; // between output samples, of a 440 Hz tone at 0.25
};

// Seconds of the program reading; the device delivers a 440 Hz tone at its
// own clock, burst by burst, as the program's time reaches each burst.
Outcome Simulate(const DriftCase& c, double seconds) {
    DriftingStream stream;
    std::vector<int16_t> burst(2 * c.burst);
    std::vector<float> out(2 * ReadFrames);
    uint64_t pushed = 0;
    size_t trough = SIZE_MAX;
    double largestJump = 0, last = 0;
    size_t sounded = 0; // frames since the tone began (its onset rings through the filter)
    for (double t = 0; t < seconds; t += ReadFrames / Rate) {
        while (double(pushed + c.burst) / (Rate * (1 + c.ppm / 1e6)) <= t) {
            for (size_t i = 0; i < c.burst; ++i) {
                double v = 0.25 * std::sin(2 * M_PI * 440 * double(pushed + i) / Rate);
                burst[2 * i] = burst[2 * i + 1] = static_cast<int16_t>(std::lround(v * 32767));
            }
            stream.Push(burst.data(), c.burst, static_cast<uint64_t>(t * 1e6));
            pushed += c.burst;
        }
        stream.Read(out.data(), ReadFrames);
        for (size_t i = 0; i < ReadFrames; ++i) {
            if (out[2 * i] != 0 || sounded > 0)
                ++sounded;
            if (sounded > 64)
                largestJump = std::max(largestJump, double(std::fabs(out[2 * i] - last)));
            last = out[2 * i];
        }
        if (t > seconds - 2)
            trough = std::min(trough, stream.Lead());
    }
    return Outcome{stream.TimesDry(), trough, largestJump};
}

TEST(DriftingStreamTest, BurstsAndDriftAreTakenUpWithoutGaps) {
    const DriftCase cases[] = {
        {"small bursts, same clock", 512, 0},
        {"a 200 ms player, device 300 ppm fast", 8820, 300},
        {"a 500 ms player, device 300 ppm slow", 22050, -300},
        {"10 ms bursts, device 1000 ppm fast", 441, 1000},
    };
    // A 440 Hz tone at 0.25 moves at most 0.0157 a sample: a drop, a pad
    // or a jump back shows as far more.
    const double ToneStep = 0.25 * 2 * M_PI * 440 / Rate;
    for (const DriftCase& c : cases) {
        Outcome run = Simulate(c, 60);
        EXPECT_EQ(run.dry, 0u) << c.name;
        EXPECT_LT(run.largestJump, ToneStep * 1.05) << c.name;
        // The least that waits (just before a burst) is steered to the
        // margin of 2048 frames: the device's frames are played at its
        // pace. Left alone, the drift would move it by 794 frames in the
        // minute at 300 ppm, 2646 at 1000.
        EXPECT_NEAR(double(run.trough), 2048, 400) << c.name;
    }
}

TEST(DriftingStreamTest, SilentUntilALeadWaitsThenAfterRunningDry) {
    DriftingStream stream;
    std::vector<int16_t> frames(2 * 1024, 8000);
    std::vector<float> out(2 * ReadFrames, 1.0f);
    stream.Push(frames.data(), 1024, 0);
    stream.Read(out.data(), ReadFrames);
    EXPECT_EQ(out[0], 0.0f); // one burst is not a lead yet
    for (int i = 1; i <= 3; ++i)
        stream.Push(frames.data(), 1024, 100000u * i);
    stream.Read(out.data(), ReadFrames);
    EXPECT_GT(out[2 * (ReadFrames - 1)], 0.2f);
    for (int i = 0; i < 20; ++i)
        stream.Read(out.data(), ReadFrames);
    EXPECT_EQ(stream.TimesDry(), 1u);
    EXPECT_EQ(out[2 * (ReadFrames - 1)], 0.0f);
}

} // namespace
