#include "console/platform.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

class RealTimePaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SimPowerOn(MachineConfig{});
        waits.clear();
        SimSetRealTimeWait([this](uint64_t microseconds) { waits.push_back(microseconds); });
    }
    void TearDown() override {
        SimFollowRealTime(false);
        SimSetRealTimeWait(nullptr);
    }
    std::vector<uint64_t> waits;
};

TEST_F(RealTimePaceTest, AVirtualClockNeverWaitsForTheHost) {
    DelayMs(1000);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(SimNow(), 1000000u);
}

TEST_F(RealTimePaceTest, ADelayAheadOfRealTimeWaitsForTheHostToCatchUp) {
    SimFollowRealTime(true);
    DelayMs(1000);
    ASSERT_EQ(waits.size(), 1u);
    // The host took a little of that second already between the two calls.
    EXPECT_LE(waits[0], 1000000u);
    EXPECT_GT(waits[0], 500000u);
}

// A host that wakes 30 ms late from the wait: the delay (a beep's length)
// stays the program's; the next key test catches up with the host.
TEST_F(RealTimePaceTest, ADelayLastsItsLengthWhenTheHostWakesLate) {
    SimSetRealTimeWait([](uint64_t microseconds) {
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds + 30000));
    });
    SimFollowRealTime(true);
    DelayMs(100);
    EXPECT_EQ(SimNow(), 100000u);
    KeyWaiting();
    EXPECT_GE(SimNow(), 130000u);
}

// A wait that leaves leads under 50 ms alone: once the clock has read a
// lead under it, pacing tells the wait 0 without reading the host's clock
// until the program passes that reading plus the lead, or the wait sets a
// shorter one. Without a lead every pace past the slack reads the lead.
TEST_F(RealTimePaceTest, PacingUnderTheWaitsLeadDoesNotReadRealTime) {
    struct Case {
        const char* what;
        uint64_t lead;
        uint64_t shorterLeadAfterStep; // 0: the lead stays
        bool measured[4];              // whether each step's wait got the lead read
    };
    const Case cases[] = {
        {"no lead", 0, 0, {true, true, true, true}},
        {"a 50 ms lead", 50000, 0, {true, false, false, true}},
        {"a lead cut to 16 ms", 50000, 2, {true, false, true, true}},
    };
    // The program's clock ahead of real time, as far as each step takes it.
    const uint64_t Steps[] = {10000, 20000, 30000, 60000};
    for (const Case& c : cases) {
        waits.clear();
        SimSetPaceLead(c.lead);
        SimFollowRealTime(true);
        uint64_t start = SimNow();
        for (size_t step = 0; step < 4; ++step) {
            SimAdvance(start + Steps[step] - SimNow());
            SimPaceRealTime();
            if (c.shorterLeadAfterStep == step + 1)
                SimSetPaceLead(16000);
        }
        ASSERT_EQ(waits.size(), 4u) << c.what;
        for (size_t step = 0; step < 4; ++step) {
            if (c.measured[step]) {
                EXPECT_LE(waits[step], Steps[step]) << c.what << ", step " << step;
                EXPECT_GT(waits[step], Steps[step] / 2) << c.what << ", step " << step;
            } else
                EXPECT_EQ(waits[step], 0u) << c.what << ", step " << step;
        }
        SimFollowRealTime(false);
    }
}

// Following real time anew (a tab back from the background) forgets the
// lead read before.
TEST_F(RealTimePaceTest, FollowingRealTimeAnewReadsTheLeadAgain) {
    SimSetPaceLead(50000);
    SimFollowRealTime(true);
    SimAdvance(40000);
    SimPaceRealTime();
    SimFollowRealTimeAhead(30000);
    SimAdvance(5000);
    SimPaceRealTime();
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_LE(waits[1], 35000u); // the 30 ms it stands ahead and the 5 ms since
    EXPECT_GT(waits[1], 30000u);
}

