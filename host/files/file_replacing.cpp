#include "host/files/file_replacing.h"

#include "host/files/file_kind.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names already taken (a planted link, a temporary file a killed run left)
// are passed over.
const int TemporaryNameTries = 64;

int CreateTemporary(const std::string& path, mode_t mode, std::string& temporary) {
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        temporary = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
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

} // namespace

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

bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode,
                 std::string& error) {
    if (!ReplaceableTarget(path, error))
        return false;
    std::string temporary;
    int fd = CreateTemporary(path, mode, temporary);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    int saved = errno;
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    // Checked again just before the rename: the path may have changed
    // while the file was written.
    if (ok && !ReplaceableTarget(path, error)) {
        unlink(temporary.c_str());
        return false;
    }
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(ok ? errno : saved);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
