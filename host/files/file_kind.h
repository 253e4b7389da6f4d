// What a path is when it is not the regular file a run wants, in the words
// of the one-line refusals.
#pragma once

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
