// --audio=auto: the system's sound server, through a stream of our own
// (PulseStream) where libpulse reaches one, else through SDL. The
// program's thread renders the sources in program time, before the
// mixer's levels, into a ring; the callback mixes them at the levels the
// program last wrote and plays them out.
//
// As the levels are applied at the device's end, the ring can be long
// without delaying a fader: an interactive run starts with StartLead
// (93 ms) queued, so the program's thread may stall for about 80 ms (the
// lead less a device buffer: a busy terminal, a loaded machine) before the
// device runs dry. What a longer stall leaves to render afterwards is kept
// up to RingLead (186 ms), so the queue grows after it; when the device
// found it short, the lead is put back once the program has rendered what
// its stall left (Rendered, after the pump's catch-up: that alone often
// refills it, so no silence need be added to the gap). A new sound
// (a beep, the CD's play) starts after the ring.
//
// The server's own buffer is what a late thread has to live on. Our
// stream asks for StreamLatencyMs (40 ms) in all, in requests of
// StreamPeriodFrames (256, 5.8 ms; longer requests leave the server too
// little to live on): the server keeps about half of it in
// its sink, so the thread may be late by about 20 ms before the server
// runs dry, and a level change, mixed when the server asks, reaches the
// output within about 46 ms, under the goal of 50. SDL
// asks PulseAudio (and PipeWire's server for it) for one device buffer,
// which is too little on a loaded machine: SdlLatencyMs (35 ms) is asked for
// instead, through libpulse's PULSE_LATENCY_MSEC (a value the user set is
// kept either way when our stream plays with it: pulse_latency.h), with
// DeviceFrames of 512 (11.6 ms), 47 ms in all.
// The thread asks for realtime scheduling (RaiseAudioThread). What the
// listener still misses is counted as callbacks that found the ring short
// and gaps in the server's play: the server's own report on our stream;
// through SDL, the frames taken falling behind the clock (GapCounter).
//
// An interactive run, whose clock follows real time already, never waits
// for the device and drops what does not fit; a paced output (a --keys
// run) waits for room, so the run goes at the pace of the sound. A device
// that stops taking frames for DeviceLost is given up with one line, and
// the run goes on silently.
#include "host/audio/audio_output.h"
#include "host/audio/audio_thread_priority.h"
#include "host/audio/frame_ring.h"
#include "host/audio/gap_counter.h"
#include "host/audio/pulse_latency.h"
#include "host/audio/pulse_stream.h"
#include "host/audio/sdl_library.h"
#include "host/sim/analog_mixer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

const uint16_t DeviceFrames = 512;
const uint32_t SdlLatencyMs = 35;
const uint32_t StreamLatencyMs = 40;
const size_t StreamPeriodFrames = 256;
// The server's start-up (its prebuffering) is not a gap: frames taken
// before this much sound are not held against the clock.
const uint64_t GapsCountedAfter = 2 * SimAudioRate;
const size_t StartLead = 4096;
const size_t RingLead = 8192;
// A --keys run, whose latency does not matter, keeps more than the longest
// server buffer (PULSE_LATENCY_MSEC's 100 ms) queued: the server may ask for
// all of it at once.
const size_t PacedLead = 6144;
// Room for what comes while the server starts the stream (0.6 s).
const size_t RingFrames = 65536;
const auto DeviceLost = std::chrono::milliseconds(500);
// SDL's first callbacks fill the server's buffer, then wait for the
// stream to start: more than a buffer's worth taken means it plays. Our
// own stream hears from the server when it starts (its first request may
// hold more than this many callbacks' worth, with a long latency).
const uint64_t StreamingCallbacks = 8;
const size_t CatchUpFadeFrames = 132; // 3 ms
// A server takes a while to start a new stream (0.6 to 1.7 s measured
// with PulseAudio) after the first callback.
const auto DeviceStarting = std::chrono::milliseconds(3000);
const auto StatusInterval = std::chrono::milliseconds(100);

class DeviceOutput : public AudioOutput {
  public:
    explicit DeviceOutput(bool paced) : ring_(RingFrames, SimAudioChannels), paced_(paced) {}
    ~DeviceOutput() override { Close(); }

