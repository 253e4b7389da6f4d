/*
 * Plays key scripts into small programs on the simulated machine and checks when keys arrive, how
 * far the simulated clock moves and what the shots show. `Play` turns a script into steps, gives
 * them to a new `KeyScriptPlayer`, installs its `OnKeyWait` as the simulator's key wait hook and
 * then runs the program. The programs take no arguments and return nothing, so they report through
 * the globals `seen` and `port60`, which have to be reset between measurements. The launcher tests
 * near the end go through `RunLauncher` instead and compare captured output and exit codes.
 */
#include "host/launcher/key_script_player.h"

#include "console/platform.h"
#include "host/launcher/run.h"
#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"
#include "host/terminal/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the small test programs below saw.
struct Seen {
    // Number of the test that first found a key, counted from 1; it stays 0 if none did.
    int pollsBeforeKey = 0;
    int drained = 0;
    // BIOS key word, scan code in the high byte and character in the low one: 0x1E61 is scan code
    // 0x1E with "a". A later read overwrites it.
    uint16_t key = 0;
    // Simulated microseconds, so a wait of 250 ms shows as 250000.
    uint64_t elapsed = 0;
    long polls = 0;
};
Seen seen;

// Cells to the right of the text are left as they were, so a shorter text would not erase a longer
// one.
void WriteRowOne(const char* text) {
    for (uint16_t i = 0; text[i] != 0; ++i) {
        TextPoke(static_cast<uint16_t>(i * 2), static_cast<uint8_t>(text[i]));
        TextPoke(static_cast<uint16_t>(i * 2 + 1), 0x07);
    }
}

void PollUntilKey() {
    // The limit lets the run end even if no key comes; `seen.key` then stays 0.
    for (int poll = 1; poll <= 10; ++poll) {
        if (KeyWaiting()) {
            seen.pollsBeforeKey = poll;
            seen.key = KeyRead();
            return;
        }
    }
}

// Many DOS programs empty the keyboard buffer this way before they ask for a key. A key handed
// over at the first test would be thrown away here.
void DrainThenRead() {
    while (KeyWaiting()) {
        KeyRead();
        ++seen.drained;
    }
    seen.key = KeyRead();
}

void ReadTwoKeys() {
    seen.key = KeyRead();
    seen.key = KeyRead();
}

void MarkPollMarkPoll() {
    WriteRowOne("first");
    while (!KeyWaiting()) {
    }
    seen.key = KeyRead();
    WriteRowOne("after");
    while (!KeyWaiting()) {
    }
    seen.key = KeyRead();
}

void TimedBlockingRead() {
    uint64_t start = SimNow();
    seen.key = KeyRead();
    seen.elapsed = SimNow() - start;
}

// The loop has no delay of its own, so `polls` against `elapsed` shows how far the clock moves for
// an empty test.
void TightPollLoop() {
    uint64_t start = SimNow();
    while (!KeyWaiting())
        ++seen.polls;
    seen.elapsed = SimNow() - start;
    seen.key = KeyRead();
}

void MillisecondPacedLoop() {
    uint64_t start = SimNow();
    while (!KeyWaiting()) {
        ++seen.polls;
        DelayMs(1);
    }
    seen.elapsed = SimNow() - start;
    seen.key = KeyRead();
}

// Port 60h after the first key, five seconds later, and after the second.
std::vector<uint8_t> port60;

void WatchPort60() {
    KeyRead();
    port60.push_back(PortIn(0x60));
    // Long enough to show a release: letting go of the key would put its code with bit 7 set, 0xA9
    // for 0x29, in the port.
    DelayMs(5000);
    port60.push_back(PortIn(0x60));
    KeyRead();
    port60.push_back(PortIn(0x60));
}

class KeyScriptPlayerTest : public ::testing::Test {
  protected:
    // `port60` is not reset here, so the test that uses it clears it itself.
    void SetUp() override {
        SimPowerOn(MachineConfig{});
        seen = Seen{};
    }
    // The hook holds `this`, so it must be gone before the fixture is destroyed, also after a run
    // that ended by an exception.
    void TearDown() override { SimSetKeyWaitHook(nullptr); }

