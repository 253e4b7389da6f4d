/*
 * Reads, opens or measures a file by path and refuses what is not a regular file. The three entry
 * points begin with CheckRegular, which uses stat, so a symbolic link is judged by what it leads
 * to. The two that go on to open the file check the descriptor again with fstat, as the path may
 * name something else by then. Reasons go out through error as short phrases for callers to build
 * into their messages.
 */
#include "host/files/file_reading.h"

#include "host/files/file_kind.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// stat first: what is not a regular file is refused without being opened.
FileRead CheckRegular(const std::string& path, struct stat& info, std::string& error) {
    // ENOENT leaves error untouched for the caller to word. Other failures, such as a parent that
    // is not a folder, count as Refused.
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return FileRead::Missing;
        error = std::strerror(errno);
        return FileRead::Refused;
    }
    if (!S_ISREG(info.st_mode)) {
        error = FileKindOf(info.st_mode);
        return FileRead::Refused;
    }
    return FileRead::Done;
}

std::string LargerThan(size_t maxBytes) {
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

FileRead ReadAll(int fd, size_t maxBytes, std::string& bytes, std::string& error) {
    bytes.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            return FileRead::Refused;
        }
        if (n == 0)
            return FileRead::Done;
        // Tested before appending, so bytes does not grow past maxBytes. A file of exactly
        // maxBytes is still Done.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            error = LargerThan(maxBytes);
            return FileRead::TooLarge;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

} // namespace

int OpenRegularFile(const std::string& path, std::string& error) {
    struct stat info;
    // error has to come in empty, because the test below takes text in it as a refusal.
    if (CheckRegular(path, info, error) == FileRead::Missing)
        error = std::strerror(ENOENT);
    if (!error.empty())
        return -1;
    // O_NONBLOCK: should a FIFO have taken the file's place since the check,
    // the open does not wait for a writer, and fstat refuses it.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A regular mode in this branch means that fstat itself failed. errno is read before close
        // can change it.
        error = S_ISREG(info.st_mode) ? std::strerror(errno) : FileKindOf(info.st_mode);
        close(fd);
        return -1;
    }
    return fd;
}

FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes,
                         std::string& error) {
    struct stat before;
    FileRead checked = CheckRegular(path, before, error);
    if (checked != FileRead::Done)
        return checked;
    // Spares opening a file already known to be too big. ReadAll counts again, since the file can
    // grow after this.
    if (static_cast<uint64_t>(before.st_size) > maxBytes) {
        error = LargerThan(maxBytes);
        return FileRead::TooLarge;
    }
    // O_NONBLOCK: should a FIFO have taken the file's place since the check,
    // the open does not wait for a writer, and fstat refuses it.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return errno == ENOENT ? FileRead::Missing : FileRead::Refused;
    }
    struct stat opened;
    FileRead read = FileRead::Refused;
    if (fstat(fd, &opened) != 0)
        error = std::strerror(errno);
    else if (!S_ISREG(opened.st_mode))
        error = FileKindOf(opened.st_mode);
    else
        read = ReadAll(fd, maxBytes, bytes, error);
    close(fd);
    return read;
}

bool RegularFileSize(const std::string& path, uint64_t& bytes, std::string& error) {
    struct stat info;
    FileRead checked = CheckRegular(path, info, error);
    if (checked == FileRead::Missing)
        error = "no such file";
    if (checked != FileRead::Done)
        return false;
    bytes = static_cast<uint64_t>(info.st_size);
    return true;
}
