// An interactive run on a terminal (a pseudo-terminal here) asked to end by
// a signal: it ends the way Esc would, so what the user changed is kept,
// and its exit code is the signal's.
#include "tests/scripted/tavlin_launch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Reads the terminal's output until it holds text or the time is up.
bool ReadUntil(int fd, const std::string& text, std::chrono::milliseconds limit) {
    std::string output;
    Clock::time_point end = Clock::now() + limit;
    while (Clock::now() < end) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        output.append(buffer, static_cast<size_t>(n));
        if (!text.empty() && output.find(text) != std::string::npos)
            return true;
    }
    return text.empty();
}

// The terminal is read meanwhile, so the run never blocks on its output.
int WaitForExit(pid_t pid, int fd) {
    int status = 0;
    Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        if (!ReadUntil(fd, "", std::chrono::milliseconds(20)))
            usleep(20000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct EndSignal {
    int signal;
    int exitCode;
};

const EndSignal EndSignals[] = {{SIGTERM, 143}, {SIGHUP, 129}, {SIGINT, 130}};

TEST(InteractiveSignals, EndTheRunLikeEscAndKeepTheChanges) {
    char pattern[] = "/tmp/tavlin-signals-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string state = dir + "/machine.state";
    std::string option = "--state=" + state;
    for (const EndSignal& end : EndSignals) {
        std::filesystem::remove(state);
        int fd = -1;
        struct winsize size = {30, 100, 0, 0};
        pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("TERM", "xterm-256color", 1);
            execl(TAVLIN_BINARY, "tavlin", "--no-cd", option.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The main screen stands; the CD audio level is the one selected.
        ASSERT_TRUE(ReadUntil(fd, "Volume", std::chrono::seconds(20))) << end.signal;
        ASSERT_EQ(write(fd, "\x1b[A\x1b[A", 6), 6);
        ReadUntil(fd, "", std::chrono::milliseconds(800));
        kill(pid, end.signal);
        EXPECT_EQ(WaitForExit(pid, fd), end.exitCode) << end.signal;
        close(fd);
        LaunchOutput kept = Launch("--no-cd " + option + " /x");
        EXPECT_NE(kept.text.find("  CD Audio Volume   2   2\n"), std::string::npos)
            << end.signal << "\n"
            << kept.text;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
