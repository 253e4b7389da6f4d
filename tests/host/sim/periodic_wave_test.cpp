#include "host/sim/periodic_wave.h"

#include "host/sim/adc_input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Saw(double seconds) {
    return std::fmod(seconds * 1000.0, 1.0); // 1 kHz: repeats every 1000 us
}

TEST(PeriodicWave, AnswersTheWaveAtAnyTimeFromOnePeriod) {
    PeriodicWave<1000> wave(Saw);
    for (uint64_t micros : {0ull, 1ull, 250ull, 999ull})
        EXPECT_DOUBLE_EQ(wave.At(micros), Saw(static_cast<double>(micros) / 1e6)) << micros;
    EXPECT_DOUBLE_EQ(wave.At(1250), wave.At(250));
    EXPECT_DOUBLE_EQ(wave.At(36'000'000'000'250ull), wave.At(250)); // ten hours on
}

// The built-in signal is a function of virtual time with a ten-second
// period: hours into a run it is what it was in the first seconds.
TEST(PeriodicWave, TheTestSignalRepeatsEveryPeriod) {
    const uint64_t hours = 7 * 3600ull * 1000000;
    for (uint64_t micros = 0; micros < SimTestSignalPeriod; micros += 7919)
        for (SimInputJack jack : {SimInputJack::LineIn, SimInputJack::Microphone})
            ASSERT_EQ(SimTestSignal(jack, micros), SimTestSignal(jack, micros + hours)) << micros;
}

} // namespace
