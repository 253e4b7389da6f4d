#include "console/platform.h"
#include "host/sim/sim.h"

#include <gtest/gtest.h>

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

TEST_F(RealTimePaceTest, ShortDelaysRunAheadALittleBeforeWaiting) {
    SimFollowRealTime(true);
    DelayMs(1);
    EXPECT_TRUE(waits.empty());
}

} // namespace

namespace {

// The sampling loops and retrace waits of the graphic screens keep to real
// time as delays do: a port read that finds the clock a second ahead waits.
TEST_F(RealTimePaceTest, RetracePollsAndAdcSamplesWaitForTheHost) {
    struct Access {
        const char* what;
        void (*run)();
    };
    const Access accesses[] = {
        {"3DAh read", [] { PortIn(0x3DA); }},
        {"ADC sample", [] { PortOut(0x22C, 0x20); }},
    };
    for (const Access& access : accesses) {
        SetUp();
        access.run();
        EXPECT_TRUE(waits.empty()) << access.what << " on the virtual clock";
        SimFollowRealTime(true);
        SimAdvance(1000000);
        access.run();
        ASSERT_EQ(waits.size(), 1u) << access.what;
        EXPECT_GT(waits[0], 500000u) << access.what;
        SimFollowRealTime(false);
    }
}

} // namespace
