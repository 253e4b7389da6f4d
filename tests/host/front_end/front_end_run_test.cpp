#include "host/front_end/front_end_run.h"

#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using Micros = FrontEndRun::Micros;

// A front end that notes how it is served, lets the real time it is asked
// for pass, and types a key at the serve the test names.
class NotedRun : public FrontEndRun {
  public:
    std::vector<long> serves; // microseconds asked for, each time
    size_t typeAt = 0;        // type a key at this serve (1-based), 0 never
    bool lookDue = false;
    uint64_t slack = 0;

  protected:
    void Serve(Micros upTo) override {
        serves.push_back(static_cast<long>(upTo.count()));
        std::this_thread::sleep_for(upTo);
        if (serves.size() == typeAt)
            SimTypeKey(0x1E61);
    }
    Micros KeyWaitSlice() const override { return Micros(3000); }
    bool LookDue() override { return lookDue; }
    uint64_t RealTimeSlack() const override { return slack; }
};

class FrontEndRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SimPowerOn(MachineConfig{});
        SimFollowRealTime(true);
    }
    void TearDown() override { SimFollowRealTime(false); }
    NotedRun run;
};

TEST_F(FrontEndRunTest, AKeyReadWaitsInSlicesUntilAKeyComesAndTheClockGoesOn) {
    run.typeAt = 3;
    uint64_t before = SimNow();
    run.OnKeyWait(true, 0);
    EXPECT_EQ(run.serves, (std::vector<long>{3000, 3000, 3000}));
    EXPECT_EQ(SimKeysWaiting(), 1u);
    EXPECT_GE(SimNow() - before, 9000u); // the sound went on meanwhile
}

TEST_F(FrontEndRunTest, AProgramSpinningAtItsKeyTestsSleepsAtEveryOtherTest) {
    for (unsigned polls = 1; polls <= 8; ++polls)
        run.OnKeyWait(false, polls);
    // From the fourth empty test in a row on; the test after a sleep has
    // the sleep behind it.
    EXPECT_EQ(run.serves, (std::vector<long>{1000, 1000, 1000}));
}

TEST_F(FrontEndRunTest, AProgramThatWaitsBetweenItsTestsIsPacedByThoseWaits) {
    for (unsigned polls = 1; polls <= 6; ++polls) {
        run.OnKeyWait(false, polls);
        run.OnRealTimeWait(0); // its own delay, slept off or not
    }
    EXPECT_TRUE(run.serves.empty());
    // A polling loop is still served when a look is due.
    run.lookDue = true;
    run.OnKeyWait(false, 7);
    EXPECT_EQ(run.serves, (std::vector<long>{0}));
}

TEST_F(FrontEndRunTest, AClockAheadIsSleptOffBeyondTheSlack) {
    run.slack = 5000;
    run.OnRealTimeWait(4999);
    EXPECT_TRUE(run.serves.empty());
    auto start = std::chrono::steady_clock::now();
    run.OnRealTimeWait(6000);
    EXPECT_GE(std::chrono::steady_clock::now() - start, Micros(6000));
    ASSERT_FALSE(run.serves.empty());
    EXPECT_LE(run.serves.front(), 6000);
}

// The clock learns the slack at each wait (it changes with the screen's
// mode), so it need not measure a lead the front end lets be.
TEST_F(FrontEndRunTest, EachWaitTellsTheClockTheLeadItLetsBe) {
    for (uint64_t slack : {50000u, 16000u, 0u}) {
        run.slack = slack;
        run.OnRealTimeWait(0);
        EXPECT_EQ(SimPaceLead(), slack);
    }
}

TEST_F(FrontEndRunTest, ALiveRunTakesTheProgramsWaitsUntilItEnds) {
    {
        LiveRun live([this](bool blocking, unsigned polls) { run.OnKeyWait(blocking, polls); },
                     [this](uint64_t ahead) { run.OnRealTimeWait(ahead); });
        run.typeAt = 1;
        EXPECT_EQ(SimKeyRead(), 0x1E61); // the read waited for the front end's key
        EXPECT_TRUE(SimFollowsRealTime());
    }
    EXPECT_FALSE(SimFollowsRealTime());
    EXPECT_THROW(SimKeyRead(), SimNoInput); // no hook: nobody types
}

} // namespace
