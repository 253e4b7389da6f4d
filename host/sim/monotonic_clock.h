// The host's monotonic clock as a std::chrono clock, read straight from
// clock_gettime. steady_clock reads the same clock, but in the page's
// module (exceptions on) its noexcept now() reaches the library's reader
// through a call out to the script and back, which made every look at the
// time three crossings of the module's edge; this is one.
#pragma once

#include <chrono>
#include <cstdint>
#include <time.h>

struct MonotonicClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<MonotonicClock>;
    static constexpr bool is_steady = true;

    // Not noexcept: a noexcept caller of clock_gettime needs the very
    // landing pad that costs the crossings.
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return time_point(duration(static_cast<rep>(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};
