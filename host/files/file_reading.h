// Files the launchers read (WAV recordings, CUE sheets and their BIN files,
// the machine state): only regular files, checked before they are opened,
// so a FIFO never hangs the run and a device is never opened; and never
// more bytes than the caller's cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class FileRead { Done, Missing, TooLarge, Refused };

// Missing: nothing at path. TooLarge: more than maxBytes (error: "larger
// than 65536 bytes"). Refused: error says why in a few words ("not a
// regular file", "Permission denied").
FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes,
                         std::string& error);
// A regular file opened for reading, checked before and after the open
// (which never waits); -1 with the reason ("a FIFO, not a regular file",
// "No such file or directory").
int OpenRegularFile(const std::string& path, std::string& error);
// The size of a regular file that is only measured, not read.
bool RegularFileSize(const std::string& path, uint64_t& bytes, std::string& error);
