#include "host/front_end/front_end_run.h"

#include "host/sim/key_wait.h"
#include "host/sim/monotonic_clock.h"

void FrontEndRun::OnKeyWait(bool blocking, unsigned emptyPolls) {
    // A loop that waits between its polls (the mixer's 1 ms per idle pass)
    // is paced by those waits already, whether the clock slept for them or
    // let them run a little ahead of real time.
    bool spins = !paced && ProgramSpinsAtKeys(emptyPolls, SimNow() - lastPollTime);
    paced = false;
    // The idle wait counts as time the program spent between its tests, so
    // a spinning program sleeps at every other test: a loop that does little
    // but poll (the demo's spiral with its key held) keeps going between
    // the host's timers, however late they come.
    lastPollTime = SimNow();
    if (blocking) {
        // The clock goes on meanwhile, so the sound keeps playing.
        SimSyncRealTime();
        while (SimKeysWaiting() == 0) {
            Serve(KeyWaitSlice());
            SimSyncRealTime();
        }
    } else if (spins && SimKeysWaiting() == 0) {
        SimSyncRealTime();
        Serve(IdleWait);
        SimSyncRealTime();
    } else if (LookDue()) {
        // A loop that polls a thousand times a second is served (and its
        // clock set to real time) only every few milliseconds.
        SimSyncRealTime();
        Serve(Micros(0));
    }
    if (blocking)
        lastPollTime = SimNow();
}

void FrontEndRun::OnRealTimeWait(uint64_t ahead) {
    paced = true;
    // Leads under the slack are let be, so the clock need not measure them.
    SimSetPaceLead(RealTimeSlack());
    if (ahead == 0 || ahead < RealTimeSlack())
        return;
    using Clock = MonotonicClock;
    Clock::time_point end = Clock::now() + Micros(ahead);
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now())
        Serve(std::chrono::duration_cast<Micros>(end - now));
}

LiveRun::LiveRun(KeyWaitHook keyWait, RealTimeWait realTimeWait) {
    SimFollowRealTime(true);
    SimSetKeyWaitHook(std::move(keyWait));
    SimSetRealTimeWait(std::move(realTimeWait));
}

LiveRun::~LiveRun() {
    SimSetKeyWaitHook(nullptr);
    SimSetRealTimeWait(nullptr);
    SimFollowRealTime(false);
}