    void Play(const char* script, void (*program)()) {
        std::vector<ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(ParseKeyScript(script, steps, error)) << error;
        Play(steps, program);
    }
    // Takes ready-made steps, for the test that builds a Polls step by hand. The player is
    // replaced at each call while `shots` keeps growing until the test ends. The hook must be in
    // place before `SimRun`, as the program may ask for a key at once.
    void Play(const std::vector<ScriptStep>& steps, void (*program)()) {
        player = std::make_unique<KeyScriptPlayer>(
            steps, [this] { shots.push_back(SimRowText(1, 1, 5)); });
        SimSetKeyWaitHook(
            [this](bool blocking, unsigned polls) { player->OnKeyWait(blocking, polls); });
        SimRun(program);
    }

    std::unique_ptr<KeyScriptPlayer> player;
    std::vector<std::string> shots;
};

TEST_F(KeyScriptPlayerTest, AKeyWaitsForTheSecondEmptyTest) {
    Play("a", PollUntilKey);
    EXPECT_EQ(seen.pollsBeforeKey, 2);
    EXPECT_EQ(seen.key, 0x1E61);
    EXPECT_TRUE(player->Finished());
}

TEST_F(KeyScriptPlayerTest, AKeyStaysDownUntilTheScriptsNextKey) {
    port60.clear();
    Play("` Esc", WatchPort60);
    EXPECT_EQ(port60, (std::vector<uint8_t>{0x29, 0x29, 0x01}));
}

// A test's Polls step holds the next key back until that many empty tests
// in a row; fewer than the two that make a wait for a key hold nothing back.
TEST_F(KeyScriptPlayerTest, APollsStepHoldsTheKeyForThatManyEmptyTests) {
    const struct {
        uint32_t polls;
        int pollsBeforeKey;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {5, 5}, {9, 9}};
    for (const auto& c : cases) {
        // `SetUp` runs once per test, not once per case, so the results of the previous case are
        // cleared here.
        seen = Seen{};
        ScriptStep hold{ScriptStep::Polls, 0, 0};
        hold.polls = c.polls;
        Play({hold, ScriptStep{ScriptStep::Key, 0x1E61, 0}}, PollUntilKey);
        EXPECT_EQ(seen.pollsBeforeKey, c.pollsBeforeKey) << c.polls;
        EXPECT_EQ(seen.key, 0x1E61) << c.polls;
        EXPECT_TRUE(player->Finished()) << c.polls;
    }
}

TEST_F(KeyScriptPlayerTest, ALoopThatOnlyDrainsTheBufferDoesNotSwallowTheKey) {
    Play("Alt+R", DrainThenRead);
    EXPECT_EQ(seen.drained, 0);
    EXPECT_EQ(seen.key, 0x1300);
}

TEST_F(KeyScriptPlayerTest, ShotsShowTheScreenTheKeysLeft) {
    // The first shot is taken before Esc is delivered, the second after the program has drawn
    // "after". The script then runs out in the second polling loop, so the last key read is still
    // Esc.
    EXPECT_THROW(Play("shot Esc shot", MarkPollMarkPoll), KeyScriptEnded);
    EXPECT_EQ(shots, (std::vector<std::string>{"first", "after"}));
    EXPECT_EQ(seen.key, 0x011B);
}

TEST_F(KeyScriptPlayerTest, TheScriptEndingWhileTheProgramBlocksEndsTheRun) {
    EXPECT_THROW(Play("", TimedBlockingRead), KeyScriptEnded);
    // Esc satisfies the first read; the second finds the script used up and throws.
    EXPECT_THROW(Play("Esc", ReadTwoKeys), KeyScriptEnded);
    EXPECT_EQ(seen.key, 0x011B);
}

