// The terminal as the front end borrows it: its size, and the terminal
// given back when a sanitizer stops the run.
#include "host/terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadAll(int fd) {
    std::string output;
    for (;;) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0)
            return output;
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return output;
        output.append(buffer, static_cast<size_t>(n));
    }
}

// The size of the terminal on standard output while it is the given one.
TerminalGeometry SizeOn(int fd) {
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    TerminalGeometry terminal = TerminalSize();
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return terminal;
}

// Cells and their pixels as the terminal says; 80x25 where it does not.
TEST(TerminalSession, TheSizeIsWhatTheTerminalSays) {
    struct Case {
        struct winsize size;
        TerminalGeometry expected;
    } cases[] = {
        {{40, 100, 1000, 800}, {100, 40, 10, 20}},
        {{50, 80, 0, 0}, {80, 50, 0, 0}},
        {{60, 200, 1800, 0}, {200, 60, 0, 0}}, // half the pixels: none
        {{0, 0, 0, 0}, {80, 25, 0, 0}},
    };
    for (Case& c : cases) {
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &c.size), 0);
        TerminalGeometry got = SizeOn(slave);
        EXPECT_EQ(got, c.expected) << got.columns << "x" << got.lines << " cells " << got.cellWidth
                                   << "x" << got.cellHeight;
        close(slave);
        close(master);
    }
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_EQ(SizeOn(pipeEnds[1]), (TerminalGeometry{80, 25}));
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

TEST(TerminalSession, ASanitizerStopGivesTheTerminalBackBeforeItsReport) {
    if (dlsym(RTLD_DEFAULT, "__sanitizer_set_death_callback") == nullptr)
        GTEST_SKIP() << "not built with a sanitizer";
    int fd = -1;
    pid_t pid = forkpty(&fd, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        std::string error;
        if (!TerminalSessionStart(error))
            _exit(100);
        volatile int big = INT_MAX;
        int overflowed = big + 1; // the sanitizer stops the process here
        _exit(overflowed == 0 ? 101 : 102);
    }
    std::string output = ReadAll(fd);
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_LT(WEXITSTATUS(status), 100) << output;
    size_t entered = output.rfind("\x1b[?1049h");
    size_t left = output.rfind("\x1b[?1049l");
    size_t report = output.find("runtime error");
    ASSERT_NE(entered, std::string::npos) << output;
    ASSERT_NE(left, std::string::npos) << output;
    EXPECT_GT(left, entered);
    ASSERT_NE(report, std::string::npos) << output;
    EXPECT_GT(report, left) << output;
}

} // namespace
