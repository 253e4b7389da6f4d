#include "host/front_end/sound_schedule.h"

#include <algorithm>
#include <cmath>

namespace {

double Seconds(uint32_t frames) {
    return static_cast<double>(frames) / SoundScheduleRate;
}

// How close to the clock a buffer may be due and still start on time.
double Guard(SoundClock clock) {
    double latency = std::isfinite(clock.baseLatency) ? std::max(clock.baseLatency, 0.0) : 0.0;
    return latency + 2 * Seconds(SoundRenderQuantum);
}

void PassSilence(SoundSchedule& schedule, SoundClock clock, uint32_t frames) {
    if (schedule.next > clock.now)
        schedule.next += Seconds(frames);
    else
        schedule.sounding = false; // what follows starts anew, no gap heard
}

// A fresh start keeps what a start gathers of the block, its newest frames:
// the rest is sound the page took late, and playing it would leave the
// sound behind the program by as much for good.
uint32_t Restart(SoundBlockPlan& plan, const SoundSchedule& schedule, SoundClock clock,
                 uint32_t frames) {
    double lead = std::max(SoundPrebuffer, 2 * Guard(clock));
    plan.start = clock.now + lead;
    plan.underrun = schedule.sounding;
    auto kept = static_cast<uint32_t>(std::lround(SoundPrebuffer * SoundScheduleRate));
    return frames > kept ? frames - kept : 0;
}

// Frames that would lie beyond the most ahead (a clock that stands, a
// program ahead of it) never sound: left out at the head, a cut heard.
uint32_t BeyondMostAhead(const SoundBlockPlan& plan, SoundClock clock, uint32_t frames) {
    double over = plan.start + Seconds(frames) - clock.now - SoundMostAhead;
    if (over <= 0)
        return 0;
    auto beyond = static_cast<uint32_t>(std::ceil(over * SoundScheduleRate - 1e-6));
    return std::min(beyond, frames);
}

} // namespace

SoundBlockPlan PlanSoundBlock(SoundSchedule& schedule, SoundClock clock, uint32_t frames,
                              bool silent) {
    SoundBlockPlan plan;
    if (frames == 0)
        return plan;
    if (silent) {
        PassSilence(schedule, clock, frames);
        return plan;
    }
    if (!(schedule.next >= clock.now + Guard(clock))) // a next that is no number too
        plan.skip = Restart(plan, schedule, clock, frames);
    else
        plan.start = schedule.next;
    uint32_t beyond = BeyondMostAhead(plan, clock, frames - plan.skip);
    if (beyond > 0) {
        plan.skip += beyond;
        plan.underrun = plan.underrun || schedule.sounding;
    }
    plan.play = plan.skip < frames;
    if (plan.play)
        schedule.next = plan.start + Seconds(frames - plan.skip);
    // A block left out whole belongs to the break already counted.
    schedule.sounding = plan.play;
    return plan;
}

bool SoundBlockSilent(const float* stereo, uint32_t frames) {
    return std::all_of(stereo, stereo + 2 * static_cast<size_t>(frames),
                       [](float sample) { return sample == 0; });
}

SoundBlockPlan PlaceSoundBlock(SoundSchedule& schedule, SoundClock clock, float* stereo,
                               uint32_t frames) {
    bool silent = SoundBlockSilent(stereo, frames);
    SoundBlockPlan plan = PlanSoundBlock(schedule, clock, frames, silent);
    plan.silent = silent;
    if (!plan.play || (plan.skip == 0 && !plan.underrun))
        return plan;
    plan.faded = true;
    uint32_t fade = std::min(SoundFadeFrames, frames - plan.skip);
    float* head = stereo + 2 * static_cast<size_t>(plan.skip);
    for (uint32_t i = 0; i < fade; ++i) {
        float gain = static_cast<float>(i) / SoundFadeFrames;
        head[2 * i] *= gain;
        head[2 * i + 1] *= gain;
    }
    return plan;
}