TEST_F(KeyScriptPlayerTest, AWaitOnABlockedReadSkipsToItsEnd) {
    Play("wait:250 Enter", TimedBlockingRead);
    EXPECT_EQ(seen.key, 0x1C0D);
    EXPECT_GE(seen.elapsed, 250000u);
    EXPECT_LT(seen.elapsed, 250100u);
}

// However long the wait, a loop that polls without waiting polls once a
// millisecond of it: the clock moves in the same steps for a long wait as
// for many short ones.
TEST_F(KeyScriptPlayerTest, ATightLoopPollsOnceAMillisecondOfAnyWait) {
    const uint32_t waits[] = {1000, 20000, 50000, 600000};
    for (uint32_t ms : waits) {
        seen = Seen{};
        std::string script = "wait:" + std::to_string(ms) + " Space";
        Play(script.c_str(), TightPollLoop);
        EXPECT_EQ(seen.key, 0x3920) << ms;
        // For 1000 ms this allows 1000000 up to just under 1100000 microseconds, and 998 to 1002
        // polls.
        EXPECT_GE(seen.elapsed, ms * 1000ull) << ms;
        EXPECT_LT(seen.elapsed, ms * 1000ull + 100000) << ms;
        EXPECT_GE(seen.polls, static_cast<long>(ms) - 2) << ms;
        EXPECT_LE(seen.polls, static_cast<long>(ms) + 2) << ms;
    }
}

TEST_F(KeyScriptPlayerTest, ALoopThatWaitsItselfKeepsItsOwnPace) {
    Play("wait:100 Tab", MillisecondPacedLoop);
    EXPECT_EQ(seen.key, 0x0F09);
    // The loop passes a millisecond itself each turn, which gives about 100 polls. If the player
    // added another one per poll, the count would drop to about 50.
    EXPECT_GE(seen.polls, 95);
    EXPECT_LE(seen.polls, 101);
    EXPECT_GE(seen.elapsed, 100000u);
    EXPECT_LT(seen.elapsed, 102000u);
}

void HelloThenRead() {
    WriteRowOne("HELLO");
    KeyRead();
}

void HelloThenExit() {
    WriteRowOne("HELLO");
    if (KeyRead() == 0x011B)
        ProgramExit(7);
}

TEST(ScriptedLauncherRun, ShotsAndTheEndOfRunScreenGoToStandardOutput) {
    const char* argv[] = {"probe", "--state=none", "--keys=shot"};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = RunLauncher(3, argv, "probe", HelloThenRead);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    // Exit code 3 stands for a script that ran out while the program was waiting; a bad script
    // gives 2, as tested below.
    EXPECT_EQ(code, 3);
    EXPECT_EQ(err, "probe: the key script ended while the program waits for a key\n");
    // The shot prints all 25 rows, "HELLO" and 24 empty ones, then the form feed line. The
    // end-of-run screen follows without its empty rows.
    EXPECT_EQ(out, "HELLO\n" + std::string(24, '\n') + "\f\nHELLO\n");
}

TEST(ScriptedLauncherRun, AProgramThatEndsAfterTheLastKeyKeepsItsExitCode) {
    const char* argv[] = {"probe", "--state=none", "--keys=Esc"};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = RunLauncher(3, argv, "probe", HelloThenExit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "HELLO\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(code, 7);
}

TEST(ScriptedLauncherRun, ABadScriptStopsBeforeTheRun) {
    const char* argv[] = {"probe", "--state=none", "--keys=Esc Ctrl+Up"};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = RunLauncher(3, argv, "probe", HelloThenExit);
    // Empty output shows the program was not started, since its first act is to draw "HELLO".
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "probe: bad key script token \"Ctrl+Up\" in --keys (see --help)\n");
    EXPECT_EQ(code, 2);
}

TEST(ShotForm, TheScreenIsFollowedByAFormFeedLine) {
    EXPECT_EQ(ShotText("a\nb\n"), "a\nb\n\f\n");
}

} // namespace
