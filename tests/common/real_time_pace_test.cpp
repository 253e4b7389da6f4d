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
