/*
 * Brings up libpulse's threaded mainloop and a context on it, and takes both down again. Open
 * returns only once the context is ready or has failed, woken by ContextChanged from libpulse's
 * thread. When Open fails halfway, what it made stays in loop_ and context_ until Close, which the
 * destructor also calls.
 */
#include "host/audio/pulse_connection.h"

#include "host/audio/quiet_standard_error.h"

bool PulseConnection::Open(std::string& error) {
    pa_ = pulse::Load(error);
    if (pa_ == nullptr)
        return false;
    QuietStandardError quiet; // libpulse's complaints about a missing folder
    loop_ = pa_->MainloopNew();
    if (loop_ == nullptr) {
        error = "libpulse could not start";
        return false;
    }
    context_ = pa_->ContextNew(pa_->MainloopGetApi(loop_), "tavlin");
    if (context_ == nullptr) {
        error = "libpulse could not start";
        return false;
    }
    // Set before connecting, so no change of state goes unheard.
    pa_->ContextSetStateCallback(context_, &PulseConnection::ContextChanged, this);
    if (pa_->ContextConnect(context_, nullptr, pulse::ContextNoAutospawn, nullptr) < 0 ||
        pa_->MainloopStart(loop_) < 0) {
        error = std::string("no sound server: ") + pa_->Strerror(pa_->ContextErrno(context_));
        return false;
    }
    // Held from reading the state to waiting, so a change cannot slip in between and leave the
    // wait without its signal.
    pa_->MainloopLock(loop_);
    int state;
    while ((state = pa_->ContextGetState(context_)) != pulse::ContextReady &&
           state != pulse::ContextFailed && state != pulse::ContextTerminated)
        pa_->MainloopWait(loop_);
    pa_->MainloopUnlock(loop_);
    if (state != pulse::ContextReady) {
        error = std::string("no sound server: ") + pa_->Strerror(pa_->ContextErrno(context_));
        return false;
    }
    return true;
}

// Open waits for the change; a stream's owner looks at Lost().
void PulseConnection::ContextChanged(pulse::Context* context, void* self) {
    auto* c = static_cast<PulseConnection*>(self);
    int state = c->pa_->ContextGetState(context);
    if (state == pulse::ContextFailed || state == pulse::ContextTerminated)
        c->lost_.store(true);
    c->pa_->MainloopSignal(c->loop_, 0);
}

void PulseConnection::Close() {
    if (loop_ == nullptr)
        return;
    // The thread is stopped first, without the lock held, so that it no longer runs the loop while
    // the context and loop are released.
    pa_->MainloopStop(loop_);
    if (context_ != nullptr) {
        pa_->ContextDisconnect(context_);
        pa_->ContextUnref(context_);
        context_ = nullptr;
    }
    pa_->MainloopFree(loop_);
    loop_ = nullptr;
}
