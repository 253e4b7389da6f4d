#include "host/audio/pulse_stream.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// How often the played position is asked for while the stream plays: the
// reference a gap is measured from follows the device's clock.
const int64_t AskEveryMicros = 250000;
// Less sound than this (1 ms) between two gaps is not heard: one gap.
const size_t SoundBetweenGaps = 44;
// The played position against the clock is good to about 0.05 ms, so a
// jump of this much (9 frames) is a gap the sink played.
const double HeardMicros = 200;

int64_t Micros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The server stamps its answers with the wall clock (gettimeofday).
double Seconds(const pulse::TimingInfo& timing) {
    return static_cast<double>(timing.timestampSeconds) +
           static_cast<double>(timing.timestampMicros) / 1e6;
}

} // namespace

bool PulseStream::Open(uint32_t rate, std::string& error) {
    rate_ = rate;
    if (!server_.Open(error))
        return false;
    pa_ = &server_.Pa();
    loop_ = server_.Loop();
    return true;
}

void PulseStream::Start(uint32_t targetMs, size_t periodFrames, Fill fill, void* userdata) {
    periodFrames_ = periodFrames;
    fill_ = fill;
    userdata_ = userdata;
    pa_->MainloopLock(loop_);
    pulse::SampleSpec format{pulse::SampleS16Le, rate_, 2};
    stream_ = pa_->StreamNew(server_.Context(), "tavlin", &format, nullptr);
    if (stream_ == nullptr) {
        failed_.store(true);
        pa_->MainloopUnlock(loop_);
        return;
    }
    pa_->StreamSetStateCallback(stream_, &PulseStream::StreamChanged, this);
    pa_->StreamSetWriteCallback(stream_, &PulseStream::Requested, this);
    pa_->StreamSetUnderflowCallback(stream_, &PulseStream::RanDry, this);
    pa_->StreamSetStartedCallback(stream_, &PulseStream::PlaysAgain, this);
    pulse::BufferAttr attr{
        pulse::Default, static_cast<uint32_t>(rate_ * targetMs / 1000 * BytesPerFrame),
        pulse::Default, static_cast<uint32_t>(periodFrames * BytesPerFrame), pulse::Default};
    if (pa_->StreamConnectPlayback(stream_, nullptr, &attr, pulse::StreamAdjustLatency, nullptr,
                                   nullptr) < 0)
        failed_.store(true);
    pa_->MainloopUnlock(loop_);
}

void PulseStream::StreamChanged(pulse::Stream* stream, void* self) {
    auto* s = static_cast<PulseStream*>(self);
    int state = s->pa_->StreamGetState(stream);
    s->Changed(state == pulse::StreamFailed || state == pulse::StreamTerminated);
}

// Start's callers look at Failed(); Close waits for the drain.
void PulseStream::Changed(bool ended) {
    if (ended)
        failed_.store(true);
    pa_->MainloopSignal(loop_, 0);
}

void PulseStream::Requested(pulse::Stream*, size_t bytes, void* self) {
    static_cast<PulseStream*>(self)->Write(bytes);
}

// The server ran dry: silence until it has its start-up fill again. Once
// started, it may run dry again before it played a frame (the rest of
// the fill still on its way): the listener hears one gap, so the place
// in the stream (where the server stood) tells one from two.
void PulseStream::RanDry(pulse::Stream* stream, void* self) {
    auto* s = static_cast<PulseStream*>(self);
    if (s->closing_ || s->dry_)
        return;
    s->dry_ = true;
    ++s->gapsSinceBase_;
    int64_t at = s->pa_->StreamGetUnderflowIndex(stream);
    bool sameGap = at >= 0 && s->dryIndex_ >= 0 &&
                   at - s->dryIndex_ < static_cast<int64_t>(SoundBetweenGaps * BytesPerFrame);
    s->dryIndex_ = at;
    if (!sameGap)
        ++s->unmeasured_;
}

void PulseStream::PlaysAgain(pulse::Stream*, void* self) {
    auto* s = static_cast<PulseStream*>(self);
    s->dry_ = false;
    if (!s->played_.exchange(true))
        s->startFill_.store(std::max(s->written_.load(), uint64_t{BytesPerFrame}));
    s->AskPosition();
}

