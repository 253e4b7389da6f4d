// Lines stepped in whole-number binary reals against the same steps in
// doubles: the same pixels, every one.
#include "console/line_steps.h"

#include "tests/reference/float_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<int, int>> Pixels;

Pixels drawn;

void Record(int16_t x, int16_t y, uint8_t) {
    drawn.emplace_back(x, y);
}

Pixels Stepped(int x1, int y1, int x2, int y2) {
    drawn.clear();
    DrawSteppedLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                    static_cast<int16_t>(y2), 1, Record);
    return drawn;
}

// The double stepping: x1 and y1, then per step one addition of dx / n and
// dy / n and a rounding, halves away from zero.
Pixels Reference(int x1, int y1, int x2, int y2) {
    int dx = x2 - x1, dy = y2 - y1;
    int n = std::max(std::abs(dx), std::abs(dy));
    Pixels pixels{{x1, y1}};
    double x = x1, y = y1;
    double stepX = n ? static_cast<double>(dx) / n : 0, stepY = n ? static_cast<double>(dy) / n : 0;
    for (int i = 0; i < n; ++i) {
        x += stepX;
        y += stepY;
        pixels.emplace_back(RoundHalfAway(x), RoundHalfAway(y));
    }
    return pixels;
}

void ExpectSameLine(int x1, int y1, int x2, int y2) {
    EXPECT_EQ(Stepped(x1, y1, x2, y2), Reference(x1, y1, x2, y2))
        << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
}

double Value(const BinaryReal& r) {
    double v = std::ldexp(static_cast<double>(r.significand), r.exponent);
    return r.negative ? -v : v;
}

TEST(BinaryReal, RatiosRoundLikeDoubleDivision) {
    for (int d = 1; d <= 700; ++d)
        for (int n = -d; n <= d; ++n)
            ASSERT_EQ(Value(RealFromRatio(static_cast<int16_t>(n), static_cast<int16_t>(d))),
                      static_cast<double>(n) / d)
                << n << "/" << d;
    EXPECT_EQ(Value(RealFromRatio(-32767, 32767)), -1.0);
    EXPECT_EQ(Value(RealFromRatio(1, 32767)), 1.0 / 32767);
}

// Long runs of sums, with signs mixed, as doubles add them.
TEST(BinaryReal, SumsRoundLikeDoubleAddition) {
    std::mt19937 random(24);
    std::uniform_int_distribution<int> denominator(1, 30000), start(-30000, 30000);
    for (int run = 0; run < 3000; ++run) {
        int d = denominator(random);
        std::uniform_int_distribution<int> numerator(-d, d);
        int n = numerator(random);
        BinaryReal step = RealFromRatio(static_cast<int16_t>(n), static_cast<int16_t>(d));
        BinaryReal sum = RealFromInteger(static_cast<int16_t>(start(random)));
        double want = Value(sum), stepValue = Value(step);
        for (int i = 0; i < 300; ++i) {
            sum = AddReals(sum, step);
            want += stepValue;
            ASSERT_EQ(Value(sum), want) << n << "/" << d << " step " << i;
            ASSERT_EQ(RoundRealHalfAway(sum), RoundHalfAway(want));
        }
    }
    // Cancellation to zero and across it.
    BinaryReal third = RealFromRatio(1, 3), sum = RealFromInteger(-1);
    double want = -1;
    for (int i = 0; i < 7; ++i) {
        sum = AddReals(sum, third);
        want += 1.0 / 3;
        EXPECT_EQ(Value(sum), want) << i;
    }
}

TEST(LineSteps, LevelUprightAndDiagonalLinesStepInWholes) {
    EXPECT_EQ(Stepped(3, 4, 3, 4), (Pixels{{3, 4}}));
    EXPECT_EQ(Stepped(0, 5, 3, 5), (Pixels{{0, 5}, {1, 5}, {2, 5}, {3, 5}}));
    EXPECT_EQ(Stepped(2, 2, 0, 0), (Pixels{{2, 2}, {1, 1}, {0, 0}}));
    EXPECT_EQ(Stepped(7, 9, 7, 6), (Pixels{{7, 9}, {7, 8}, {7, 7}, {7, 6}}));
    // A half step lands on x.5 and rounds away from zero.
    EXPECT_EQ(Stepped(0, 0, 1, 2), (Pixels{{0, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(Stepped(0, 0, -1, -2), (Pixels{{0, 0}, {-1, -1}, {-1, -2}}));
}

// Every sloping line the programs draw: both meters' pointers at every
// level, both wheels' spokes of the demo.
TEST(LineSteps, TheProgramsLinesMatchTheDoubleStepping) {
    for (int level = -128; level <= 128; ++level) {
        double a = static_cast<double>(level) / 127 * Pi;
        int across = Truncate(40 * Cosine(a)), up = Truncate(20 * Sine(a));
        for (int centre : {90, 230})
            ExpectSameLine(centre, 134, centre - across, 120 - up);
    }
    for (int i = 1; i <= 180; ++i) {
        double t = i * 3.14 / 180;
        int s = Truncate(30 * Sine(t)), o = Truncate(30 * Cosine(t));
        for (int cy : {80, 400})
            ExpectSameLine(160 - s, cy - o, 160 + s, cy + o);
    }
}

TEST(LineSteps, RandomLinesMatchTheDoubleStepping) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> screen(-700, 700), far(-16000, 16000);
    for (int i = 0; i < 40000; ++i)
        ExpectSameLine(screen(random), screen(random), screen(random), screen(random));
    std::uniform_int_distribution<int> length(-300, 300);
    for (int i = 0; i < 2000; ++i) {
        int x = far(random), y = far(random);
        ExpectSameLine(x, y, x + length(random), y + length(random));
    }
}

} // namespace
