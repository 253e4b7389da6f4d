/*
 * Checks RoundHalfAway for double and float against fixed values and against std::llround, which
 * also rounds halves away from zero. Hand-picked cases come first, then the inputs that must give
 * 0, then a sweep around every whole and half number of the sample range, and last a million
 * random floats. The library serves as the reference only where the result fits in 64 bits.
 */
#include "host/sim/round_half_away.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

TEST(RoundHalfAway, RoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        int64_t rounded;
    };
    // 0.49999999999999994 is the largest double below a half: adding 0.5 and cutting off the
    // fraction would make it 1.
    const Case cases[] = {
        {0.0, 0},           {-0.0, 0},          {0.49999999999999994, 0},
        {0.5, 1},           {-0.5, -1},         {1.5, 2},
        {2.5, 3},           {-2.5, -3},         {32767.5, 32768},
        {-32768.5, -32769}, {-32767.4, -32767}, {1e15 + 0.5, 1000000000000001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfAway(c.value), c.rounded) << c.value;
        // The cast to float can change the value, so the table's result may not apply:
        // 0.49999999999999994 becomes 0.5f, which rounds to 1. The library is asked about the
        // float instead.
        EXPECT_EQ(RoundHalfAway(static_cast<float>(c.value)),
                  std::llround(static_cast<float>(c.value)))
            << c.value;
    }
}

TEST(RoundHalfAway, GivesZeroForWhatDoesNotFit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 1e19 is past the largest int64_t, about 9.22e18. These expect a plain 0 because std::llround
    // promises no particular result here.
    for (double value : {nan, 1e19, -1e19})
        EXPECT_EQ(RoundHalfAway(value), 0) << value;
    EXPECT_EQ(RoundHalfAway(inf), 0);
    EXPECT_EQ(RoundHalfAway(-inf), 0);
}

// Beside every half and whole number a sample can reach, the neighbours
// one step of the type's precision away: where a cheaper rounding would
// go wrong.
template <typename Real> void MatchesTheLibraryAroundEveryHalf() {
    for (int64_t k = -33000; k <= 33000; ++k) {
        for (Real at : {static_cast<Real>(k), static_cast<Real>(k) + Real(0.5)}) {
            // The 1e9 bounds only give nextafter its direction, down or up; each step is to the
            // adjacent value of Real.
            for (Real value : {std::nextafter(at, Real(-1e9)), at, std::nextafter(at, Real(1e9))})
                ASSERT_EQ(RoundHalfAway(value), std::llround(value)) << value;
        }
    }
}

TEST(RoundHalfAway, MatchesTheLibraryAroundEveryHalfOfTheSampleRange) {
    MatchesTheLibraryAroundEveryHalf<float>();
    MatchesTheLibraryAroundEveryHalf<double>();
}

TEST(RoundHalfAway, MatchesTheLibraryOnFloatsOfEveryMagnitude) {
    std::mt19937 random(12345);
    int checked = 0;
    while (checked < 1000000) {
        uint32_t bits = static_cast<uint32_t>(random());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Written as a negation so that NaN is skipped too, since every comparison with NaN is
        // false. Below 1e18 the result fits in 64 bits. Skipped patterns do not count towards the
        // million.
        if (!(std::fabs(value) < 1e18f))
            continue;
        ASSERT_EQ(RoundHalfAway(value), std::llround(value)) << value;
        ++checked;
    }
}

} // namespace
