// Gaps in a server's play, found from the times a device asks for frames:
// a table of callback patterns and what a listener would have missed.
#include "host/audio/gap_counter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const uint32_t Rate = 44100;
const uint64_t Period = 512;
const int64_t PeriodNanos = int64_t(Period) * 1000000000 / Rate;

// Ten seconds of callbacks, each Period frames; when(n) says when call n
// comes (nanoseconds), as a server that plays at Rate asks for them.
GapCounter Callbacks(const std::function<int64_t(uint64_t)>& when) {
    GapCounter counter(Rate);
    for (uint64_t n = 0; n * PeriodNanos < 10 * 1000000000ll; ++n)
        counter.Taken(n * Period, when(n));
    return counter;
}

struct GapCase {
    const char* name;
    std::function<int64_t(uint64_t)> when;
    uint64_t gaps;
    double missedMs;
};

// A thread late by 30 ms at call 300, which the server's buffer covered:
// the calls after it come back to back until they have caught up.
int64_t LateThenCaughtUp(uint64_t n) {
    int64_t on = int64_t(n) * PeriodNanos;
    int64_t late = 300 * PeriodNanos + 30000000;
    return n >= 300 && on < late ? late : on;
}

// A thread starved for 700 ms from call 300, then caught up.
int64_t StarvedThenCaughtUp(uint64_t n) {
    int64_t on = int64_t(n) * PeriodNanos;
    int64_t late = 300 * PeriodNanos + 700000000;
    return n >= 300 && on < late ? late : on;
}

// The server ran dry for 26 ms at call 300 and went on from there: every
// call after it comes 26 ms later.
int64_t GapOf26Ms(uint64_t n) {
    return int64_t(n) * PeriodNanos + (n >= 300 ? 26000000 : 0);
}

const GapCase Cases[] = {
    {"steady", [](uint64_t n) { return int64_t(n) * PeriodNanos; }, 0, 0},
    {"jitter_of_5_ms",
     [](uint64_t n) { return int64_t(n) * PeriodNanos + int64_t(n % 7) * 700000; }, 0, 0},
    {"late_thread_covered", LateThenCaughtUp, 0, 0},
    {"thread_starved_for_700_ms", StarvedThenCaughtUp, 0, 0},
    {"device_clock_100_ppm_slow",
     [](uint64_t n) { return int64_t(double(n) * PeriodNanos * 1.0001); }, 0, 0},
    {"gap_of_26_ms", GapOf26Ms, 1, 26},
    {"two_gaps_of_5_ms",
     [](uint64_t n) {
         return int64_t(n) * PeriodNanos + (n >= 200 ? 5000000 : 0) + (n >= 600 ? 5000000 : 0);
     },
     2, 10},
};

class ServerGaps : public ::testing::TestWithParam<GapCase> {};

TEST_P(ServerGaps, AreCountedWithTheirLength) {
    GapCounter counter = Callbacks(GetParam().when);
    EXPECT_EQ(counter.Gaps(), GetParam().gaps);
    EXPECT_NEAR(counter.MissedSeconds() * 1000, GetParam().missedMs, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Table, ServerGaps, ::testing::ValuesIn(Cases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
