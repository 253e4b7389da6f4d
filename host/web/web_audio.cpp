// The card's output for the page: the audio pump renders it as program time
// passes (the simulated PC's own mix) into a queue the page's script takes
// from and schedules on its audio clock (PlaceSoundBlock says where).
#include "host/audio/audio_pump.h"
#include "host/audio/program_mix.h"
#include "host/front_end/sound_schedule.h"
#include "host/sim/analog_mixer.h"
#include "host/web/web_exports.h"

#include <algorithm>
#include <deque>
#include <emscripten.h>
#include <memory>
#include <vector>

namespace {

// Frames kept for the page at most (two seconds): a page that stops taking
// them (a hidden tab) loses the oldest, never grows without end.
const size_t MaxQueuedFrames = 2 * SimAudioRate;

std::deque<int16_t> queued; // stereo samples
std::vector<float> handed;  // the last frames handed to the page, -1..1
bool pumping = false;

class PageOutput : public AudioOutput {
  public:
    void SetLevels(uint64_t levels) override { mix_.SetLevels(levels); }
    bool NeedsMutedSources() const override { return mix_.Ramping(); }
    void WriteSources(const float* sources, size_t frames) override {
        const int16_t* stereo = mix_.Mix(sources, frames);
        queued.insert(queued.end(), stereo, stereo + 2 * frames);
        while (queued.size() > 2 * MaxQueuedFrames)
            queued.pop_front();
    }

  private:
    ProgramMix mix_;
};

} // namespace

void WebAudioStart() {
    queued.clear();
    AudioPumpStart(std::make_unique<PageOutput>());
    pumping = true;
}

void WebAudioStop() {
    if (pumping)
        AudioPumpFinish();
    pumping = false;
}

extern "C" {

// Takes up to maxFrames queued frames as floats (left, right); answers
// where they are and sets the count through WebAudioTaken.
EMSCRIPTEN_KEEPALIVE float* WebAudioTake(int maxFrames) {
    size_t frames = std::min(queued.size() / 2, static_cast<size_t>(std::max(maxFrames, 0)));
    handed.resize(2 * frames);
    for (size_t i = 0; i < 2 * frames; ++i)
        handed[i] = static_cast<float>(queued[i]) / 32768.0f;
    queued.erase(queued.begin(), queued.begin() + static_cast<long>(2 * frames));
    return handed.data();
}

EMSCRIPTEN_KEEPALIVE int WebAudioTaken() {
    return static_cast<int>(handed.size() / 2);
}

EMSCRIPTEN_KEEPALIVE int WebAudioQueued() {
    return static_cast<int>(queued.size() / 2);
}

// Whether the frames WebAudioTake last handed are all silent.
EMSCRIPTEN_KEEPALIVE int WebAudioSilent() {
    return SoundBlockSilent(handed.data(), static_cast<uint32_t>(handed.size() / 2)) ? 1 : 0;
}

// Places the frames WebAudioTake last handed (PlaceSoundBlock, which may
// fade their head in) on the schedule the page keeps (NEXT, SOUNDING: it
// outlives a program's module). Answers where the plan lies, as doubles:
// the schedule's next and sounding, then play, start, skip, underrun and
// faded (the head of the handed frames changed).
EMSCRIPTEN_KEEPALIVE double* WebSoundPlan(double next, int sounding, double now,
                                          double baseLatency) {
    static double answer[7];
    SoundSchedule schedule{next, sounding != 0};
    SoundBlockPlan plan = PlaceSoundBlock(schedule, {now, baseLatency}, handed.data(),
                                          static_cast<uint32_t>(handed.size() / 2));
    double values[7] = {schedule.next,
                        schedule.sounding ? 1.0 : 0.0,
                        plan.play ? 1.0 : 0.0,
                        plan.start,
                        static_cast<double>(plan.skip),
                        plan.underrun ? 1.0 : 0.0,
                        plan.faded ? 1.0 : 0.0};
    std::copy(values, values + 7, answer);
    return answer;
}

} // extern "C"
