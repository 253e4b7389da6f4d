// The dB meter's whole-number geometry against the double arithmetic it
// replaced, over every input the screen can give it.
#include "mixer/graphics/meter_geometry.h"

#include "tests/reference/float_reference.h"

#include <gtest/gtest.h>

namespace {

int16_t Offset(double radius, double unit) {
    return static_cast<int16_t>(Truncate(radius * unit));
}

double LevelAngle(double level) {
    return level / 127 * Pi;
}

double Degrees(int degrees) {
    return degrees * Pi / 180;
}

// What the screen drew a marker with: needle +- t, t stepped by adding 0.1.
struct ReferenceMarker {
    int16_t across, upper, trail, lower;
};

ReferenceMarker MarkerReference(double level) {
    double a = LevelAngle(level);
    double s = Sine(a);
    return ReferenceMarker{Offset(52, Cosine(a)), Offset(33, s), Offset(34, s), Offset(33.9, s)};
}

void ExpectMarker(const ReferenceMarker& want, int16_t tenths) {
    MarkerOffsets got = MarkerAt(tenths);
    EXPECT_EQ(got.across, want.across) << tenths;
    EXPECT_EQ(got.upper, want.upper) << tenths;
    EXPECT_EQ(got.trail, want.trail) << tenths;
    EXPECT_EQ(got.lower, want.lower) << tenths;
}

// The trail's steps as the double loop made them: from 1.8 while below 12.1.
TEST(MeterGeometry, TheTrailReachesFrom18To121Tenths) {
    int steps = 0;
    double last = 0;
    for (double t = 1.8; t < 12.1; t += 0.1) {
        ++steps;
        last = t;
    }
    EXPECT_EQ(steps, 121 - 18 + 1);
    EXPECT_LT(last, 12.1); // the last sum falls just short of 12.1
    EXPECT_NEAR(last, 12.1, 1e-9);
}

// Every needle a marker can hold (half levels 0 ... 128), the needle itself
// and every trail step on both sides.
TEST(MeterGeometry, MarkersMatchTheDoubleArithmeticEverywhere) {
    for (int halves = 0; halves <= 256; ++halves) {
        double needle = halves * 0.5;
        ExpectMarker(MarkerReference(needle), static_cast<int16_t>(5 * halves));
        int step = 18;
        for (double t = 1.8; t < 12.1; t += 0.1, ++step) {
            ExpectMarker(MarkerReference(needle + t), static_cast<int16_t>(5 * halves + step));
            ExpectMarker(MarkerReference(needle - t), static_cast<int16_t>(5 * halves - step));
        }
    }
}

// Left levels 0 ... 128, right ones -127 ... 0 (across) and 0 ... 127 (up).
TEST(MeterGeometry, PointerTipsMatchTheDoubleArithmetic) {
    for (int16_t level = -128; level <= 128; ++level) {
        double a = LevelAngle(level);
        EXPECT_EQ(PointerAcross(level), Offset(40, Cosine(a))) << level;
        EXPECT_EQ(PointerUp(level), Offset(20, Sine(a))) << level;
    }
}

TEST(MeterGeometry, ScaleDotsAndPivotRingsMatchTheDoubleArithmetic) {
    for (int16_t k = 8; k <= 168; k = static_cast<int16_t>(k + 8)) {
        double c = Cosine(Degrees(k)), s = Sine(Degrees(k));
        ScaleDot dot = ScaleDotAt(k);
        EXPECT_EQ(dot.innerX, Offset(50, c)) << k;
        EXPECT_EQ(dot.innerY, Offset(31.8, s)) << k;
        EXPECT_EQ(dot.outerX, Offset(54, c)) << k;
        EXPECT_EQ(dot.outerY, Offset(35.2, s)) << k;
    }
    // 120 degrees: the double cosine lies just above -0.5, so 50 times it
    // truncates to -24, not -25; the tables keep that.
    EXPECT_EQ(ScaleDotAt(120).innerX, -24);
    for (int16_t degrees = -38; degrees <= 217; ++degrees) {
        double a = Degrees(degrees);
        EXPECT_EQ(PivotAcross(degrees), Offset(5, Cosine(a))) << degrees;
        EXPECT_EQ(PivotDown(degrees), Offset(4, Sine(a))) << degrees;
    }
}

} // namespace
