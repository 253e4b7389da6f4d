// The terminal given back when a sanitizer stops the run: the report comes
// after the terminal's leave sequence, so it stays on the screen.
#include "host/terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <climits>
#include <dlfcn.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Ends when the other side has closed or nothing arrives for ten seconds, and returns what came
// until then.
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

TEST(TerminalSession, ASanitizerStopGivesTheTerminalBackBeforeItsReport) {
    if (dlsym(RTLD_DEFAULT, "__sanitizer_set_death_callback") == nullptr)
        GTEST_SKIP() << "not built with a sanitizer";
    int fd = -1;
    // The child's standard streams are the new terminal, so the session's sequences and the report
    // reach fd in the order they were written.
    pid_t pid = forkpty(&fd, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        std::string error;
        // Exit codes from 100 up belong to the child's own exits, so a code below 100 means it was
        // stopped before them.
        if (!TerminalSessionStart(error))
            _exit(100);
        // volatile keeps the compiler from working out the sum itself.
        volatile int big = INT_MAX;
        int overflowed = big + 1; // the sanitizer stops the process here
        _exit(overflowed == 0 ? 101 : 102);
    }
    // Reading comes before waitpid, since a child blocked on a full terminal buffer would not end.
    std::string output = ReadAll(fd);
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_LT(WEXITSTATUS(status), 100) << output;
    // The last enter and leave count, and the report must follow that leave.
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
