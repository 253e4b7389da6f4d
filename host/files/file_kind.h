// What a path is when it is not the regular file a run wants, in the words
// of the one-line refusals.
#pragma once

#include <string>
#include <sys/stat.h>

inline const char* FileKindOf(mode_t mode) {
    if (S_ISLNK(mode))
        return "a symbolic link, not a regular file";
    if (S_ISDIR(mode))
        return "a folder, not a file";
    if (S_ISFIFO(mode))
        return "a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a regular file";
    return "not a regular file";
}

// What a path is when a folder was wanted.
inline const char* FolderKindOf(mode_t mode) {
    if (S_ISLNK(mode))
        return "a symbolic link that leads to no folder";
    if (S_ISREG(mode))
        return "a file, not a folder";
    if (S_ISFIFO(mode))
        return "a FIFO, not a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a folder";
    return "not a folder";
}

// A refusal's words after "cannot read PATH: ": what is there ("it is a
// FIFO, not a regular file"), or the system's reason as it is.
inline std::string AsReason(const std::string& why) {
    bool kind = why.rfind("a ", 0) == 0 || why.rfind("not ", 0) == 0;
    return kind ? "it is " + why : why;
}
