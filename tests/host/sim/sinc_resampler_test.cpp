// The windowed sinc between rates: a tone comes out as the exact tone at
// the output's moments, a steady level stays as it is, and what lies above
// the lower Nyquist frequency is left out.
#include "host/sim/sinc_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double OutputRate = 44100;

// Stereo frames of a tone at the input's rate, left and right alike.
std::vector<float> Tone(double hz, double rate, size_t frames, double amplitude) {
    std::vector<float> stereo(2 * frames);
    for (size_t n = 0; n < frames; ++n)
        stereo[2 * n] = stereo[2 * n + 1] =
            static_cast<float>(amplitude * std::sin(2 * M_PI * hz * double(n) / rate));
    return stereo;
}

// The largest difference (dB of full scale) between the resampled input and
// want(t), over output frames well inside the input.
template <typename Want>
double WorstError(const std::vector<float>& input, double rate, Want want) {
    SincResampler sinc;
    sinc.Configure(rate / OutputRate);
    size_t frames = input.size() / 2, reach = sinc.Reach();
    double worst = 0;
    for (size_t m = 0;; ++m) {
        double place = double(m) * rate / OutputRate;
        size_t base = static_cast<size_t>(place);
        if (base < reach + 64)
            continue;
        if (base + reach + 64 >= frames)
            break;
        float left = 0, right = 0;
        sinc.At(input.data() + 2 * (base + 1 - reach), place - double(base), left, right);
        worst = std::max(worst, std::fabs(left - want(double(m) / OutputRate)));
        EXPECT_EQ(left, right);
    }
    return 20 * std::log10(std::max(worst, 1e-12));
}

struct RateCase {
    double rate, hz;
};

TEST(SincResamplerTest, ATonePassesAsTheExactTone) {
    const RateCase cases[] = {{8000, 1000},  {22050, 1000},  {32000, 5000},
                              {48000, 1000}, {48000, 15000}, {96000, 1000}};
    for (const RateCase& c : cases) {
        std::vector<float> input = Tone(c.hz, c.rate, static_cast<size_t>(c.rate / 4), 0.5);
        double error = WorstError(input, c.rate,
                                  [&](double t) { return 0.5 * std::sin(2 * M_PI * c.hz * t); });
        EXPECT_LT(error, -70) << c.rate << " Hz, a tone of " << c.hz;
    }
}

TEST(SincResamplerTest, ASteadyLevelStaysAsItIs) {
    std::vector<float> input(2 * 12000, 0.25f);
    EXPECT_LT(WorstError(input, 48000, [](double) { return 0.25; }), -100);
}

TEST(SincResamplerTest, WhatTheOutputCannotCarryIsLeftOut) {
    // 30 kHz in a 96 kHz file would alias to 14.1 kHz at 44.1 kHz.
    std::vector<float> input = Tone(30000, 96000, 24000, 0.5);
    EXPECT_LT(WorstError(input, 96000, [](double) { return 0.0; }), -70);
}

} // namespace
