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
// A file written over time (a WAV recording): BeginReplacement answers the
// descriptor of the new file (or -1, with error), FinishReplacement closes
// it and, when everything was written, renames it into place; else the
// new file is removed and the old one stays.
int BeginReplacement(const std::string& path, mode_t mode, std::string& temporary,
                     std::string& error);
bool FinishReplacement(int fd, bool written, const std::string& temporary, const std::string& path,
                       std::string& error);
// mode is the new file's permissions before the umask.
bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode,
                 std::string& error);
// Removes the temporaries ("path.tmpPID-N", regular files) that runs
// killed while writing path left behind: those whose process is gone. For a
// caller that alone writes path, such as the holder of the state's lock.
void RemoveStaleTemporaries(const std::string& path);
// The one line for an output that cannot be written: "cannot write PATH: it
// is a FIFO, not a regular file; name a new file or a regular file to
// replace", or with the system's reason.
std::string CannotWrite(const std::string& path, const std::string& error);
