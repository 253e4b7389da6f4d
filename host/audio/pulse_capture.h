// A recording stream on the PulseAudio server: everything the source
// delivers is taken in libpulse's thread as it comes, whatever the size
// of the source's bursts (a monitor delivers its sink's whole blocks).
#pragma once

#include "host/audio/pulse_connection.h"

#include <cstdint>
#include <string>

class PulseCapture {
  public:
    typedef void (*Take)(void* userdata, const int16_t* stereo, size_t frames);

    PulseCapture() = default;
    ~PulseCapture() { Close(); }
    PulseCapture(const PulseCapture&) = delete;
    PulseCapture& operator=(const PulseCapture&) = delete;

    // Records the source named (the server's name; nullptr: the default
    // source) in 16-bit stereo at rate; false with the reason when the
    // server or the source is not there.
    bool Open(const char* source, uint32_t rate, Take take, void* userdata, std::string& error);
    void Close();

  private:
    static void StreamChanged(pulse::Stream* stream, void* self);
    static void Readable(pulse::Stream* stream, size_t bytes, void* self);
    PulseConnection server_;
    pulse::Stream* stream_ = nullptr;
    Take take_ = nullptr;
    void* userdata_ = nullptr;
    int16_t silence_[512] = {};
};
