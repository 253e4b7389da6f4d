// Line in and the microphone from the page: frames the page's capture
// worklet posts (the visitor's microphone), read by the simulated ADC as a
// host recording device would be.
#include "host/sim/adc_input.h"
#include "host/web/web_exports.h"

#include <deque>
#include <emscripten.h>
#include <memory>
#include <vector>

namespace {

// About a second of sound at most waits for the ADC; older frames go.
const size_t MaxFrames = 48000;

class PageCapture : public SimLiveInput {
  public:
    void Read(float* stereo, size_t frames) override {
        for (size_t i = 0; i < frames; ++i) {
            if (frames_.size() >= 2) {
                last_[0] = frames_.front();
                frames_.pop_front();
                last_[1] = frames_.front();
                frames_.pop_front();
            }
            stereo[2 * i] = last_[0];
            stereo[2 * i + 1] = last_[1];
        }
    }
    void Push(const float* stereo, size_t frames) {
        frames_.insert(frames_.end(), stereo, stereo + 2 * frames);
        while (frames_.size() > 2 * MaxFrames)
            frames_.pop_front();
    }

  private:
    std::deque<float> frames_;
    float last_[2] = {0, 0};
};

std::shared_ptr<PageCapture> capture;
std::vector<float> incoming;

} // namespace

void WebLiveInputEnable(bool on) {
    capture = on ? std::make_shared<PageCapture>() : nullptr;
}

std::shared_ptr<SimLiveInput> WebLiveInput() {
    return capture;
}

extern "C" {

// Room for frames the page is about to push (stereo floats).
EMSCRIPTEN_KEEPALIVE float* WebCaptureBuffer(int frames) {
    incoming.resize(2 * static_cast<size_t>(frames > 0 ? frames : 0));
    return incoming.data();
}

EMSCRIPTEN_KEEPALIVE void WebCapturePush(int frames) {
    if (capture && frames > 0 && static_cast<size_t>(frames) * 2 <= incoming.size())
        capture->Push(incoming.data(), static_cast<size_t>(frames));
}

} // extern "C"
