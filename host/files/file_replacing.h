// Files the launchers write (the machine state, PNG shots): the new
// contents go into a temporary file beside the old one, created exclusively
// and never through a link, and are renamed into place when complete, so a
// reader sees the old file or the new one. Only a regular file is replaced:
// a device, FIFO, link or folder at the path is left alone.
#pragma once

#include <string>
#include <sys/types.h>

// True when path names nothing or a regular file; error says what is there
// otherwise ("a device, not a regular file").
bool ReplaceableTarget(const std::string& path, std::string& error);
// mode is the new file's permissions before the umask.
bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode,
                 std::string& error);
