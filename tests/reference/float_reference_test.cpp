// The reference double arithmetic against the host's maths
// library.
#include "tests/reference/float_reference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the reference arithmetic that other tests compare against. Truncate and RoundHalfAway are
// held to a table of exact results, while Sine and Cosine are compared with the host library over
// a range of angles and then with known values.
TEST(FloatMathTest, TruncateAndRound) {
    struct Case {
        double value;
        int32_t truncated, rounded;
    };
    // 0.49999999999999994 is the largest double below one half; adding 0.5 and truncating would
    // round it up to 1. The negative halves go away from zero, so -2.5 gives -3.
    const Case cases[] = {
        {0.0, 0, 0},        {0.49999999999999994, 0, 0},
        {0.5, 0, 1},        {1.5, 1, 2},
        {2.4999, 2, 2},     {-0.5, 0, -1},
        {-1.5, -1, -2},     {-0.4, 0, 0},
        {29.99996, 29, 30}, {-29.99996, -29, -30},
        {639.5, 639, 640},  {5.5, 5, 6},
        {0.49, 0, 0},       {-2.5, -2, -3},
        {-2.9, -2, -3},     {49.513, 49, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Truncate(c.value), c.truncated) << c.value;
        EXPECT_EQ(RoundHalfAway(c.value), c.rounded) << c.value;
    }
}

// The graphic screens use angles from about -0.7 to 3.8 radians, the demo
// up to a few turns.
TEST(FloatMathTest, SineAndCosineAgreeWithTheLibraryToTheLastPlaces) {
    // Counting in whole thousandths keeps rounding errors from adding up over the 10001 angles.
    for (int i = -2000; i <= 8000; ++i) {
        double angle = i / 1000.0;
        EXPECT_NEAR(Sine(angle), std::sin(angle), 4e-16) << angle;
        EXPECT_NEAR(Cosine(angle), std::cos(angle), 4e-16) << angle;
    }
}

TEST(FloatMathTest, KnownValues) {
    struct Case {
        double radians, sine, cosine;
    };
    const Case cases[] = {
        {0.0, 0.0, 1.0},
        {Pi / 2, 1.0, 0.0},
        {Pi, 0.0, -1.0},
        {-Pi / 2, -1.0, 0.0},
        {Pi / 6, 0.5, 0.86602540378443865},
        {8 * Pi / 180, 0.13917310096006544, 0.99026806874157031},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Sine(c.radians), c.sine, 1e-15) << c.radians;
        EXPECT_NEAR(Cosine(c.radians), c.cosine, 1e-15) << c.radians;
    }
    // These four must be exact. For Cosine(Pi) the remainder after two quarter turns is so small
    // that its square vanishes beside 1.0.
    EXPECT_EQ(Sine(0.0), 0.0);
    EXPECT_EQ(Cosine(0.0), 1.0);
    EXPECT_EQ(Cosine(Pi), -1.0);
    EXPECT_EQ(Sine(Pi / 2), 1.0);
}

} // namespace
