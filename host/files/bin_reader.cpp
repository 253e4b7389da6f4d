/*
 * Streams 16-bit stereo frames from a file, given its path and a byte offset, through one buffer
 * of 65856 bytes. Read zeroes the caller's frames, has Open switch files when the path differs,
 * then copies out of the buffer and has Fill load it again from the first frame it lacks. The
 * descriptor and the buffer outlive a call, so a later read in the same file can be served without
 * going to the disk.
 */
#include "host/files/bin_reader.h"

#include "host/files/file_kind.h"
#include "host/files/file_reading.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// 64 KB: about 0.37 s of CD audio per read.
const size_t BufferBytes = 28 * 2352;
const size_t FrameBytes = 4;

} // namespace

BinReader::~BinReader() {
    Close();
}

// Emptying the buffer matters as much as closing: bufferStart_ keeps its value, and Read could
// otherwise take the old file's bytes for the next one's.
void BinReader::Close() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    path_.clear();
    buffer_.clear();
}

bool BinReader::Open(const std::string& path, std::string& error) {
    if (fd_ >= 0 && path == path_)
        return true;
    Close();
    path_ = path;
    // Opened as at the start of the run: a FIFO or device put in the BIN's
    // place since is refused, never waited on.
    std::string why;
    fd_ = OpenRegularFile(path, why);
    if (fd_ < 0) {
        error = "cannot read BIN file " + path + ": " + AsReason(why);
        return false;
    }
    return true;
}

bool BinReader::Fill(uint64_t offset, std::string& error) {
    buffer_.resize(BufferBytes);
    ssize_t got = pread(fd_, buffer_.data(), BufferBytes, static_cast<off_t>(offset));
    if (got < 0) {
        error = "cannot read BIN file " + path_ + ": " + std::strerror(errno);
        buffer_.clear();
        return false;
    }
    buffer_.resize(static_cast<size_t>(got));
    bufferStart_ = offset;
    return true;
}

bool BinReader::Read(const std::string& path, uint64_t offset, size_t frames, int16_t* stereo,
                     std::string& error) {
    std::memset(stereo, 0, frames * FrameBytes);
    if (!Open(path, error))
        return false;
    for (size_t done = 0; done < frames;) {
        uint64_t at = offset + done * FrameBytes;
        // A frame must lie whole in the buffer. After a short read of 6 bytes, one frame is copied
        // and the next makes Fill read again 4 bytes further on.
        bool inBuffer = at >= bufferStart_ && at + FrameBytes <= bufferStart_ + buffer_.size();
        if (!inBuffer && !Fill(at, error))
            return false;
        if (buffer_.size() < FrameBytes) {
            error = "BIN file " + path_ + " ends early";
            return false;
        }
        size_t from = static_cast<size_t>(at - bufferStart_);
        size_t count = std::min(frames - done, (buffer_.size() - from) / FrameBytes);
        // Red Book samples are little-endian, as this host is.
        std::memcpy(stereo + 2 * done, buffer_.data() + from, count * FrameBytes);
        done += count;
    }
    return true;
}
