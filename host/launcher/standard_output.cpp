/*
 * Keeps the reason of the first failed write to standard output in one string, which blocks later
 * writes and is read at the end of the run. GuardStandardStreams clears it, so it has to come
 * before the first write.
 */
#include "host/launcher/standard_output.h"

#include "host/messages/outside_text.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string failure;

void OpenIfClosed(int fd, int flags) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
        return;
    int opened = open("/dev/null", flags);
    // open gives the lowest free descriptor, which is often fd itself; only another number has to
    // be moved onto fd.
    if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        close(opened);
    }
}

} // namespace

void GuardStandardStreams() {
    failure.clear();
    std::signal(SIGPIPE, SIG_IGN);
    OpenIfClosed(STDIN_FILENO, O_RDONLY);
    OpenIfClosed(STDOUT_FILENO, O_RDONLY);
    OpenIfClosed(STDERR_FILENO, O_WRONLY);
}

bool WriteStandardOutput(const std::string& text) {
    if (!failure.empty())
        return false;
    // Cleared so that an older error is not reported as the reason for this one.
    errno = 0;
    bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    ok = std::fflush(stdout) == 0 && ok;
    if (!ok) {
        failure = errno != 0 ? std::strerror(errno) : "write error";
        std::clearerr(stdout);
    }
    return ok;
}

std::string StandardOutputFailure() {
    return failure;
}

void PrintMessage(const std::string& program, const std::string& message) {
    std::string line = MessageLine(program.c_str(), message);
    std::fwrite(line.data(), 1, line.size(), stderr);
}
