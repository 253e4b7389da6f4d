// Captured frames wait in a ring until the mixer reads them; a reader that
// falls behind skips ahead, so what it hears stays within 2 * RingLead
// frames (46 ms) of what was recorded, or two of the device's bursts.
#include "host/audio/capture_input.h"
#include "host/audio/frame_ring.h"
#include "host/audio/sdl_library.h"
#include "host/sim/adc_input.h"
#include "host/sim/analog_mixer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

const uint16_t DeviceFrames = 512;
const char* const MonitorDevice = "monitor";
const char* const MonitorPrefix = "Monitor of ";
const size_t RingLead = 1024;
const size_t RingFrames = 16384;

class CaptureInput : public SimLiveInput {
  public:
    explicit CaptureInput(const sdl::Library& library) : sdl_(library), ring_(RingFrames) {}
    ~CaptureInput() override {
        if (device_ != 0)
            sdl_.CloseAudioDevice(device_);
    }

    bool Open(std::string name, std::string& error) {
        if (name == MonitorDevice && !FindMonitor(name, error))
            return false;
        sdl::AudioSpec want = sdl::StereoS16Spec(static_cast<int>(SimAudioRate), DeviceFrames,
                                                 &CaptureInput::Callback, this);
        sdl::AudioSpec got{};
        device_ = sdl_.OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 1, &want, &got, 0);
        if (device_ == 0) {
            error = (name.empty() ? std::string("no recording device")
                                  : "no recording device \"" + name + "\"" + Known()) +
                    ": " + Trimmed(sdl_.GetError());
            return false;
        }
        sdl_.PauseAudioDevice(device_, 0);
        return true;
    }

    // Reading starts once a lead of frames waits, and starts over that way
    // when the ring runs dry, so the device's bursts come out as one
    // unbroken stream. The lead is RingLead or, when the device hands out
    // larger bursts (a server may deliver 70 ms at once), one burst more.
    void Read(float* stereo, size_t frames) override {
        size_t lead = std::max(RingLead, largestBurst_.load() + frames);
        ring_.DropTo(2 * lead);
        buffer_.assign(2 * frames, 0);
        if (!primed_ && ring_.Fill() >= lead)
            primed_ = true;
        size_t got = primed_ ? ring_.Pop(buffer_.data(), frames) : 0;
        if (got < frames)
            primed_ = false;
        for (size_t i = 0; i < 2 * frames; ++i)
            stereo[i] = static_cast<float>(buffer_[i]) / 32768.0f;
    }

    void Latest(float& left, float& right) override {
        uint32_t frame = latest_.load(std::memory_order_relaxed);
        left = static_cast<float>(static_cast<int16_t>(frame & 0xFFFF)) / 32768.0f;
        right = static_cast<float>(static_cast<int16_t>(frame >> 16)) / 32768.0f;
    }

  private:
    // The monitor of the default output ("Monitor of NAME", as PulseAudio
    // and PipeWire describe it), else the first monitor listed.
    bool FindMonitor(std::string& name, std::string& error) const {
        std::string output;
        char* defaultName = nullptr;
        sdl::AudioSpec format{};
        if (sdl_.GetDefaultAudioInfo != nullptr &&
            sdl_.GetDefaultAudioInfo(&defaultName, &format, 0) == 0 && defaultName != nullptr) {
            output = defaultName;
            sdl_.Free(defaultName);
        }
        std::string first;
        int count = sdl_.GetNumAudioDevices(1);
        for (int i = 0; i < count; ++i) {
            const char* n = sdl_.GetAudioDeviceName(i, 1);
            std::string listed = n ? n : "";
            if (listed.rfind(MonitorPrefix, 0) != 0)
                continue;
            if (!output.empty() && listed == MonitorPrefix + output) {
                name = listed;
                return true;
            }
            if (first.empty())
                first = listed;
        }
        if (first.empty()) {
            error = "no monitor of the sound output to record" + Known() +
                    " (monitors are listed by PulseAudio and PipeWire)";
            return false;
        }
        name = first;
        return true;
    }

    // SDL's messages end in a full stop; the line goes on after them.
    static std::string Trimmed(std::string text) {
        while (!text.empty() && (text.back() == '.' || text.back() == ' '))
            text.pop_back();
        return text;
    }
    // The names there are, for a name that was not found.
    std::string Known() const {
        std::string names;
        int count = sdl_.GetNumAudioDevices(1);
        for (int i = 0; i < count; ++i) {
            const char* n = sdl_.GetAudioDeviceName(i, 1);
            names += std::string(names.empty() ? " (there are: " : "; ") + (n ? n : "?");
        }
        return names.empty() ? "" : names + ")";
    }

    static void Callback(void* self, uint8_t* stream, int length) {
        auto* input = static_cast<CaptureInput*>(self);
        auto* frames = reinterpret_cast<const int16_t*>(stream);
        size_t count = static_cast<size_t>(length) / 4;
        input->ring_.Push(frames, count);
        if (count > input->largestBurst_.load())
            input->largestBurst_.store(count);
        if (count > 0)
            input->latest_.store(
                static_cast<uint16_t>(frames[2 * count - 2]) |
                    static_cast<uint32_t>(static_cast<uint16_t>(frames[2 * count - 1])) << 16,
                std::memory_order_relaxed);
    }

    const sdl::Library& sdl_;
    FrameRing<int16_t> ring_;
    std::vector<int16_t> buffer_;
    std::atomic<uint32_t> latest_{0};
    bool primed_ = false;
    std::atomic<size_t> largestBurst_{0};
    sdl::AudioDeviceId device_ = 0;
};

} // namespace

std::shared_ptr<SimLiveInput> OpenCaptureInput(const std::string& device, std::string& error) {
    // SDL lists monitors only when asked before its audio starts (its
    // hints fall back to the environment); a value the user set is kept.
    if (device == MonitorDevice)
        setenv("SDL_AUDIO_INCLUDE_MONITORS", "1", 0);
    const sdl::Library* library = sdl::Load(error);
    if (library == nullptr)
        return nullptr;
    auto input = std::make_shared<CaptureInput>(*library);
    if (!input->Open(device, error))
        return nullptr;
    return input;
}
