// tavlin as a user runs it in a terminal: on a pseudo-terminal of a given
// size, typed into, what it writes collected.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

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
