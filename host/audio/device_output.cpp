// --audio=auto: the system's sound server through SDL. The program's thread
// renders in program time into a short ring; SDL's callback plays it out.
//
// Latency: an interactive run keeps at most RingLead frames (29 ms) queued
// and starts with StartLead (23 ms); as the device takes DeviceFrames
// (12 ms) at a time and the program adds 256, the ring holds 17 to 29 ms
// in steady play, so the program may stall for 17 ms before the device
// runs dry. A level change is heard after the ring, the device's buffer
// and the server's own: about 23 + 12 + 12 ms.
// An interactive run, whose clock follows real time already, never waits
// for the device and drops what does not fit; a paced output (a --keys
// run) waits for room, so the run goes at the pace of the sound. A device
// that stops taking frames for DeviceLost is given up with one line, and
// the run goes on silently.
#include "host/audio/audio_output.h"
#include "host/audio/frame_ring.h"
#include "host/audio/sdl_library.h"
#include "host/sim/sim.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

const uint16_t DeviceFrames = 512;
const size_t StartLead = 1024;
const size_t RingLead = 1280;
const size_t PacedLead = 1536; // a --keys run: latency does not matter
const size_t RingFrames = 16384;
const auto DeviceLost = std::chrono::milliseconds(500);
// A server takes a while to start a new stream (0.6 s measured with
// PulseAudio) after the first callback.
const auto DeviceStarting = std::chrono::milliseconds(3000);
const auto StatusInterval = std::chrono::milliseconds(100);

class DeviceOutput : public AudioOutput {
  public:
    DeviceOutput(const sdl::Library& library, bool paced)
        : sdl_(library), ring_(RingFrames), paced_(paced) {}
    ~DeviceOutput() override { Close(); }

    bool Open(std::string& error) {
        sdl::AudioSpec want{};
        want.freq = static_cast<int>(SimAudioRate);
        want.format = sdl::AudioS16Lsb;
        want.channels = 2;
        want.samples = DeviceFrames;
        want.callback = &DeviceOutput::Callback;
        want.userdata = this;
        sdl::AudioSpec got{};
        device_ = sdl_.OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (device_ == 0) {
            error = std::string("no sound output: ") + sdl_.GetError();
            return false;
        }
        return true;
    }

    void Write(const int16_t* stereo, size_t frames) override {
        if (device_ == 0 || lost_)
            return;
        if (!started_) {
            // A little silence first, so the first frames do not find the
            // ring empty.
            std::vector<int16_t> lead(2 * StartLead, 0);
            ring_.Push(lead.data(), StartLead);
            sdl_.PauseAudioDevice(device_, 0);
            started_ = true;
            lastTaken_ = std::chrono::steady_clock::now();
        }
        while (frames > 0 && !lost_) {
            size_t fill = ring_.Fill();
            if (!paced_) {
                // Never waits: frames that do not fit are dropped. Until
                // the server has started the stream everything is kept, so
                // a beep that opened the device is heard whole.
                size_t most = Streaming() ? RingLead : ring_.Capacity();
                CheckAlive();
                if (fill >= most)
                    return;
                size_t n = ring_.Push(stereo, std::min(frames, most - fill));
                stereo += 2 * n;
                frames -= n;
                continue;
            }
            WaitForRoom();
            fill = ring_.Fill();
            size_t most = PacedLead;
            size_t n = ring_.Push(stereo, std::min(frames, fill < most ? most - fill : 0));
            stereo += 2 * n;
            frames -= n;
        }
    }

    uint64_t Underruns() const override { return underruns_.load(); }
    bool Audible() const override { return device_ != 0 && !lost_; }

    // The last frames are played out before the device closes (a stream
    // still starting is waited for).
    void Close() override {
        draining_.store(true);
        auto now = std::chrono::steady_clock::now();
        auto deadline = now + (Streaming() ? std::chrono::milliseconds(0) : DeviceStarting) +
                        std::chrono::milliseconds(200) +
                        std::chrono::microseconds(ring_.Fill() * 1000000 / SimAudioRate);
        while (device_ != 0 && started_ && !lost_ && ring_.Fill() > 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (device_ != 0) {
            sdl_.CloseAudioDevice(device_);
            device_ = 0;
        }
    }

  private:
    // The server asks for frames steadily once it has started the stream.
    bool Streaming() const { return taken_.load() >= 2; }

    void WaitForRoom() {
        while (ring_.Fill() >= PacedLead && !lost_) {
            CheckAlive();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    // A device that stops asking for frames is given up. SDL is asked for
    // its state only now and then: it takes the device's lock.
    void CheckAlive() {
        uint64_t taken = taken_.load();
        auto now = std::chrono::steady_clock::now();
        if (taken != lastTakenCount_) {
            lastTakenCount_ = taken;
            lastTaken_ = now;
            return;
        }
        bool stopped = false;
        if (now - lastStatusCheck_ > StatusInterval) {
            lastStatusCheck_ = now;
            stopped = sdl_.GetAudioDeviceStatus(device_) == sdl::AudioStopped;
        }
        if (stopped || now - lastTaken_ > (taken < 2 ? DeviceStarting : DeviceLost)) {
            lost_ = true;
            SimAudioWarn("the sound output stopped taking sound; the run goes on silently");
        }
    }

    static void Callback(void* self, uint8_t* stream, int length) {
        static_cast<DeviceOutput*>(self)->Play(reinterpret_cast<int16_t*>(stream),
                                               static_cast<size_t>(length) / 4);
    }

    void Play(int16_t* stereo, size_t frames) {
        size_t got = ring_.Pop(stereo, frames);
        if (got < frames) {
            std::fill(stereo + 2 * got, stereo + 2 * frames, int16_t{0});
            if (!draining_.load())
                underruns_.fetch_add(1);
        }
        taken_.fetch_add(1);
    }

    const sdl::Library& sdl_;
    FrameRing<int16_t> ring_;
    sdl::AudioDeviceId device_ = 0;
    bool paced_;
    bool started_ = false, lost_ = false;
    std::atomic<uint64_t> underruns_{0}, taken_{0};
    std::atomic<bool> draining_{false};
    uint64_t lastTakenCount_ = 0;
    std::chrono::steady_clock::time_point lastTaken_, lastStatusCheck_;
};

} // namespace

std::unique_ptr<AudioOutput> OpenDeviceOutput(bool paced, std::string& error) {
    const sdl::Library* library = sdl::Load(error);
    if (library == nullptr)
        return nullptr;
    auto output = std::make_unique<DeviceOutput>(*library, paced);
    if (!output->Open(error))
        return nullptr;
    return output;
}
