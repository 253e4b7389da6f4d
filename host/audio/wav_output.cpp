// --audio=FILE.wav: 44.1 kHz 16-bit stereo PCM, sizes filled in on close.
// The recording goes into a new file beside FILE, renamed over it at the
// end, so another name of the old file (a hard link) keeps what it held; a
// link or anything but a regular file in its place is refused.
#include "host/audio/audio_output.h"
#include "host/audio/program_mix.h"
#include "host/files/file_replacing.h"
#include "host/sim/analog_mixer.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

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
    WavOutput(std::string path, bool paced)
        : path_(std::move(path)), paced_(paced), start_(std::chrono::steady_clock::now()) {}
    ~WavOutput() override { Close(); }

    // The header with no sizes yet: a file cut short by a crash still
    // reads as a WAV file.
    bool Open(std::string& error) {
        std::string why;
        FileWrite begun = file_.Begin(path_, 0644, why);
        uint8_t header[HeaderBytes];
        Header(header, 0);
        if (begun == FileWrite::Done && !file_.Append(header, HeaderBytes)) {
            why = std::strerror(errno);
            file_.Abandon();
            begun = FileWrite::Failed;
        }
        if (begun != FileWrite::Done)
            error = CannotWrite(path_, begun, why);
        return begun == FileWrite::Done;
    }

    void SetLevels(uint64_t levels) override { mix_.SetLevels(levels); }
    bool NeedsMutedSources() const override { return mix_.Ramping(); }

    void WriteSources(const float* sources, size_t frames) override {
        if (!file_.Open() || failed_)
            return;
        const int16_t* stereo = mix_.Mix(sources, frames);
        size_t bytes = frames * 4;
        if (dataBytes_ + bytes > MostDataBytes) {
            Fail("the recording is full (4 GB)");
            return;
        }
        if (!file_.Append(stereo, bytes))
            Fail(std::string("cannot write: ") + std::strerror(errno));
        else
            dataBytes_ += bytes;
        if (paced_)
            std::this_thread::sleep_until(
                start_ + std::chrono::microseconds(dataBytes_ / 4 * 1000000 / SimAudioRate));
    }

    void Close() override {
        if (!file_.Open())
            return;
        uint8_t header[HeaderBytes];
        Header(header, static_cast<uint32_t>(dataBytes_));
        // What was recorded before a failure is kept: its header is right.
        bool headed = file_.WriteAt(header, HeaderBytes, 0);
        std::string error;
        FileWrite finished = file_.Finish(headed, error);
        if (finished != FileWrite::Done)
            SimAudioWarn(CannotWrite(path_, finished, error) + "; nothing is recorded");
    }

  private:
    void Fail(const std::string& why) {
        failed_ = true;
        SimAudioWarn("--audio=" + path_ + ": " + why + "; the rest is not recorded");
    }
    std::string path_;
    FileReplacement file_;
    ProgramMix mix_;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
    bool paced_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace

std::unique_ptr<AudioOutput> OpenWavOutput(const std::string& path, bool paced,
                                           std::string& error) {
    auto output = std::make_unique<WavOutput>(path, paced);
    if (!output->Open(error))
        return nullptr;
    return output;
}
