// A connection to the PulseAudio server (or PipeWire's PulseAudio
// service) with libpulse's own thread, for one stream: the playback
// stream and the capture stream each have one.
#pragma once

#include "host/audio/pulse_library.h"

#include <atomic>
#include <string>

class PulseConnection {
  public:
    PulseConnection() = default;
    ~PulseConnection() { Close(); }
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Connects; false with the reason when there is no server.
    bool Open(std::string& error);
    // Stops the thread and disconnects (the stream closed first).
    void Close();
    bool Lost() const { return lost_.load(); } // the server went away
    const pulse::Library& Pa() const { return *pa_; }
    pulse::Mainloop* Loop() const { return loop_; }
    pulse::Context* Context() const { return context_; }

  private:
    static void ContextChanged(pulse::Context* context, void* self);
    const pulse::Library* pa_ = nullptr;
    pulse::Mainloop* loop_ = nullptr;
    pulse::Context* context_ = nullptr;
    std::atomic<bool> lost_{false};
};
