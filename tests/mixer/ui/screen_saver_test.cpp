// The screen saver's stages on the virtual clock, dimming, monitor off and
// crazy mode's tables.
#include "console/console.h"
#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/speaker.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "mixer/app/tavlin.h"
#include "mixer/ui/idle_clock.h"
#include "mixer/ui/idle_pass.h"
#include "mixer/ui/screen_saver.h"

#include <gtest/gtest.h>

namespace {

// The virtual clock counts microseconds.
const uint64_t Second = 1000000;

class ScreenSaverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every test starts with a fresh machine. The idle reference is set last, since the stages
        // are counted from it.
        SimPowerOn(MachineConfig{});
        InitTavlinModules();
        SetIdleReference();
    }
    // The key loop's own idle passes (the saver's step runs only while it is
    // enabled), until a key typed at keyAt (virtual microseconds) is
    // waiting. Each empty poll costs a millisecond.
    void IdleUntilKey(uint64_t keyAt) {
        SimSetKeyWaitHook([keyAt](bool, unsigned) {
            SimAdvance(1000);
            // The hook can be called again before the key is read; the second condition keeps it
            // from typing another one.
            if (SimNow() >= keyAt && SimKeysWaiting() == 0)
                SimTypeKey(0x1E61);
        });
        // A key may also arrive inside a pass, while the saver's step is waiting. It is left
        // unread, so a test that goes on idling has to call ReadKey first.
        do
            RunIdlePass();
        while (!KeyPressed());
        SimSetKeyWaitHook(nullptr);
    }
    // Reads red alone as the measure of brightness: 63 is full, and each fade takes 6.
    static int White() {
        uint8_t r, g, b;
        SimDacEntry(0x3F, r, g, b);
        return r;
    }
    static std::vector<std::pair<uint16_t, uint64_t>> Beeps() {
        std::vector<std::pair<uint16_t, uint64_t>> beeps;
        // The division drops the fraction, so a beep at 330.9 s counts as second 330.
        for (const Tone& t : SimTones())
            beeps.emplace_back(t.frequency, t.start / Second);
        return beeps;
    }
};

TEST_F(ScreenSaverTest, StagesFallAtTheirTimes) {
    IdleUntilKey(700 * Second);
    // Suspend after 330 s, standby after 450, off after 630, on with the key.
    // Each stage counts from the end of the previous one, so the fades' and
    // beeps' own time adds a little.
    struct Expected {
        uint16_t frequency;
        uint64_t second;
    } expected[] = {{200, 330}, {100, 450}, {50, 630}, {500, 700}};
    // Stage n falls about (n + 1) * 30 seconds after the reference: stage 10 at 330, stage 14 at
    // 450 and stage 20 at 630.
    std::vector<std::pair<uint16_t, uint64_t>> beeps = Beeps();
    ASSERT_EQ(beeps.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(beeps[i].first, expected[i].frequency);
        EXPECT_GE(beeps[i].second, expected[i].second);
        EXPECT_LE(beeps[i].second, expected[i].second + 2);
    }
    EXPECT_EQ(SimVesaPowerLog(), (std::vector<uint16_t>{0x0201, 0x0101, 0x0401, 0x0001}));
    // Stages 0 to 9 each faded once, and the later stages leave the palette alone. The key only
    // ends the waiting here; it is the main loop that restores the palette.
    EXPECT_EQ(White(), 63 - 10 * 6);
    EXPECT_EQ(Saver().idleStage, 23); // the last stage fell at about 690 s
}

TEST_F(ScreenSaverTest, FadesComeEveryThirtySeconds) {
    IdleUntilKey(95 * Second);
    // Fades at about 30, 60 and 90 seconds: 63 - 18 = 45.
    EXPECT_EQ(White(), 63 - 3 * 6);
    EXPECT_TRUE(SimTones().empty());
}

TEST_F(ScreenSaverTest, AKeyAtTwentyNineSecondsStartsTheNextPeriod) {
    IdleUntilKey(29 * Second);
    EXPECT_EQ(White(), 63);
    ReadKey();
    SetIdleReference();
    // 58 s is a time on the clock, 29 s after the reference was moved. Had it not been moved, the
    // fade due at 30 s would have come.
    IdleUntilKey(58 * Second);
    EXPECT_EQ(White(), 63);
    ReadKey();
    IdleUntilKey(SimNow() + 31 * Second);
    EXPECT_EQ(White(), 57);
}

TEST_F(ScreenSaverTest, DimmingShortensTheWayToThePowerStages) {
    DimScreen();
    EXPECT_EQ(Saver().idleStage, 2);
    EXPECT_EQ(White(), 63 - 10);
    IdleUntilKey(300 * Second);
    ASSERT_FALSE(SimTones().empty());
    EXPECT_EQ(SimTones()[0].frequency, 200);
    // DimScreen moved the counter on by two stages, so stage 10 comes two periods earlier: 330 -
    // 60 = 270.
    EXPECT_EQ(SimTones()[0].start / Second, 270u);
    DimScreenMore();
    // The suspend stage left the counter at 11, and DimScreenMore adds four.
    EXPECT_EQ(Saver().idleStage, 11 + 4);
}