    // The server itself where libpulse reaches one (unless the user chose
    // another of SDL's drivers), else SDL.
    bool Open(std::string& error) {
        // The callback asks for DeviceFrames or fewer: no allocation there.
        scratch_.resize(SimAudioChannels * DeviceFrames);
        std::string latency = CheckPulseLatency();
        if (!latency.empty())
            SimAudioWarn(latency);
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        if (driver == nullptr || *driver == 0 || std::string(driver) == "pulseaudio") {
            pulse_ = std::make_unique<PulseStream>();
            std::string ignored;
            if (pulse_->Open(SimAudioRate, ignored))
                return true;
            pulse_.reset();
        }
        sdl_ = sdl::Load(error);
        if (sdl_ == nullptr)
            return false;
        setenv("PULSE_LATENCY_MSEC", std::to_string(SdlLatencyMs).c_str(), 0);
        sdl::AudioSpec want = sdl::StereoS16Spec(static_cast<int>(SimAudioRate), DeviceFrames,
                                                 &DeviceOutput::Callback, this);
        sdl::AudioSpec got{};
        device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (device_ == 0) {
            error = std::string("no sound output: ") + sdl_->GetError();
            return false;
        }
        scratch_.resize(SimAudioChannels * std::max<size_t>(got.samples, DeviceFrames));
        return true;
    }

    // The callback mixes at the newest levels; the moment they came is
    // kept to measure how soon they reach the output.
    void SetLevels(uint64_t levels) override {
        changedAt_.store(Nanoseconds(), std::memory_order_relaxed);
        levels_.store(levels, std::memory_order_release);
    }

    void WriteSources(const float* stereo, size_t frames) override {
        if (!Opened() || lost_)
            return;
        if (!started_) {
            // A little silence first, so the first frames do not find the
            // ring empty.
            applied_ = levels_.load();
            std::vector<float> lead(SimAudioChannels * StartLead, 0.0f);
            ring_.Push(lead.data(), StartLead);
            if (pulse_)
                pulse_->Start(StreamLatencyMs, StreamPeriodFrames, &DeviceOutput::Fill, this);
            else
                sdl_->PauseAudioDevice(device_, 0);
            started_ = true;
            lastTaken_ = std::chrono::steady_clock::now();
        }
        while (frames > 0 && !lost_) {
            size_t fill = ring_.Fill();
            if (!paced_) {
                // Never waits: frames that do not fit are dropped. Until
                // the server has started the stream, and the callback has
                // caught up with what came meanwhile, everything is kept,
                // so a beep that opened the device is heard whole.
                size_t most = caughtUp_.load() ? RingLead : ring_.Capacity();
                CheckAlive();
                if (fill >= most) {
                    cuts_.fetch_add(1); // the listener hears the jump
                    return;
                }
                size_t n = ring_.Push(stereo, std::min(frames, most - fill));
                stereo += SimAudioChannels * n;
                frames -= n;
                continue;
            }
            WaitForRoom();
            fill = ring_.Fill();
            size_t most = PacedLead;
            size_t n = ring_.Push(stereo, std::min(frames, fill < most ? most - fill : 0));
            stereo += SimAudioChannels * n;
            frames -= n;
        }
    }

    // Every gap a listener heard: the ring found short, frames dropped
    // that did not fit, or a gap in the server's play.
    uint64_t Underruns() const override { return underruns_.load() + cuts_.load() + ServerGaps(); }
    std::string Stats() const override {
        char gaps[200];
        std::snprintf(gaps, sizeof gaps,
                      "audio gaps: %llu with the program's queue short, %llu cut where it was "
                      "full, %llu in the server's play (%.1f ms in all)",
                      static_cast<unsigned long long>(underruns_.load()),
                      static_cast<unsigned long long>(cuts_.load()),
                      static_cast<unsigned long long>(ServerGaps()),
                      static_cast<double>(pulse_ ? pulse_->MissedMicros() : missedMicros_.load()) /
                          1e3);
        std::string output =
            std::string(pulse_ ? "audio output: the server's stream" : "audio output: SDL") +
            ", its thread " + (threadKnown_.load() ? thread_ : std::string("never ran")) + "\n";
        uint64_t changes = changes_.load();
        if (changes == 0)
            return output + gaps + "\naudio level changes: 0";
        char line[240];
        std::snprintf(line, sizeof line,
                      "audio level changes: %llu, in the output %.1f ms after the program wrote "
                      "them at most (%.1f ms on average), before the device's own latency",
                      static_cast<unsigned long long>(changes),
                      static_cast<double>(worstDelay_.load()) / 1e6,
                      static_cast<double>(sumDelay_.load()) / static_cast<double>(changes) / 1e6);
        return output + gaps + "\n" + line;
    }
    bool Audible() const override { return Opened() && !lost_; }

