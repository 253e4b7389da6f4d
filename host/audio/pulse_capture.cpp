/*
 * Records from a PulseAudio source and hands the frames to the Take callback given to Open. Open
 * connects the server, creates the stream and waits under the mainloop's lock until it is ready or
 * has failed; StreamChanged wakes that wait. Readable runs in libpulse's thread, so take_ is
 * called there, not in the thread that called Open.
 */
#include "host/audio/pulse_capture.h"

#include <algorithm>

namespace {

const size_t BytesPerFrame = 4;
const uint32_t FragmentMs = 10; // how often the server sends what came

} // namespace

bool PulseCapture::Open(const char* source, uint32_t rate, Take take, void* userdata,
                        std::string& error) {
    take_ = take;
    userdata_ = userdata;
    if (!server_.Open(error))
        return false;
    const pulse::Library& pa = server_.Pa();
    pa.MainloopLock(server_.Loop());
    pulse::SampleSpec format{pulse::SampleS16Le, rate, 2};
    stream_ = pa.StreamNew(server_.Context(), "tavlin line in", &format, nullptr);
    int state = pulse::StreamFailed;
    if (stream_ != nullptr) {
        pa.StreamSetStateCallback(stream_, &PulseCapture::StreamChanged, this);
        pa.StreamSetReadCallback(stream_, &PulseCapture::Readable, this);
        // fragsize is in bytes: at a rate of 44100, 44100 * 10 / 1000 = 441 frames, times 4 =
        // 1764.
        pulse::BufferAttr attr{pulse::Default, pulse::Default, pulse::Default, pulse::Default,
                               rate * FragmentMs / 1000 * static_cast<uint32_t>(BytesPerFrame)};
        // MainloopWait lets go of the lock while it sleeps, so libpulse's thread can run
        // StreamChanged; the state is read again after each wake.
        if (pa.StreamConnectRecord(stream_, source, &attr, pulse::StreamAdjustLatency) == 0)
            while ((state = pa.StreamGetState(stream_)) != pulse::StreamReady &&
                   state != pulse::StreamFailed && state != pulse::StreamTerminated)
                pa.MainloopWait(server_.Loop());
    }
    if (state != pulse::StreamReady)
        error = std::string("cannot record from the sound server: ") +
                pa.Strerror(pa.ContextErrno(server_.Context()));
    pa.MainloopUnlock(server_.Loop());
    return state == pulse::StreamReady;
}

void PulseCapture::StreamChanged(pulse::Stream*, void* self) {
    auto* c = static_cast<PulseCapture*>(self);
    c->server_.Pa().MainloopSignal(c->server_.Loop(), 0);
}

// All that waits, fragment by fragment; a hole (frames the server lost)
// is silence of its length, so the stream keeps its time.
void PulseCapture::Readable(pulse::Stream* stream, size_t, void* self) {
    auto* c = static_cast<PulseCapture*>(self);
    const pulse::Library& pa = c->server_.Pa();
    for (;;) {
        const void* data = nullptr;
        size_t bytes = 0;
        // No bytes means nothing waits, and then nothing may be dropped; bytes without data are a
        // hole, which still needs its StreamDrop.
        if (pa.StreamPeek(stream, &data, &bytes) < 0 || bytes == 0)
            return;
        size_t frames = bytes / BytesPerFrame;
        if (data != nullptr) {
            c->take_(c->userdata_, static_cast<const int16_t*>(data), frames);
        } else {
            // silence_ holds 256 stereo frames, so a hole of 600 goes out as 256, 256 and 88.
            for (size_t done = 0; done < frames;) {
                size_t n = std::min(frames - done, sizeof c->silence_ / sizeof c->silence_[0] / 2);
                c->take_(c->userdata_, c->silence_, n);
                done += n;
            }
        }
        pa.StreamDrop(stream);
    }
}

void PulseCapture::Close() {
    if (stream_ != nullptr) {
        const pulse::Library& pa = server_.Pa();
        // The lock keeps Readable out while the stream goes. It is released before server_.Close,
        // which waits for libpulse's thread to end, and that thread needs the lock.
        pa.MainloopLock(server_.Loop());
        pa.StreamDisconnect(stream_);
        pa.StreamUnref(stream_);
        stream_ = nullptr;
        pa.MainloopUnlock(server_.Loop());
    }
    server_.Close();
}