TEST_F(ScreenSaverTest, DisabledSaverNeverActs) {
    ToggleScreenSaver();
    IdleUntilKey(700 * Second);
    EXPECT_TRUE(SimTones().empty());
    EXPECT_EQ(White(), 63);
}

TEST_F(ScreenSaverTest, StageTable) {
    // The cases sit at the edges: the first and last fading stage, each power stage and the stage
    // right after it, and the highest value the counter can hold.
    struct Case {
        uint8_t stage;
        SaverAction action;
    } cases[] = {
        {0, SaverAction::Fade},     {9, SaverAction::Fade},     {10, SaverAction::Suspend},
        {11, SaverAction::Nothing}, {14, SaverAction::Standby}, {15, SaverAction::Nothing},
        {20, SaverAction::Off},     {21, SaverAction::Nothing}, {255, SaverAction::Nothing}};
    for (const Case& c : cases)
        EXPECT_EQ(SaverActionFor(c.stage), c.action) << int(c.stage);
}

TEST_F(ScreenSaverTest, StageStopsAt255) {
    SetIdleStage(255);
    SimSetKeyWaitHook([](bool, unsigned) {
        // Each poll takes a whole second, so a full period passes before the key comes. The
        // counter is one byte; going on from 255 would wrap it to 0 and start the fades again.
        SimAdvance(Second);
        if (SimNow() > 100 * Second)
            SimTypeKey(0x1E61);
    });
    ScreenSaverStep();
    EXPECT_EQ(Saver().idleStage, 255);
}

TEST(IdleClock, DifferencesAcrossMinuteAndHour) {
    // An IdleTime has no hour, so a later time with a smaller minute is taken as past the hour:
    // from 59:50 to 0:25 is 25 - 3590 + 3600 = 35 s, or 3500 hundredths.
    struct Case {
        IdleTime from, to;
        uint32_t hundredths;
    } cases[] = {
        {{59, 50, 0}, {0, 25, 0}, 3500}, {{10, 0, 0}, {10, 30, 0}, 3000},
        {{10, 0, 99}, {10, 1, 0}, 1},    {{0, 0, 0}, {59, 59, 99}, 359999},
        {{12, 30, 50}, {12, 30, 50}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdleHundredths(c.from, c.to), c.hundredths);
}

TEST_F(ScreenSaverTest, MonitorOffWaitsForAKeyAndComesBack) {
    std::string message;
    SimSetKeyWaitHook([&](bool, unsigned) {
        // The row is read while MonitorOff waits, because the message is no longer there once it
        // returns.
        message = SimRowText(16, 5, 75);
        SimTypeKey(0x1E61);
    });
    MonitorOff();
    EXPECT_EQ(message, "If U C this: Your System Doesn't Support Power Management. Press A Key.");
    EXPECT_EQ(SimVesaPowerLog(), (std::vector<uint16_t>{0x0401, 0x0001}));
    EXPECT_EQ(SimKeysWaiting(), 0u); // the key was taken
    EXPECT_EQ(SimCellChar(3, 15), ' ');
}

TEST_F(ScreenSaverTest, MonitorOffTakesAnExtendedKeyWhole) {
    // The program reads an extended key as a zero followed by its scan code, here 48h, so taking
    // one character would leave half of it behind.
    SimSetKeyWaitHook([](bool, unsigned) { SimTypeKey(0x4800); }); // Up
    MonitorOff();
    SimSetKeyWaitHook(nullptr);
    EXPECT_EQ(SimKeysWaiting(), 0u);
    EXPECT_FALSE(KeyPressed()) << "the scan code of Up would run as 'H'";
}

TEST_F(ScreenSaverTest, CrazyModeOffSetsTheLockLeds) {
    SimSetShiftState(0x50); // Scroll and Caps Lock
    ToggleCrazyMode();
    EXPECT_TRUE(Saver().crazyMode);
    EXPECT_TRUE(SimLedLog().empty());
    ToggleCrazyMode();
    EXPECT_FALSE(Saver().crazyMode);
    EXPECT_EQ(SimLedLog(), (std::vector<uint8_t>{5}));
}

TEST(CrazyMode, FactorAndLedsFollowTheLevel) {
    // The factors follow 22 + level / 3, rounded down: level 40 gives 22 + 13 = 35. A negative
    // level counts as 0. The pairs 19/20, 40/41 and 69/70 lie on both sides of the points where
    // another LED joins.
    struct Case {
        int16_t level;
        uint8_t factor, leds;
    } cases[] = {{-3, 22, 0}, {0, 22, 0},  {19, 28, 0}, {20, 28, 2}, {40, 35, 2},
                 {41, 35, 6}, {69, 45, 6}, {70, 45, 7}, {128, 64, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(CrazyPaletteFactor(c.level), c.factor) << c.level;
        EXPECT_EQ(CrazyLedMask(c.level), c.leds) << c.level;
    }
}

} // namespace
