#include "host/launcher/state_lock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::chrono::milliseconds RetryInterval(10);
// A command-line run takes well under a second; waiting longer is worth a line.
const std::chrono::seconds LongWait(2);

const char InteractiveKind[] = "interactive";
const char UnattendedKind[] = "unattended";

struct Holder {
    long pid = 0;
    bool interactive = false;
};

Holder ReadHolder(int fd) {
    char text[64] = {};
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    Holder holder;
    if (n <= 0)
        return holder;
    char* end = nullptr;
    holder.pid = std::strtol(text, &end, 10);
    holder.interactive = end != nullptr && std::strncmp(end, " interactive", 12) == 0;
    return holder;
}

// The record only serves the waiting runs' notice: a failed write is no
// reason to stop.
void WriteHolder(int fd, bool interactive) {
    std::string text =
        std::to_string(getpid()) + " " + (interactive ? InteractiveKind : UnattendedKind) + "\n";
    [[maybe_unused]] int cleared = ftruncate(fd, 0);
    [[maybe_unused]] ssize_t written = pwrite(fd, text.data(), text.size(), 0);
}

std::string WaitNotice(const Holder& holder, const std::string& lockPath) {
    std::string who = holder.pid > 0 ? " (pid " + std::to_string(holder.pid) + ")" : "";
    if (holder.interactive)
        return "waiting for the interactive run" + who + " that holds this machine (" + lockPath +
               ") to end";
    return "waiting for the run" + who + " that holds this machine (" + lockPath + ")";
}

int OpenLockFile(const std::string& lockPath, std::string& error) {
    int fd = open(lockPath.c_str(),
                  O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open the lock " + lockPath + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "the lock " + lockPath + " is not a regular file";
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

StateLock::~StateLock() {
    Release();
}

bool StateLock::Take(const std::string& statePath, bool interactive,
                     const std::function<void(const std::string&)>& notice, std::string& error) {
    Release();
    std::string lockPath = statePath + ".lock";
    int lock = OpenLockFile(lockPath, error);
    if (lock < 0)
        return false;
    // Polled rather than blocked on, so that the notice can follow what the
    // holder is and how long the wait has lasted.
    Clock::time_point start = Clock::now();
    bool told = false;
    while (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = "cannot lock " + lockPath + ": " + std::strerror(errno);
            close(lock);
            return false;
        }
        Holder holder = ReadHolder(lock);
        if (!told && (holder.interactive || Clock::now() - start >= LongWait)) {
            notice(WaitNotice(holder, lockPath));
            told = true;
        }
        std::this_thread::sleep_for(RetryInterval);
    }
    WriteHolder(lock, interactive);
    fd = lock;
    return true;
}

void StateLock::Release() {
    if (fd < 0)
        return;
    [[maybe_unused]] int cleared = ftruncate(fd, 0);
    close(fd); // and the lock with it
    fd = -1;
}
