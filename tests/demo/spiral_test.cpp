// The closing spiral: strokes, colours, pacing and the keys that steer it.
#include "tests/demo/demo_fixture.h"

#include "console/console.h"
#include "demo/spiral.h"
#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"

#include <functional>

namespace {

class SpiralTest : public DemoTest {
  protected:
    void SetUp() override {
        DemoTest::SetUp();
        ConsoleInit();
        SpiralInit();
    }
    void TearDown() override { SimSetKeyWaitHook(nullptr); }
    // Calls act with the number of each empty key test (from 1), and stops
    // a loop that runs on far too long.
    static void OnEmptyKeyTest(std::function<void(unsigned)> act) {
        SimSetKeyWaitHook([act, calls = 0u](bool, unsigned) mutable {
            if (++calls > 100000)
                throw SimNoInput("the loop did not end");
            act(calls);
        });
    }
    // Runs the loop with Esc held down from the given empty key test on.
    static void RunUntilEscAt(unsigned test) {
        OnEmptyKeyTest([test](unsigned call) {
            if (call == test)
                SimPressKey(0x01);
        });
        RunSpiral();
    }
};

TEST_F(SpiralTest, LineColourRunsPast255ToOne) {
    struct Case {
        int colour, next;
    };
    const Case cases[] = {{58, 59}, {254, 255}, {255, 1}, {1, 2}, {0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(NextLineColour(static_cast<uint8_t>(c.colour)), c.next) << c.colour;
}

TEST_F(SpiralTest, FirstStrokesDrawAtTheSamePlace) {
    SimVideoLogging(true);
    DrawSpiralStep();
    std::vector<Pixel> first;
    for (const VideoWrite& w : SimVideoLog()) {
        first.push_back(Where(w));
        EXPECT_EQ(w.value, 58);
    }
    std::vector<Pixel> diagonal;
    for (int i = 0; i <= 10; ++i)
        diagonal.push_back({140 + i, 222 + i});
    EXPECT_EQ(first, diagonal);
    SimVideoClearLog();
    DrawSpiralStep();
    ASSERT_EQ(SimVideoLog().size(), 11u);
    EXPECT_EQ(Where(SimVideoLog().front()), Pixel(140, 222));
    EXPECT_EQ(SimVideoLog().front().value, 59);
    EXPECT_EQ(Spiral().frameCounter, 2);
    EXPECT_EQ(Spiral().lineColour, 60);
}

TEST_F(SpiralTest, StrokesStayInsideTheirBox) {
    int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
    for (int frame = 0; frame < 2320; ++frame) {
        int16_t px, py;
        SpiralPoint(static_cast<uint16_t>(frame), px, py);
        minX = std::min<int>(minX, px);
        maxX = std::max<int>(maxX, px);
        minY = std::min<int>(minY, py + 20);
        maxY = std::max<int>(maxY, py + 20);
    }
    EXPECT_EQ(minX, 5);
    EXPECT_EQ(maxX, 275);
    EXPECT_EQ(minY, 119);
    EXPECT_EQ(maxY, 334);
}

TEST_F(SpiralTest, NoStrokesFromFrame2320UntilTheCounterWraps) {
    while (Spiral().frameCounter != 2319)
        DrawSpiralStep();
    SimVideoLogging(true);
    DrawSpiralStep();
    EXPECT_EQ(SimVideoLog().size(), 11u);
    SimVideoClearLog();
    DrawSpiralStep();
    while (Spiral().frameCounter != 65535)
        DrawSpiralStep();
    DrawSpiralStep();
    EXPECT_TRUE(SimVideoLog().empty());
    EXPECT_EQ(Spiral().frameCounter, 0);
    DrawSpiralStep(); // drawn again over the first stroke
    ASSERT_EQ(SimVideoLog().size(), 11u);
    EXPECT_EQ(Where(SimVideoLog().front()), Pixel(140, 222));
}

TEST_F(SpiralTest, EscHeldEndsTheLoopAtTheEndOfThatPass) {
    RunUntilEscAt(5);
    EXPECT_EQ(Spiral().frameCounter, 5);
    EXPECT_EQ(Spiral().lineColour, 63);
}

TEST_F(SpiralTest, EscTypedAndReleasedIsNotSeenButItsKeyIsConsumed) {
    // A key typed between passes shows its break code at port 60h.
    OnEmptyKeyTest([](unsigned call) {
        if (call == 1)
            for (int i = 0; i < 3; ++i)
                SimTypeKey(0x011B);
        if (call == 3)
            SimPressKey(0x01);
    });
    RunSpiral();
    // Pass 1 finds the buffer empty and types three keys (the hook runs
    // inside that key test, so pass 1 reads the first), passes 2 and 3 read
    // one each, passes 4 and 5 find the buffer empty, and Esc held at the
    // third empty test ends pass 5.
    EXPECT_EQ(Spiral().frameCounter, 5);
    EXPECT_EQ(SimKeysWaiting(), 0u);
}

TEST_F(SpiralTest, KeysFromTheScenesAreConsumedOneAPass) {
    for (int i = 0; i < 4; ++i)
        SimTypeKey(0x1E61); // "a"
    RunUntilEscAt(1);
    EXPECT_EQ(Spiral().frameCounter, 5);
}

TEST_F(SpiralTest, EachPassWaitsForTheRetrace) {
    uint64_t start = SimNow();
    RunUntilEscAt(100);
    // 100 passes, 100 retraces of the 70 Hz display: at least 99 frames.
    EXPECT_GE(SimNow() - start, 99u * 14286u);
    EXPECT_LT(SimNow() - start, 101u * 14286u);
}

TEST_F(SpiralTest, GraveAccentHeldLiftsThePacing) {
    SimPressKey(0x29);
    OnEmptyKeyTest([](unsigned call) {
        if (call == 100)
            SimPressKey(0x01);
    });
    uint64_t start = SimNow();
    RunSpiral();
    EXPECT_EQ(Spiral().frameCounter, 100);
    // Paced, 100 passes take 99 frames or more (see above); unpaced, the
    // rotation's 2040 port accesses a pass set the speed, with one wait at
    // the end.
    EXPECT_LT(SimNow() - start, 20u * 14286u);
}

TEST_F(SpiralTest, GraveAccentReleasedBringsThePacingBack) {
    SimPressKey(0x29);
    uint64_t releasedAt = 0;
    OnEmptyKeyTest([&releasedAt](unsigned call) {
        if (call == 50) {
            SimReleaseKey(0x29);
            releasedAt = SimNow();
        }
        if (call == 60)
            SimPressKey(0x01);
    });
    RunSpiral();
    EXPECT_EQ(Spiral().frameCounter, 60);
    // Passes 50 to 60 wait: the first for the next retrace, ten more for a
    // whole frame each.
    EXPECT_GE(SimNow() - releasedAt, 10u * 14286u);
    EXPECT_LE(SimNow() - releasedAt, 11u * 14286u);
}

TEST_F(SpiralTest, PaletteRotatesOneEntryAPassAndEntryZeroStays) {
    SimSetDacEntry(0, 1, 2, 3);
    SimSetDacEntry(255, 10, 20, 30);
    SimSetDacEntry(100, 40, 41, 42);
    RunUntilEscAt(3);
    uint8_t r, g, b;
    SimDacEntry(0, r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({1, 2, 3}));
    SimDacEntry(3, r, g, b); // 255 -> 1 -> 2 -> 3
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({10, 20, 30}));
    SimDacEntry(103, r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({40, 41, 42}));
}

} // namespace
