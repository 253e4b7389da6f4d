/*
 * Replaces a file by writing a temporary beside it and renaming that over the old one, so that
 * whoever opens the path finds the old content or the new, not a half-written mix. Begin checks
 * the target and creates the temporary, Append and WriteAt fill it, and Finish syncs it, checks
 * the target again and renames. A failed Finish removes the temporary, as Abandon does for one not
 * finished. fd_ carries the state: below zero, no replacement is open. RemoveStaleTemporaries
 * clears away what dead processes left.
 */
#include "host/files/file_replacing.h"

#include "host/files/file_kind.h"
#include "host/files/file_writing.h"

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
        // Placed in the target's own folder, since rename cannot cross file systems. Process 1234
        // replacing save.bin tries save.bin.tmp1234-0 first.
        temporary = path + TemporaryMark + std::to_string(getpid()) + "-" + std::to_string(attempt);
        int fd =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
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
    // At most 9 digits before the dash, so stol cannot overflow even a 32-bit long. For save.bin,
    // the entry save.bin.tmp1234-0 gives 1234 and save.bin.tmp1234-x gives 0.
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
        // Signal 0 sends nothing and just tests for the process. ESRCH means it is gone; EPERM
        // means it runs under another user, so its file stays. owner > 0 matters because kill with
        // 0 addresses the caller's own process group.
        if (owner > 0 && owner != getpid() && kill(static_cast<pid_t>(owner), 0) != 0 &&
            errno == ESRCH && lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            unlink(file.c_str());
    }
    closedir(entries);
}

FileWrite ReplaceableTarget(const std::string& path, std::string& error) {
    struct stat info;
    // lstat, so that a symbolic link is refused rather than followed. A path with nothing there
    // may be written.
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return FileWrite::Done;
        error = std::strerror(errno);
        return FileWrite::Failed;
    }
    if (S_ISREG(info.st_mode))
        return FileWrite::Done;
    error = FileKindOf(info.st_mode);
    return FileWrite::Refused;
}

FileWrite FileReplacement::Begin(const std::string& path, mode_t mode, std::string& error) {
    Abandon();
    FileWrite target = ReplaceableTarget(path, error);
    if (target != FileWrite::Done)
        return target;
    fd_ = CreateTemporary(path, mode, temporary_);
    // temporary_ still has the last name tried, but with fd_ below zero Abandon does not unlink
    // it.
    if (fd_ < 0) {
        error = std::strerror(errno);
        return FileWrite::Failed;
    }
    path_ = path;
    return FileWrite::Done;
}

bool FileReplacement::Append(const void* data, size_t bytes) {
    return fd_ >= 0 && WriteAll(fd_, data, bytes);
}

bool FileReplacement::WriteAt(const void* data, size_t bytes, off_t offset) {
    // A short write counts as a failure and is not continued.
    return fd_ >= 0 && pwrite(fd_, data, bytes, offset) == static_cast<ssize_t>(bytes);
}

FileWrite FileReplacement::Finish(bool written, std::string& error) {
    // After a failed write, errno still has its reason; it is kept here because fsync and close
    // can overwrite it. Nothing that sets errno may come between that write and Finish.
    int saved = errno;
    bool ok = fsync(fd_) == 0 && written;
    // close stands first in the test so that the descriptor is released even when the sync or a
    // write failed.
    ok = close(fd_) == 0 && ok;
    fd_ = -1;
    // Checked again just before the rename: the path may have changed
    // while the file was written.
    FileWrite result = ok ? ReplaceableTarget(path_, error) : FileWrite::Done;
    if (result == FileWrite::Done && (!ok || rename(temporary_.c_str(), path_.c_str()) != 0)) {
        error = std::strerror(written ? errno : saved);
        result = FileWrite::Failed;
    }
    if (result != FileWrite::Done)
        unlink(temporary_.c_str());
    return result;
}

void FileReplacement::Abandon() {
    if (fd_ < 0)
        return;
    close(fd_);
    fd_ = -1;
    unlink(temporary_.c_str());
}

FileWrite ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode,
                      std::string& error) {
    FileReplacement file;
    FileWrite begun = file.Begin(path, mode, error);
    if (begun != FileWrite::Done)
        return begun;
    bool written = file.Append(bytes.data(), bytes.size());
    return file.Finish(written, error);
}

std::string CannotWrite(const std::string& path, FileWrite result, const std::string& error) {
    // A refusal's error names a kind of file, as FileKindOf words it, and so reads on from "it
    // is".
    if (result == FileWrite::Refused)
        return "cannot write " + path + ": it is " + error +
               "; name a new file or a regular file to replace";
    return "cannot write " + path + ": " + error;
}
