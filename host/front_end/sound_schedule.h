// Where the page puts each block of the card's output it takes: buffers on
// the audio clock, back to back, gathered ahead before the sound starts and
// again after it ran dry, never more than a second ahead. The clock the
// page reads lags what the audio thread has already rendered by up to the
// context's own buffer (its base latency): a buffer due closer than that
// (and two render quanta) would start late, over the next one, a cut
// nobody heard counted; it counts as run dry and the schedule starts anew,
// a gap that is counted. Every break the listener hears is counted once.
#pragma once

#include <cstdint>

struct SoundSchedule {
    // The clock's second the next frame is due; nothing is scheduled ahead
    // while it lies in the past.
    double next = 0;
    // Sound played up to now: a break here is heard (not after silence,
    // not before the first sound).
    bool sounding = false;
};

struct SoundClock {
    double now;         // the context's currentTime
    double baseLatency; // the context's baseLatency (0 where the browser has none)
};

struct SoundBlockPlan {
    bool play = false; // a buffer of the block's frames after skip
    double start = 0;  // when its first frame sounds
    uint32_t skip = 0; // frames left out at the block's head
    bool underrun = false;
    bool silent = false; // passed over
    bool faded = false;  // its first played frames faded in
};

constexpr uint32_t SoundScheduleRate = 44100;
constexpr double SoundPrebuffer = 0.1; // seconds gathered before a start
constexpr double SoundMostAhead = 1.0; // seconds scheduled ahead at most
constexpr uint32_t SoundRenderQuantum = 128;
constexpr uint32_t SoundFadeFrames = 128; // a fresh start fades in over these

// Plans FRAMES just taken (SILENT: every sample zero, passed over, so what
// follows keeps its place) and moves the schedule on.
SoundBlockPlan PlanSoundBlock(SoundSchedule& schedule, SoundClock clock, uint32_t frames,
                              bool silent);

// Whether every sample of a block of stereo samples (left, right) is zero.
bool SoundBlockSilent(const float* stereo, uint32_t frames);

// The same for a block of stereo samples (left, right), which it looks at
// for silence; where the block does not go on from what was heard (the
// sound ran dry, or frames were left out) its first played frames fade in,
// so the break is no click.
SoundBlockPlan PlaceSoundBlock(SoundSchedule& schedule, SoundClock clock, float* stereo,
                               uint32_t frames);
