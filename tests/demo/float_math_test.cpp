// The floating-point helpers against the host's maths library.
#include "demo/float_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FloatMathTest, TruncateAndRound) {
    struct Case {
        double value;
        int32_t truncated, rounded;
    };
    const Case cases[] = {
        {0.0, 0, 0},        {0.49999999999999994, 0, 0},
        {0.5, 0, 1},        {1.5, 1, 2},
        {2.4999, 2, 2},     {-0.5, 0, -1},
        {-1.5, -1, -2},     {-0.4, 0, 0},
        {29.99996, 29, 30}, {-29.99996, -29, -30},
        {639.5, 639, 640},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Truncate(c.value), c.truncated) << c.value;
        EXPECT_EQ(RoundHalfAway(c.value), c.rounded) << c.value;
    }
}

TEST(FloatMathTest, SineAndCosineAgreeWithTheLibraryToTheLastPlaces) {
    // Covers -2 to 8 radians in steps of 0.001, more than a full turn, so every quadrant is met.
    // The tolerance is under four steps between neighbouring doubles just below 1.
    for (int i = -2000; i <= 8000; ++i) {
        double angle = i / 1000.0;
        EXPECT_NEAR(Sine(angle), std::sin(angle), 4e-16) << angle;
        EXPECT_NEAR(Cosine(angle), std::cos(angle), 4e-16) << angle;
    }
}

TEST(FloatMathTest, KnownValues) {
    EXPECT_EQ(Sine(0.0), 0.0);
    EXPECT_EQ(Cosine(0.0), 1.0);
    EXPECT_DOUBLE_EQ(DemoRadians(180), 3.14);
    EXPECT_DOUBLE_EQ(DemoRadians(90), 1.57);
    EXPECT_EQ(DemoRadians(0), 0.0);
    // With 3.14 for pi a quarter turn falls just short: sin is below 1.
    EXPECT_EQ(Truncate(30 * Sine(DemoRadians(90))), 29);
    // The cosine of 3.14 is about -0.9999987, so the product is about -29.99996 and truncates to
    // -29, not -30.
    EXPECT_EQ(Truncate(30 * Cosine(DemoRadians(180))), -29);
}

// Everything the demo truncates comes out as with the library's functions.
TEST(FloatMathTest, TruncatedProductsOfTheDemoMatchTheLibrary) {
    for (int i = 1; i <= 180; ++i) {
        double t = i * 3.14 / 180;
        EXPECT_EQ(Truncate(30 * Sine(DemoRadians(i))), static_cast<int>(30 * std::sin(t))) << i;
        EXPECT_EQ(Truncate(30 * Cosine(DemoRadians(i))), static_cast<int>(30 * std::cos(t))) << i;
    }
    // The radius grows with the frame while the angle repeats every 360. Frame 450 is at 90
    // degrees, where 450 / 20 = 22.5 falls just short and truncates to 22. A tiny error near a
    // whole number would shift the result by one.
    for (int frame = 0; frame < 2320; ++frame) {
        double t = (frame % 360) * 3.14 / 180;
        EXPECT_EQ(Truncate(frame * Cosine(DemoRadians(frame % 360)) / 16),
                  static_cast<int>(frame * std::cos(t) / 16))
            << frame;
        EXPECT_EQ(Truncate(frame * Sine(DemoRadians(frame % 360)) / 20),
                  static_cast<int>(frame * std::sin(t) / 20))
            << frame;
    }
}

} // namespace
