// Files the launchers write (the machine state, PNG shots): the new
// contents go into a temporary file beside the old one, created exclusively
// and never through a link, and are renamed into place when complete, so a
// reader sees the old file or the new one. Only a regular file is replaced:
// a device, FIFO, link or folder at the path is left alone.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// What became of a write: Refused when something other than a regular
// file is at the path (error names it: "a FIFO, not a regular file"),
// Failed with the system's reason in error ("No space left on device").
enum class FileWrite { Done, Refused, Failed };

// Done when path names nothing or a regular file.
FileWrite ReplaceableTarget(const std::string& path, std::string& error);

// A file written over time (a WAV recording): Begin creates the new file,
// Append and WriteAt write into it, and Finish closes it and, when
// everything was written, renames it into place; else, or when it is never
// finished, the new file is removed and the old one stays.
class FileReplacement {
  public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement() { Abandon(); }
    // mode is the new file's permissions before the umask.
    FileWrite Begin(const std::string& path, mode_t mode, std::string& error);
    bool Open() const { return fd_ >= 0; }
    // False when not all was written (errno says why).
    bool Append(const void* data, size_t bytes);
    bool WriteAt(const void* data, size_t bytes, off_t offset);
    // written: whether the caller has all it wanted in the file; when not,
    // error is the reason errno held at the call.
    FileWrite Finish(bool written, std::string& error);
    void Abandon();

  private:
    int fd_ = -1;
    std::string path_, temporary_;
};

// The whole of bytes, replacing path.
FileWrite ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode,
                      std::string& error);
// Removes the temporaries ("path.tmpPID-N", regular files) that runs
// killed while writing path left behind: those whose process is gone. For a
// caller that alone writes path, such as the holder of the state's lock.
void RemoveStaleTemporaries(const std::string& path);
// The one line for an output that cannot be written: "cannot write PATH: it
// is a FIFO, not a regular file; name a new file or a regular file to
// replace" (Refused), or with the system's reason (Failed).
std::string CannotWrite(const std::string& path, FileWrite result, const std::string& error);
