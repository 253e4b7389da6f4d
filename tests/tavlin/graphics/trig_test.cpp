/*
 * Checks the screens' own sine and cosine against the standard library and fixed values, and the
 * two ways of turning a double into an int16_t.
 */
#include "mixer/graphics/trig.h"

#include "mixer/graphics/round.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Trig, MatchesTheLibraryOverTheScreensAngles) {
    // The screens use angles from about -0.7 to 3.8 radians.
    for (int i = -1000; i <= 5000; ++i) {
        // Dividing a whole counter keeps rounding errors from adding up over the 6001 steps.
        double a = i / 1000.0;
        EXPECT_NEAR(Sine(a), std::sin(a), 4e-16) << a;
        EXPECT_NEAR(Cosine(a), std::cos(a), 4e-16) << a;
    }
}

struct TrigCase {
    double radians, sine, cosine;
};

TEST(Trig, KnownValues) {
    const TrigCase cases[] = {
        {0.0, 0.0, 1.0},
        {Pi / 2, 1.0, 0.0},
        {Pi, 0.0, -1.0},
        {-Pi / 2, -1.0, 0.0},
        {Pi / 6, 0.5, 0.86602540378443865},
        {8 * Pi / 180, 0.13917310096006544, 0.99026806874157031},
    };
    for (const TrigCase& c : cases) {
        EXPECT_NEAR(Sine(c.radians), c.sine, 1e-15) << c.radians;
        EXPECT_NEAR(Cosine(c.radians), c.cosine, 1e-15) << c.radians;
    }
    // These two are compared exactly, without the tolerance used above.
    EXPECT_EQ(Cosine(Pi), -1.0);
    EXPECT_EQ(Sine(Pi / 2), 1.0);
}

struct RoundCase {
    double value;
    int16_t rounded, truncated;
};

TEST(Round, HalvesGoAwayFromZeroAndTruncationCutsTowardsIt) {
    // Negative halves tell the methods apart: -2.5 rounds to -3 and is cut to -2. Adding 0.5 and
    // rounding down would wrongly give -2 for both.
    const RoundCase cases[] = {
        {5.5, 6, 5},    {-0.5, -1, 0},  {0.49, 0, 0},     {-2.5, -3, -2},
        {2.4999, 2, 2}, {-2.9, -3, -2}, {49.513, 50, 49}, {0.0, 0, 0},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(RoundHalfAway(c.value), c.rounded) << c.value;
        EXPECT_EQ(Truncate(c.value), c.truncated) << c.value;
    }
}

} // namespace
