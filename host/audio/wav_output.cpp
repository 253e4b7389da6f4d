// --audio=FILE.wav: 44.1 kHz 16-bit stereo PCM, sizes filled in on close.
// The recording goes into a new file beside FILE, renamed over it at the
// end, so another name of the old file (a hard link) keeps what it held; a
// link or anything but a regular file in its place is refused.
#include "host/audio/audio_output.h"
#include "host/files/file_replacing.h"
#include "host/sim/analog_mixer.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const uint32_t HeaderBytes = 44;
// The RIFF sizes are 32-bit: stop short of 4 GB (about 6.7 hours).
const uint64_t MostDataBytes = 0xFFFFFFFFull - HeaderBytes;

void Put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
    Put16(at, static_cast<uint16_t>(v));
    Put16(at + 2, static_cast<uint16_t>(v >> 16));
}

void Header(uint8_t* h, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1); // PCM
    Put16(h + 22, 2);
    Put32(h + 24, SimAudioRate);
    Put32(h + 28, SimAudioRate * 4);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

class WavOutput : public AudioOutput {
  public:
    WavOutput(int fd, std::string path, std::string temporary, bool paced)
        : fd_(fd), path_(std::move(path)), temporary_(std::move(temporary)), paced_(paced),
          start_(std::chrono::steady_clock::now()) {}
    ~WavOutput() override { Close(); }
    void Write(const int16_t* stereo, size_t frames) override {
        if (fd_ < 0 || failed_)
            return;
        size_t bytes = frames * 4;
        if (dataBytes_ + bytes > MostDataBytes) {
            Fail("the recording is full (4 GB)");
            return;
        }
        if (!WriteAll(reinterpret_cast<const uint8_t*>(stereo), bytes))
            Fail(std::string("cannot write: ") + std::strerror(errno));
        else
            dataBytes_ += bytes;
        if (paced_)
            std::this_thread::sleep_until(
                start_ + std::chrono::microseconds(dataBytes_ / 4 * 1000000 / SimAudioRate));
    }
    void Close() override {
        if (fd_ < 0)
            return;
        uint8_t header[HeaderBytes];
        Header(header, static_cast<uint32_t>(dataBytes_));
        // What was recorded before a failure is kept: its header is right.
        bool headed = pwrite(fd_, header, HeaderBytes, 0) == HeaderBytes;
        std::string error;
        if (!FinishReplacement(fd_, headed, temporary_, path_, error))
            SimAudioWarn(CannotWrite(path_, error) + "; nothing is recorded");
        fd_ = -1;
    }

  private:
    bool WriteAll(const uint8_t* data, size_t bytes) {
        while (bytes > 0) {
            ssize_t n = write(fd_, data, bytes);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            bytes -= static_cast<size_t>(n);
        }
        return true;
    }
    void Fail(const std::string& why) {
        failed_ = true;
        SimAudioWarn("--audio=" + path_ + ": " + why + "; the rest is not recorded");
    }
    int fd_;
    std::string path_, temporary_;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
    bool paced_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace

std::unique_ptr<AudioOutput> OpenWavOutput(const std::string& path, bool paced,
                                           std::string& error) {
    std::string temporary, why;
    int fd = BeginReplacement(path, 0644, temporary, why);
    uint8_t header[HeaderBytes];
    Header(header, 0);
    if (fd >= 0 && write(fd, header, HeaderBytes) != HeaderBytes) {
        why = std::strerror(errno);
        close(fd);
        unlink(temporary.c_str());
        fd = -1;
    }
    if (fd < 0) {
        error = CannotWrite(path, why);
        return nullptr;
    }
    return std::make_unique<WavOutput>(fd, path, temporary, paced);
}