    // The last frames are played out before the device closes (a stream
    // still starting is waited for).
    void Close() override {
        draining_.store(true);
        auto now = std::chrono::steady_clock::now();
        auto deadline = now + (Streaming() ? std::chrono::milliseconds(0) : DeviceStarting) +
                        std::chrono::milliseconds(200) +
                        std::chrono::microseconds(ring_.Fill() * 1000000 / SimAudioRate);
        while (Opened() && started_ && !lost_ && ring_.Fill() > 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (pulse_ && !lost_ && pulse_->NeverPlayed())
            SimAudioWarn("the sound server took the sound but never played it; the run was "
                         "silent");
        if (pulse_)
            pulse_->Close(lost_ ? 0 : StreamLatencyMs + 100);
        if (device_ != 0) {
            sdl_->CloseAudioDevice(device_);
            device_ = 0;
        }
    }

  private:
    bool Opened() const { return device_ != 0 || pulse_ != nullptr; }

    // The server's own count where it reports to us, else what the
    // clock found.
    uint64_t ServerGaps() const { return pulse_ ? pulse_->Underflows() : serverGaps_.load(); }

    // The server asks for frames steadily once it has started the stream.
    bool Streaming() const {
        return pulse_ ? pulse_->Streaming() : taken_.load() >= StreamingCallbacks;
    }

    // After the device found the queue short (the program's thread
    // stalled), the pump hands over what the stall left at once; if that
    // leaves less than the lead, silence tops it up: one gap instead of one
    // a period.
    void Rendered() override {
        uint64_t underruns = underruns_.load();
        if (paced_ || lost_ || underruns == restoredAt_)
            return;
        restoredAt_ = underruns;
        size_t fill = ring_.Fill();
        if (fill < StartLead) {
            std::vector<float> lead(SimAudioChannels * (StartLead - fill), 0.0f);
            ring_.Push(lead.data(), StartLead - fill);
        }
    }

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
            stopped = pulse_ ? pulse_->Failed()
                             : sdl_->GetAudioDeviceStatus(device_) == sdl::AudioStopped;
        }
        if (stopped || now - lastTaken_ > (Streaming() ? DeviceLost : DeviceStarting)) {
            lost_ = true;
            SimAudioWarn("the sound output stopped taking sound; the run goes on silently");
        }
    }

    static void Callback(void* self, uint8_t* stream, int length) {
        static_cast<DeviceOutput*>(self)->Play(reinterpret_cast<int16_t*>(stream),
                                               static_cast<size_t>(length) / 4);
    }
    static void Fill(void* self, int16_t* stereo, size_t frames) {
        static_cast<DeviceOutput*>(self)->Play(stereo, frames);
    }

    static int64_t Nanoseconds() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // The frames taken so far against the clock, once the stream runs.
    void CountGaps() {
        if (pulse_ || framesTaken_ < GapsCountedAfter || draining_.load())
            return;
        gapCounter_.Taken(framesTaken_, Nanoseconds());
        serverGaps_.store(gapCounter_.Gaps());
        missedMicros_.store(static_cast<uint64_t>(gapCounter_.MissedSeconds() * 1e6));
    }

    // Once the stream plays, what the ring gathered while the server
    // started it (up to 0.6 s) is skipped, once, down to StartLead: this
    // callback fades out and the next fades in, so the jump does not click.
    void CatchUp(int16_t* stereo, size_t frames) {
        if (fadeIn_) {
            Fade(stereo, frames, false);
            fadeIn_ = false;
        }
        if (caughtUp_.load() || !Streaming())
            return;
        if (ring_.Fill() > StartLead) {
            Fade(stereo, frames, true);
            ring_.DropTo(StartLead);
            fadeIn_ = true;
        }
        caughtUp_.store(true);
    }

    static void Fade(int16_t* stereo, size_t frames, bool out) {
        size_t length = std::min(frames, CatchUpFadeFrames);
        size_t from = out ? frames - length : 0;
        for (size_t i = 0; i < length; ++i) {
            float step = static_cast<float>(i + 1) / static_cast<float>(length + 1);
            float gain = out ? 1.0f - step : step;
            for (size_t c = 0; c < 2; ++c)
                stereo[2 * (from + i) + c] =
                    static_cast<int16_t>(static_cast<float>(stereo[2 * (from + i) + c]) * gain);
        }
    }

    void Play(int16_t* stereo, size_t asked) {
        if (!threadKnown_.load(std::memory_order_relaxed)) {
            thread_ = RaiseAudioThread();
            threadKnown_.store(true, std::memory_order_release);
        }
        CountGaps();
        framesTaken_ += asked;
        size_t frames = std::min(asked, scratch_.size() / SimAudioChannels);
        std::fill(stereo + 2 * frames, stereo + 2 * asked, int16_t{0});
        size_t got = ring_.Pop(scratch_.data(), frames);
        std::fill(scratch_.begin() + SimAudioChannels * got,
                  scratch_.begin() + SimAudioChannels * frames, 0.0f);
        uint64_t levels = levels_.load(std::memory_order_acquire);
        if (levels != applied_) {
            // The first frame this callback hands out carries the change.
            applied_ = levels;
            int64_t delay = Nanoseconds() - changedAt_.load(std::memory_order_relaxed);
            changes_.fetch_add(1);
            sumDelay_.fetch_add(delay);
            if (delay > worstDelay_.load())
                worstDelay_.store(delay);
        }
        SimAudioMix(scratch_.data(), frames, levels, ramp_, stereo);
        CatchUp(stereo, frames);
        // A call that finds nothing right after one that ran short goes on
        // with the same silence: the listener hears one gap.
        if (got < frames && !draining_.load() && (got > 0 || !endedShort_))
            underruns_.fetch_add(1);
        endedShort_ = got < frames;
        taken_.fetch_add(1);
    }

    const sdl::Library* sdl_ = nullptr;
    std::unique_ptr<PulseStream> pulse_;
    std::string thread_; // written once by the callback's thread, before threadKnown_
    std::atomic<bool> threadKnown_{false};
    FrameRing<float> ring_;
    std::vector<float> scratch_; // the callback's frames of sources
    std::atomic<uint64_t> levels_{0};
    std::atomic<int64_t> changedAt_{0}, sumDelay_{0}, worstDelay_{0};
    std::atomic<uint64_t> changes_{0};
    uint64_t applied_ = 0; // the callback's
    SimMixRamp ramp_;      // the callback's
    GapCounter gapCounter_{SimAudioRate};
    uint64_t framesTaken_ = 0; // by the callback
    std::atomic<uint64_t> serverGaps_{0}, missedMicros_{0}, cuts_{0};
    uint64_t restoredAt_ = 0;
    sdl::AudioDeviceId device_ = 0;
    bool paced_;
    bool started_ = false, lost_ = false;
    std::atomic<uint64_t> underruns_{0}, taken_{0};
    std::atomic<bool> draining_{false}, caughtUp_{false};
    bool fadeIn_ = false, endedShort_ = false; // the callback's
    uint64_t lastTakenCount_ = 0;
    std::chrono::steady_clock::time_point lastTaken_, lastStatusCheck_;
};

} // namespace

std::unique_ptr<AudioOutput> OpenDeviceOutput(bool paced, std::string& error) {
    auto output = std::make_unique<DeviceOutput>(paced);
    if (!output->Open(error))
        return nullptr;
    return output;
}
