#include "host/launcher/state_lock.h"

#include "host/files/file_kind.h"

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
// reason to stop. It is written over the last one at a fixed width, padded
// with blanks, so the file is never truncated.
const size_t HolderBytes = 32;

void WriteHolder(int fd, bool interactive) {
    std::string text =
        std::to_string(getpid()) + " " + (interactive ? InteractiveKind : UnattendedKind);
    text.resize(HolderBytes - 1, ' ');
    text += "\n";
    [[maybe_unused]] ssize_t written = pwrite(fd, text.data(), text.size(), 0);
}

std::string WaitNotice(const Holder& holder, const std::string& lockPath) {
    std::string who = holder.pid > 0 ? " (pid " + std::to_string(holder.pid) + ")" : "";
    if (holder.interactive)
        return "waiting for the interactive run" + who + " that holds this machine (" + lockPath +
               ") to end";
    return "waiting for the run" + who + " that holds this machine (" + lockPath + ")";
}

std::string Refusal(const std::string& lockPath, const std::string& what) {
    return "the lock " + lockPath + " is " + what +
           "; remove it, or use --state=none to keep nothing";
}

// Opened without following a link and without waiting on a FIFO; only a
// regular file of one name is used, so that no write through the lock
// reaches another file. A folder the run cannot write gives a read-only
// descriptor, or none when the lock file is not there.
int OpenLockFile(const std::string& lockPath, std::string& readOnly, std::string& error) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    std::string folder = lockPath.substr(0, lockPath.rfind('/') + 1);
    int fd = -1;
    if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
        readOnly = std::strerror(errno);
    else
        fd = open(lockPath.c_str(), O_RDWR | O_CREAT | flags, 0600);
    if (fd < 0 && readOnly.empty() && (errno == EROFS || errno == EACCES))
        readOnly = std::strerror(errno);
    if (fd < 0 && !readOnly.empty()) {
        fd = open(lockPath.c_str(), O_RDONLY | flags);
        if (fd < 0 && errno == ENOENT)
            return -1; // nothing to lock: the run only reads
    }
    struct stat info;
    if (fd < 0 && errno == ELOOP && lstat(lockPath.c_str(), &info) == 0) {
        error = Refusal(lockPath, FileKindOf(info.st_mode));
        return -1;
    }
    if (fd < 0) {
        error = "cannot open the lock " + lockPath + ": " + std::strerror(errno);
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink > 1) {
        error = Refusal(lockPath, !S_ISREG(info.st_mode)
                                      ? FileKindOf(info.st_mode)
                                      : "a file with " + std::to_string(info.st_nlink) +
                                            " names (a hard link)");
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
    error.clear();
    std::string lockPath = statePath + ".lock";
    int lock = OpenLockFile(lockPath, readOnly, error);
    if (lock < 0)
        return error.empty();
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
    if (readOnly.empty())
        WriteHolder(lock, interactive);
    fd = lock;
    return true;
}

void StateLock::Release() {
    readOnly.clear();
    if (fd < 0)
        return;
    close(fd); // and the lock with it
    fd = -1;
}
