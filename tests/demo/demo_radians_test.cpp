// The demo's angles, and what it truncates from them, against the host's
// maths library.
#include "console/float_math.h"
#include "demo/demo_radians.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DemoRadiansTest, KnownValues) {
    EXPECT_DOUBLE_EQ(DemoRadians(180), 3.14);
    EXPECT_DOUBLE_EQ(DemoRadians(90), 1.57);
    EXPECT_EQ(DemoRadians(0), 0.0);
    // With 3.14 for pi a quarter turn falls just short: sin is below 1.
    EXPECT_EQ(Truncate(30 * Sine(DemoRadians(90))), 29);
    EXPECT_EQ(Truncate(30 * Cosine(DemoRadians(180))), -29);
}

// Everything the demo truncates comes out as with the library's functions.
TEST(DemoRadiansTest, TruncatedProductsOfTheDemoMatchTheLibrary) {
    for (int i = 1; i <= 180; ++i) {
        double t = i * 3.14 / 180;
        EXPECT_EQ(Truncate(30 * Sine(DemoRadians(i))), static_cast<int>(30 * std::sin(t))) << i;
        EXPECT_EQ(Truncate(30 * Cosine(DemoRadians(i))), static_cast<int>(30 * std::cos(t))) << i;
    }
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
