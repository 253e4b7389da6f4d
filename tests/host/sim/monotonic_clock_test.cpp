#include "host/sim/monotonic_clock.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The tests time the machine's waits with steady_clock: both must be the
// same clock, moving at the same pace.
TEST(MonotonicClockTest, ReadsTheClockSteadyClockReads) {
    using namespace std::chrono;
    for (int round = 0; round < 3; ++round) {
        auto steadyBefore = steady_clock::now();
        auto ours = MonotonicClock::now();
        auto steadyAfter = steady_clock::now();
        auto at = [](auto t) { return duration_cast<nanoseconds>(t.time_since_epoch()).count(); };
        EXPECT_GE(at(ours), at(steadyBefore));
        EXPECT_LE(at(ours), at(steadyAfter));
        std::this_thread::sleep_for(milliseconds(2));
    }
}

} // namespace