// A wait that follows real time anew itself (a tab back from the
// background) voids the reading it was called with.
TEST_F(RealTimePaceTest, AWaitThatFollowsRealTimeAnewVoidsTheLeadRead) {
    bool rebase = true;
    SimSetRealTimeWait([&](uint64_t microseconds) {
        waits.push_back(microseconds);
        if (rebase)
            SimFollowRealTimeAhead(30000);
        rebase = false;
    });
    SimSetPaceLead(50000);
    SimFollowRealTime(true);
    SimAdvance(40000);
    SimPaceRealTime(); // 40 ms ahead, then 30 ms
    SimAdvance(5000);
    SimPaceRealTime();
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_LE(waits[1], 35000u);
    EXPECT_GT(waits[1], 30000u);
}

TEST_F(RealTimePaceTest, ShortDelaysRunAheadALittleBeforeWaiting) {
    SimFollowRealTime(true);
    DelayMs(1);
    EXPECT_TRUE(waits.empty());
}

} // namespace

namespace {

using RetracePaceTest = RealTimePaceTest;

TEST_F(RetracePaceTest, TheRetraceAndTheBankSwitchLetTheHostCatchUp) {
    struct Case {
        const char* what;
        void (*call)();
    };
    const Case cases[] = {
        {"retrace",
         [] {
             while ((PortIn(0x3DA) & 0x08) == 0) {
             }
         }},
        {"bank switch", [] { VesaSetBank(1); }},
    };
    for (const Case& c : cases) {
        waits.clear();
        SimFollowRealTime(true);
        SimAdvance(1000000);
        c.call();
        ASSERT_EQ(waits.size(), 1u) << c.what;
        EXPECT_GT(waits[0], 500000u) << c.what;
        SimFollowRealTime(false);
    }
}

// The palette's retrace wait (the retrace's end, then its start) on a clock
// that follows real time: the end is seen, the start is reached without
// reading through the frame, and each pass takes one frame.
TEST_F(RetracePaceTest, AnInteractiveRetraceWaitSeesEachRetraceEndAndTheNextBegin) {
    const uint64_t FramePeriod = 14286;
    const int ReadLimit = 1000; // a frame read through would be 14,000
    SimFollowRealTime(true);
    while ((PortIn(0x3DA) & 0x08) == 0) {
    }
    uint64_t start = SimNow();
    const int Frames = 5;
    for (int frame = 0; frame < Frames; ++frame) {
        int reads = 0;
        while ((PortIn(0x3DA) & 0x08) != 0 && reads < ReadLimit)
            ++reads;
        ASSERT_LT(reads, ReadLimit) << "the retrace never ended, frame " << frame;
        reads = 0;
        while ((PortIn(0x3DA) & 0x08) == 0 && reads < ReadLimit)
            ++reads;
        ASSERT_LT(reads, ReadLimit) << "the retrace never began, frame " << frame;
    }
    uint64_t elapsed = SimNow() - start;
    EXPECT_GE(elapsed, Frames * FramePeriod - 100);
    EXPECT_LE(elapsed, Frames * FramePeriod + 100);
}

TEST_F(RetracePaceTest, AVirtualClockRunsThroughRetracesWithoutWaiting) {
    for (int frame = 0; frame < 5; ++frame) {
        while ((PortIn(0x3DA) & 0x08) != 0) {
        }
        while ((PortIn(0x3DA) & 0x08) == 0) {
        }
    }
    EXPECT_TRUE(waits.empty());
}

} // namespace

namespace {

// The oscilloscope's sampling loop keeps to real time as delays do: a
// sample taken with the clock a second ahead waits; on the virtual clock it
// never does.
TEST_F(RealTimePaceTest, AdcSamplesLetTheHostCatchUp) {
    PortOut(0x22C, 0x20);
    EXPECT_TRUE(waits.empty());
    SimFollowRealTime(true);
    SimAdvance(1000000);
    PortOut(0x22C, 0x20);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_GT(waits[0], 500000u);
}

} // namespace
