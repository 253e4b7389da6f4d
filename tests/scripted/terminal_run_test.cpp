// The launcher in a real terminal (a pseudo-terminal): a command-line run
// leaves the terminal alone, and keys typed while the terminal is too small
// for the screen wait until it is large enough again.
#include "tests/scripted/terminal_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(TerminalRun, ACommandLineRunLeavesTheTerminalAlone) {
    TerminalRun run("--state=none /v:7", 100, 30);
    ASSERT_TRUE(run.Started());
    int code = -1;
    ASSERT_TRUE(run.Ends(10s, code));
    EXPECT_EQ(code, 0);
    EXPECT_NE(run.Output().find("Master Volume"), std::string::npos);
    // Never the alternate screen, never a cleared screen.
    EXPECT_EQ(run.Output().find("\x1b[?1049h"), std::string::npos);
    EXPECT_EQ(run.Output().find("\x1b[2J"), std::string::npos);
}

// Esc, which leaves the mixer, typed into a terminal too small for the
// screen: nothing happens unseen; once the terminal is large enough the
// screen shows and then the key is carried out.
TEST(TerminalRun, KeysTypedIntoATooSmallTerminalWaitUntilItIsLargeEnough) {
    TerminalRun run("--state=none --input=silence", 60, 20);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitFor("the terminal has 60 x 20.", 20s)) << run.Output();
    run.Type("\x1b");
    int code = -1;
    EXPECT_FALSE(run.Ends(1500ms, code)); // held back
    size_t before = run.Output().size();
    run.Resize(100, 30);
    ASSERT_TRUE(run.Ends(20s, code)) << run.Output().substr(before);
    EXPECT_EQ(code, 0);
    // The screen was drawn before the program left it.
    EXPECT_NE(run.Output().find("About:", before), std::string::npos);
}

} // namespace