void PulseStream::AskPosition() {
    if (asking_ || closing_)
        return;
    pulse::Operation* asked = pa_->StreamUpdateTimingInfo(stream_, &PulseStream::Timed, this);
    if (asked == nullptr)
        return;
    pa_->OperationUnref(asked); // the answer comes all the same
    asking_ = true;
    askedDry_ = dry_;
    askedAt_ = Micros();
}

// The clock less the time played grows by each gap and by nothing else
// (but the device's clock drifting, which the reference follows).
void PulseStream::Timed(pulse::Stream* stream, int success, void* self) {
    auto* s = static_cast<PulseStream*>(self);
    s->asking_ = false;
    if (s->askedDry_) {
        // Asked in the gap: the whole of it shows only once it played again.
        if (!s->dry_)
            s->AskPosition();
        return;
    }
    const pulse::TimingInfo* timing = success ? s->pa_->StreamGetTimingInfo(stream) : nullptr;
    if (timing == nullptr || timing->readIndexCorrupt || s->dry_)
        return;
    // What the device has played: what the server took from the stream
    // less what its sink holds yet.
    double played = static_cast<double>(timing->readIndex) / (s->rate_ * BytesPerFrame) -
                    static_cast<double>(timing->sinkUsec) / 1e6;
    double offset = (Seconds(*timing) - played) * 1e6;
    if (s->haveBase_ && s->gapsSinceBase_ > 0)
        s->Measured(offset - s->base_);
    s->base_ = offset;
    s->haveBase_ = true;
    s->gapsSinceBase_ = 0;
}

// A gap the sink's rewind filled before it was played (the frames came
// within the sink's own latency) was never heard: the played position
// kept up with the clock.
void PulseStream::Measured(double missedMicros) {
    if (missedMicros >= HeardMicros) {
        underflows_.fetch_add(unmeasured_);
        missedMicros_.fetch_add(static_cast<uint64_t>(missedMicros));
    }
    unmeasured_ = 0;
}

void PulseStream::Write(size_t bytes) {
    if (closing_)
        return;
    if (Micros() - askedAt_ >= AskEveryMicros)
        AskPosition();
    while (bytes >= BytesPerFrame) {
        void* data = nullptr;
        size_t room = bytes;
        if (pa_->StreamBeginWrite(stream_, &data, &room) < 0 || data == nullptr)
            return;
        size_t frames = std::min(room, bytes) / BytesPerFrame;
        auto* stereo = static_cast<int16_t*>(data);
        for (size_t done = 0; done < frames;) {
            size_t n = std::min(periodFrames_, frames - done);
            fill_(userdata_, stereo + 2 * done, n);
            done += n;
        }
        if (pa_->StreamWrite(stream_, data, frames * BytesPerFrame, nullptr, 0,
                             pulse::SeekRelative) < 0)
            return;
        written_.fetch_add(frames * BytesPerFrame);
        bytes -= frames * BytesPerFrame;
    }
}

void PulseStream::Close(uint32_t waitMs) {
    if (loop_ == nullptr)
        return;
    if (stream_ != nullptr) {
        pa_->MainloopLock(loop_);
        closing_ = true;
        underflows_.fetch_add(unmeasured_); // reported, not measured yet
        unmeasured_ = 0;
        pulse::Operation* drain = Failed() ? nullptr : pa_->StreamDrain(stream_, nullptr, nullptr);
        pa_->MainloopUnlock(loop_);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (drain != nullptr && std::chrono::steady_clock::now() < deadline) {
            pa_->MainloopLock(loop_);
            bool running = pa_->OperationGetState(drain) == pulse::OperationRunning;
            pa_->MainloopUnlock(loop_);
            if (!running)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        pa_->MainloopLock(loop_);
        if (drain != nullptr)
            pa_->OperationUnref(drain);
        pa_->StreamDisconnect(stream_);
        pa_->StreamUnref(stream_);
        stream_ = nullptr;
        pa_->MainloopUnlock(loop_);
    }
    server_.Close();
    loop_ = nullptr;
}
