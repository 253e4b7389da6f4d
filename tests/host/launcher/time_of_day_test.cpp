// The machine's time of day at power-on: --clock is outside input, and the
// host's local time is the default, so runs seconds apart seed the program
// differently while runs at one --clock come out alike.
#include "host/launcher/time_of_day.h"

#include "console/key_codes.h"
#include "host/launcher/options.h"
#include "host/sim/cd_drive.h"
#include "tests/scripted/scripted_run.h"

#include <ctime>
#include <gtest/gtest.h>
#include <set>

namespace {

struct Start {
    int hour, minute, second, hundredths;
};

// Takes just the four time fields out of the configuration, so that a table row such as {8, 5, 3,
// 7} can stand for them.
Start StartOf(const MachineConfig& m) {
    return {m.startHour, m.startMinute, m.startSecond, m.startHundredths};
}

TEST(TimeOfDay, ClockValuesAreReadExactlyOrRefused) {
    // Each field has exactly two digits, and the hundredths may be left out but not shortened:
    // "12:00:00.5" is refused, not read as 5 or 50 hundredths.
    const struct {
        const char* text;
        bool good;
        Start start;
    } cases[] = {
        {"12:00:00", true, {12, 0, 0, 0}},
        {"00:00:00.00", true, {0, 0, 0, 0}},
        {"23:59:59.99", true, {23, 59, 59, 99}},
        {"08:05:03.07", true, {8, 5, 3, 7}},
        {"24:00:00", false, {}},
        {"12:60:00", false, {}},
        {"12:00:60", false, {}},
        {"1:00:00", false, {}},
        {"12:00:00.5", false, {}},
        {"12:00:00.500", false, {}},
        {"12-00-00", false, {}},
        {"12:00:00,00", false, {}},
        {"+1:00:00", false, {}},
        {"12:0a:00", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        MachineConfig machine;
        machine.startHour = 7; // what a refused value must leave
        EXPECT_EQ(ParseTimeOfDay(c.text, machine), c.good) << c.text;
        Start got = StartOf(machine);
        // A refusal must leave nothing half written: after "12:60:00" the hour is still 7, not 12.
        // The other fields stay at 0, as in a new MachineConfig.
        Start want = c.good ? c.start : Start{7, 0, 0, 0};
        EXPECT_EQ(got.hour, want.hour) << c.text;
        EXPECT_EQ(got.minute, want.minute) << c.text;
        EXPECT_EQ(got.second, want.second) << c.text;
        EXPECT_EQ(got.hundredths, want.hundredths) << c.text;
    }
}

TEST(TimeOfDay, TheLauncherStartsAtTheHostsLocalTimeUnlessClockFixesIt) {
    const char* fixed[] = {"tavlin", "--clock=06:07:08.09"};
    LaunchOptions options = ParseLaunchOptions(2, fixed);
    ASSERT_TRUE(options.error.empty()) << options.error;
    Start start = StartOf(options.machine);
    // Packs three fields into one number: 6 * 10000 + 7 * 100 + 8 = 60708.
    EXPECT_EQ(start.hour * 10000 + start.minute * 100 + start.second, 60708);
    EXPECT_EQ(start.hundredths, 9);

    const char* bad[] = {"tavlin", "--clock=6:07:08"};
    options = ParseLaunchOptions(2, bad);
    EXPECT_EQ(options.error, "bad option --clock=6:07:08");
    EXPECT_FALSE(options.hint.empty());

    const char* plain[] = {"tavlin"};
    // Read before the launcher reads its own clock, so the launcher can be level or ahead but not
    // behind.
    std::time_t before = std::time(nullptr);
    options = ParseLaunchOptions(1, plain);
    std::tm local{};
    ASSERT_NE(localtime_r(&before, &local), nullptr);
    long want = (local.tm_hour * 60L + local.tm_min) * 60 + local.tm_sec;
    long got = (options.machine.startHour * 60L + options.machine.startMinute) * 60 +
               options.machine.startSecond;
    // With the host at 23:59:59 (86399) and the launcher at 00:00:00 (0) this gives (0 - 86399 +
    // 86400) % 86400 = 1. A launcher one second behind would give 86399 and fail.
    long apart = (got - want + 86400) % 86400; // across midnight too
    EXPECT_LE(apart, 2) << "launcher's clock " << got << " s, the host's " << want << " s";
}

// The minute the random seek (_) plays on the default disc, the machine
// started at the given time.
uint32_t RandomMinuteAt(const char* clock) {
    MachineConfig machine;
    EXPECT_TRUE(ParseTimeOfDay(clock, machine));
    uint32_t minute = 0;
    ScriptedRun script(machine);
    // A CD second has 75 sectors, so a minute has 4500 and position 9000 is minute 2. The position
    // is read between the two keys, before Esc ends the program.
    script.Key(bios_key::Char('_'))
        .Then([&minute] { minute = SimCdDrive('D').position / (60 * 75); })
        .Key(bios_key::Esc);
    EXPECT_EQ(script.Run(), 0);
    return minute;
}

TEST(TimeOfDay, TheRandomMinuteFollowsTheClock) {
    // The same clock must give the same minute. Of four different starts two may still land on one
    // minute, so three distinct values are enough.
    EXPECT_EQ(RandomMinuteAt("09:30:15.40"), RandomMinuteAt("09:30:15.40"));
    std::set<uint32_t> minutes;
    for (const char* clock : {"09:30:15.40", "09:30:17.40", "09:30:19.40", "09:30:21.40"})
        minutes.insert(RandomMinuteAt(clock));
    EXPECT_GE(minutes.size(), 3u) << "runs two seconds apart seed the generator alike";
}

} // namespace
