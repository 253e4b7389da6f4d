// The demo's whole-number sines against the same geometry in doubles:
// every frame of the spiral up to the counter's wrap, every wheel spoke.
#include "console/table_sines.h"
#include "demo/demo_sines.h"
#include "demo/spiral.h"

#include "tests/reference/float_reference.h"

#include <gtest/gtest.h>

namespace {

// Degrees as the demo turns them into radians: times 3.14, then / 180.
double DemoRadians(int degrees) {
    return degrees * 3.14 / 180;
}

TEST(DemoSines, TheSpiralsPointsMatchTheDoubleArithmeticForEveryFrame) {
    for (int frame = 0; frame <= 0xFFFF; ++frame) {
        double t = DemoRadians(frame % 360);
        int16_t px, py;
        SpiralPoint(static_cast<uint16_t>(frame), px, py);
        ASSERT_EQ(px, static_cast<int16_t>(Truncate(frame * Cosine(t) / 16) + 140)) << frame;
        ASSERT_EQ(py, static_cast<int16_t>(Truncate(frame * Sine(t) / 20) + 202)) << frame;
    }
}

// The wheels have radius 30; any radius up to a screen's width agrees too.
TEST(DemoSines, WheelSpokesMatchTheDoubleArithmetic) {
    for (int r = 0; r <= 640; ++r)
        for (int i = 0; i < 360; ++i) {
            double t = DemoRadians(i);
            ASSERT_EQ(ScaleSine(DemoSines[i], static_cast<uint16_t>(r), 1), Truncate(r * Sine(t)))
                << r << " at " << i;
            ASSERT_EQ(ScaleSine(DemoCosines[i], static_cast<uint16_t>(r), 1),
                      Truncate(r * Cosine(t)))
                << r << " at " << i;
        }
    // With 3.14 for pi a quarter turn falls just short: sin is below 1.
    EXPECT_EQ(ScaleSine(DemoSines[90], 30, 1), 29);
    EXPECT_EQ(ScaleSine(DemoCosines[180], 30, 1), -29);
}

} // namespace
