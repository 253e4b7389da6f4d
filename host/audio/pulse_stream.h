// A playback stream on the PulseAudio server (or PipeWire's, through its
// PulseAudio service), run by libpulse's own thread: the server asks for
// bytes as its buffer empties and Fill makes them on that thread. The
// server says when the stream ran dry (underflow) and when it plays again
// (started): their count is what a listener missed, from the server's own
// report. How long each gap was comes from the stream's played position
// (which stands still while the server plays silence) against the clock,
// asked for now and then and once the stream plays again.
#pragma once

#include "host/audio/pulse_connection.h"

#include <atomic>
#include <cstdint>
#include <string>

class PulseStream {
  public:
    typedef void (*Fill)(void* userdata, int16_t* stereo, size_t frames);

    PulseStream() = default;
    ~PulseStream() { Close(); }
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // Connects to the server; false with the reason when there is none.
    bool Open(uint32_t rate, std::string& error);
    // Starts the stream: its buffer is targetMs long, asked for in parts of
    // at most periodFrames. Fill gets periodFrames or fewer at a time.
    void Start(uint32_t targetMs, size_t periodFrames, Fill fill, void* userdata);
    // The server went away or refused the stream.
    bool Failed() const { return failed_.load() || server_.Lost(); }
    uint64_t Underflows() const { return underflows_.load(); }
    uint64_t MissedMicros() const { return missedMicros_.load(); }
    // The server streams once it has asked for as much again as it held
    // when it started to play: its first request may be as long as the
    // buffer it chose, and it may take a second or two after its start to
    // ask for more.
    bool Streaming() const {
        uint64_t start = startFill_.load();
        return start > 0 && written_.load() >= 2 * start;
    }
    // The server took more than a second of sound and never started to
    // play it (a buffer it cannot fill): the listener heard nothing.
    bool NeverPlayed() const {
        return !played_.load() && written_.load() > uint64_t{rate_} * BytesPerFrame;
    }
    // Plays out what the server holds (at most waitMs), then closes.
    void Close(uint32_t waitMs = 0);

  private:
    static void StreamChanged(pulse::Stream* stream, void* self);
    void Changed(bool ended);
    static void Requested(pulse::Stream* stream, size_t bytes, void* self);
    static void RanDry(pulse::Stream* stream, void* self);
    static void PlaysAgain(pulse::Stream* stream, void* self);
    static void Timed(pulse::Stream* stream, int success, void* self);
    void AskPosition();
    void Measured(double missedMicros);
    void Write(size_t bytes);

    PulseConnection server_;
    const pulse::Library* pa_ = nullptr;
    pulse::Mainloop* loop_ = nullptr;
    pulse::Stream* stream_ = nullptr;
    uint32_t rate_ = 0;
    size_t periodFrames_ = 0;
    Fill fill_ = nullptr;
    void* userdata_ = nullptr;
    // The loop's thread's own:
    bool dry_ = false, closing_ = false, asking_ = false, askedDry_ = false, haveBase_ = false;
    uint64_t gapsSinceBase_ = 0, unmeasured_ = 0;
    int64_t askedAt_ = 0, dryIndex_ = -1;
    double base_ = 0; // microseconds of the clock less those played, before the gaps
    std::atomic<bool> failed_{false}, played_{false};
    std::atomic<uint64_t> underflows_{0}, missedMicros_{0}, written_{0}, startFill_{0};
    static const size_t BytesPerFrame = 4; // 16-bit stereo
};
