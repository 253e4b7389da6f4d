#include "host/files/file_replacing.h"

#include "host/files/file_kind.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names already taken (a planted link, a temporary file a killed run left)
// are passed over.
const int TemporaryNameTries = 64;

const char TemporaryMark[] = ".tmp";

int CreateTemporary(const std::string& path, mode_t mode, std::string& temporary) {
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        temporary = path + TemporaryMark + std::to_string(getpid()) + "-" + std::to_string(attempt);
        int fd =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The process id in a temporary's name "NAME.tmpPID-N", or 0 when the
// name is not one of ours for NAME.
long TemporaryOwner(const std::string& entry, const std::string& name) {
    std::string prefix = name + TemporaryMark;
    if (entry.rfind(prefix, 0) != 0)
        return 0;
    std::string rest = entry.substr(prefix.size());
    size_t dash = rest.find('-');
    const char* digits = "0123456789";
    if (dash == 0 || dash == std::string::npos || dash > 9 || dash + 1 == rest.size() ||
        rest.find_first_not_of(digits) != dash ||
        rest.find_first_not_of(digits, dash + 1) != std::string::npos)
        return 0;
    return std::stol(rest.substr(0, dash));
}

} // namespace

void RemoveStaleTemporaries(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr)
        return;
    while (const dirent* entry = readdir(entries)) {
        long owner = TemporaryOwner(entry->d_name, name);
        struct stat info;
        std::string file = (slash == std::string::npos ? "" : folder) + entry->d_name;
        if (owner > 0 && owner != getpid() && kill(static_cast<pid_t>(owner), 0) != 0 &&
            errno == ESRCH && lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            unlink(file.c_str());
    }
    closedir(entries);
}

bool ReplaceableTarget(const std::string& path, std::string& error) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return true;
        error = std::strerror(errno);
        return false;
    }
    if (S_ISREG(info.st_mode))
        return true;
    error = FileKindOf(info.st_mode);
    return false;
}

int BeginReplacement(const std::string& path, mode_t mode, std::string& temporary,
                     std::string& error) {
    if (!ReplaceableTarget(path, error))
        return -1;
    int fd = CreateTemporary(path, mode, temporary);
    if (fd < 0)
        error = std::strerror(errno);
    return fd;
}

bool FinishReplacement(int fd, bool written, const std::string& temporary, const std::string& path,
                       std::string& error) {
    int saved = errno;
    bool ok = fsync(fd) == 0 && written;
    ok = close(fd) == 0 && ok;
    // Checked again just before the rename: the path may have changed
    // while the file was written.
    if (ok && !ReplaceableTarget(path, error)) {
        unlink(temporary.c_str());
        return false;
    }
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(written ? errno : saved);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode,
                 std::string& error) {
    std::string temporary;
    int fd = BeginReplacement(path, mode, temporary, error);
    if (fd < 0)
        return false;
    bool written = WriteAll(fd, bytes);
    return FinishReplacement(fd, written, temporary, path, error);
}

std::string CannotWrite(const std::string& path, const std::string& error) {
    std::string reason = AsReason(error);
    return "cannot write " + path + ": " + reason +
           (reason != error ? "; name a new file or a regular file to replace" : "");
}
