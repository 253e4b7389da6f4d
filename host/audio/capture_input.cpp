// Captured frames wait in a buffer that takes the device's bursts until
// the program reads them, at its own clock (see DriftingStream). The
// default device and the monitor are recorded through the sound server
// itself where one answers (a stream of our own takes whatever the source
// delivers at once); a named device, or no server, goes through SDL.
#include "host/audio/capture_input.h"
#include "host/audio/drifting_stream.h"
#include "host/audio/pulse_capture.h"
#include "host/audio/sdl_library.h"
#include "host/sim/adc_input.h"
#include "host/sim/analog_mixer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

const uint16_t DeviceFrames = 512;
const char* const MonitorDevice = "monitor";
const char* const MonitorPrefix = "Monitor of ";
const char* const ServerMonitor = "@DEFAULT_MONITOR@"; // the server's name for it

class CaptureInput : public SimLiveInput {
  public:
    void Read(float* stereo, size_t frames) override { stream_.Read(stereo, frames); }

  protected:
    // The device's thread: frames as they come.
    static void Take(void* self, const int16_t* stereo, size_t frames) {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        static_cast<CaptureInput*>(self)->stream_.Push(
            stereo, frames,
            static_cast<uint64_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    }

  private:
    DriftingStream stream_;
};

class ServerCapture : public CaptureInput {
  public:
    bool Open(const std::string& name, std::string& error) {
        return pulse_.Open(name == MonitorDevice ? ServerMonitor : nullptr, SimAudioRate,
                           &CaptureInput::Take, static_cast<CaptureInput*>(this), error);
    }

  private:
    PulseCapture pulse_;
};

class SdlCapture : public CaptureInput {
  public:
    explicit SdlCapture(const sdl::Library& library) : sdl_(library) {}
    ~SdlCapture() override {
        if (device_ != 0)
            sdl_.CloseAudioDevice(device_);
    }

    bool Open(std::string name, std::string& error) {
        if (name == MonitorDevice && !FindMonitor(name, error))
            return false;
        sdl::AudioSpec want = sdl::StereoS16Spec(static_cast<int>(SimAudioRate), DeviceFrames,
                                                 &SdlCapture::Callback, this);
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
        Take(static_cast<CaptureInput*>(static_cast<SdlCapture*>(self)),
             reinterpret_cast<const int16_t*>(stream), static_cast<size_t>(length) / 4);
    }

    const sdl::Library& sdl_;
    sdl::AudioDeviceId device_ = 0;
};

} // namespace

std::shared_ptr<SimLiveInput> OpenCaptureInput(const std::string& device, std::string& error) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    bool server = driver == nullptr || *driver == 0 || std::string(driver) == "pulseaudio";
    if (server && (device.empty() || device == MonitorDevice)) {
        auto input = std::make_shared<ServerCapture>();
        std::string ignored; // SDL says what is missing, if anything is
        if (input->Open(device, ignored))
            return input;
    }
    // SDL lists monitors only when asked before its audio starts (its
    // hints fall back to the environment); a value the user set is kept.
    if (device == MonitorDevice)
        setenv("SDL_AUDIO_INCLUDE_MONITORS", "1", 0);
    const sdl::Library* library = sdl::Load(error);
    if (library == nullptr)
        return nullptr;
    auto input = std::make_shared<SdlCapture>(*library);
    if (!input->Open(device, error))
        return nullptr;
    return input;
}
