// Virtual time. Tests are deterministic: time moves only through the
// machine (port accesses, delays, BIOS calls). An interactive run may ask
// the clock to follow the host's real time as well.
#include "host/sim/clock.h"

#include "host/sim/machine.h"
#include "host/sim/monotonic_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

struct Clock {
    uint64_t now = 0;        // microseconds since power-on
    uint64_t startOfDay = 0; // microseconds since midnight at power-on
    bool followRealTime = false;
    MonotonicClock::time_point realBase;
    uint64_t virtualBase = 0;
    // Real time only moves on: until the machine passes this virtual time
    // it cannot be more than the slack ahead, and pacing need not read the
    // host's clock (a busy program paces itself a hundred thousand times a
    // second).
    uint64_t paceCheckAt = 0;
    // The lead the wait leaves alone (SimSetPaceLead), and the real time
    // read when the program last stood under it: until the program passes
    // that time plus the lead, its lead is known to be under it without a
    // look at the host's clock (one costs a call out of the page's module,
    // and the mixer paces at every ADC sample).
    uint64_t paceLead = 0;
    uint64_t leadReadAt = 0;
    bool underLead = false;
    uint32_t bases = 0; // times real time was followed anew: a reading before is void
    RealTimeWait wait;
    ClockObserver observer = nullptr;
    uint64_t observeAt = 0; // the observer is called at moves from this time on
};

Clock virtualClock;

const uint64_t MicrosPerDay = 24ull * 3600 * 1000000;
// Delays may run a few milliseconds ahead before the host catches up, so a
// loop of 1 ms delays sleeps once every few passes instead of every pass
// (each sleep costs a wake-up); a frame lasts 16 ms, so nobody sees it.
const uint64_t PaceSlack = 4000;

uint64_t RealTarget() {
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(MonotonicClock::now() -
                                                                         virtualClock.realBase)
                       .count();
    return virtualClock.virtualBase + static_cast<uint64_t>(elapsed);
}

} // namespace

void SimClockReset(const MachineConfig& config) {
    ClockObserver observer = virtualClock.observer; // the sound output outlives a power cycle
    virtualClock = Clock{};
    virtualClock.observer = observer;
    virtualClock.startOfDay =
        ((config.startHour * 60ull + config.startMinute) * 60 + config.startSecond) * 1000000 +
        config.startHundredths * 10000ull;
}

uint64_t SimNow() {
    return virtualClock.now;
}

void SimAdvance(uint64_t microseconds) {
    virtualClock.now += microseconds;
    if (virtualClock.observer && virtualClock.now >= virtualClock.observeAt)
        virtualClock.observer();
}

void SimSetClockObserver(ClockObserver observer) {
    virtualClock.observer = observer;
    virtualClock.observeAt = 0;
}

void SimClockObserveAt(uint64_t time) {
    virtualClock.observeAt = time;
}

void SimClockWake() {
    virtualClock.observeAt = 0;
}

SimTime SimTimeOfDay() {
    SimSyncRealTime();
    uint64_t t = (virtualClock.startOfDay + virtualClock.now) % MicrosPerDay;
    SimTime time;
    time.hundredths = static_cast<uint8_t>(t / 10000 % 100);
    t /= 1000000;
    time.second = static_cast<uint8_t>(t % 60);
    time.minute = static_cast<uint8_t>(t / 60 % 60);
    time.hour = static_cast<uint8_t>(t / 3600);
    return time;
}

void SimFollowRealTime(bool on) {
    virtualClock.followRealTime = on;
    virtualClock.realBase = MonotonicClock::now();
    virtualClock.virtualBase = virtualClock.now;
    virtualClock.paceCheckAt = 0;
    virtualClock.underLead = false;
    ++virtualClock.bases;
}

bool SimFollowsRealTime() {
    return virtualClock.followRealTime;
}

void SimFollowRealTimeAhead(uint64_t ahead) {
    SimFollowRealTime(true);
    virtualClock.virtualBase -= std::min(ahead, virtualClock.virtualBase);
}

void SimSyncRealTime() {
    if (!virtualClock.followRealTime)
        return;
    uint64_t target = RealTarget();
    if (target > virtualClock.now) {
        virtualClock.now = target;
        if (virtualClock.observer && virtualClock.now >= virtualClock.observeAt)
            virtualClock.observer();
    }
}

void SimSetRealTimeWait(RealTimeWait wait) {
    virtualClock.wait = std::move(wait);
}

void SimSetPaceLead(uint64_t lead) {
    virtualClock.paceLead = lead;
}

uint64_t SimPaceLead() {
    return virtualClock.paceLead;
}

namespace {

bool UnderPaceLead() {
    return virtualClock.underLead &&
           virtualClock.now < virtualClock.leadReadAt + virtualClock.paceLead;
}

} // namespace

void SimPaceRealTime() {
    if (!virtualClock.followRealTime || virtualClock.now <= virtualClock.paceCheckAt)
        return;
    if (virtualClock.wait && UnderPaceLead()) {
        virtualClock.wait(0); // it only notes the pace, and may say another lead
        return;
    }
    uint64_t target = RealTarget();
    virtualClock.paceCheckAt = target + PaceSlack;
    if (virtualClock.now <= target + PaceSlack)
        return;
    uint64_t ahead = virtualClock.now - target;
    if (!virtualClock.wait) {
        std::this_thread::sleep_for(std::chrono::microseconds(ahead));
        return;
    }
    uint32_t bases = virtualClock.bases;
    virtualClock.wait(ahead);
    // A lead the wait left alone stays under it until the program has
    // run that far past the real time just read (real time only moves on),
    // unless the wait followed real time anew.
    virtualClock.underLead = ahead < virtualClock.paceLead && bases == virtualClock.bases;
    virtualClock.leadReadAt = target;
}
