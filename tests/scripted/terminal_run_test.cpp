// The launcher in a real terminal (a pseudo-terminal): a command-line run
// leaves the terminal alone, and keys typed while the terminal is too small
// for the screen wait until it is large enough again.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// tavlin on a pseudo-terminal of a given size; what it writes is collected.
class TerminalRun {
  public:
    TerminalRun(const std::string& arguments, unsigned short columns, unsigned short lines) {
        winsize size{lines, columns, 0, 0};
        pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid == 0) {
            setenv("TERM", "xterm-256color", 1);
            execl("/bin/sh", "sh", "-c", ("exec " TAVLIN_BINARY " " + arguments).c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~TerminalRun() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (master >= 0)
            close(master);
    }
    bool Started() const { return pid > 0; }

    // Reads for up to timeout, or until text has come.
    bool WaitFor(const std::string& text, std::chrono::milliseconds timeout) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (output.find(text) == std::string::npos && std::chrono::steady_clock::now() < end)
            Read(10);
        return output.find(text) != std::string::npos;
    }
    // Whether the program ended within timeout; its exit code in code.
    bool Ends(std::chrono::milliseconds timeout, int& code) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            Read(10);
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                while (Read(10)) {
                }
                code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
            }
        }
        return false;
    }
    void Type(const std::string& bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void Resize(unsigned short columns, unsigned short lines) {
        winsize size{lines, columns, 0, 0};
        ioctl(master, TIOCSWINSZ, &size); // the kernel tells the program (SIGWINCH)
    }
    const std::string& Output() const { return output; }

  private:
    bool Read(int milliseconds) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, milliseconds) <= 0)
            return false;
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        output.append(buffer, static_cast<size_t>(n));
        return true;
    }

    int master = -1;
    pid_t pid = -1;
    bool exited = false;
    std::string output;
};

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
