// The simulated PC's clock: virtual time in microseconds since power-on,
// the time of day, and following the host's real time in interactive runs.
#pragma once

#include <cstdint>
#include <functional>

struct MachineConfig;

// Only the machine moves the virtual time.
uint64_t SimNow();
void SimAdvance(uint64_t microseconds);
void SimClockReset(const MachineConfig& config);
struct SimTime {
    uint8_t hour, minute, second, hundredths;
};
SimTime SimTimeOfDay();
// While on, the virtual clock is pulled forward to follow the host's real
// time (interactive runs); tests leave it off.
void SimFollowRealTime(bool on);
bool SimFollowsRealTime();
// Follows real time from now on, the virtual clock standing `ahead` in
// front of the host's (a delay that still has that long to wait).
void SimFollowRealTimeAhead(uint64_t ahead);
void SimSyncRealTime();
// While following real time, a delay that leaves the virtual clock ahead of
// the host's lets real time catch up: through the wait hook when one is set
// (the front end does its work meanwhile), else by sleeping.
typedef std::function<void(uint64_t microseconds)> RealTimeWait;
void SimSetRealTimeWait(RealTimeWait wait);
// Called when the virtual clock moves (the sound output renders up to the
// new time); nullptr for none.
typedef void (*ClockObserver)();
void SimSetClockObserver(ClockObserver observer);
// The observer is called again once the clock reaches time (at every move
// until it says); SimClockWake calls it at the next move whatever the time
// (the mixer's registers changed).
void SimClockObserveAt(uint64_t time);
void SimClockWake();
void SimPaceRealTime(); // after a delay, a retrace poll, an ADC sample
// The lead over real time the wait hook leaves to run (0: none, the
// default). While the program is known to stand under it, pacing does not
// read the host's clock: the wait is told 0 (only the pace to note). The
// hook may set another lead at any call; it holds from the next pace on.
void SimSetPaceLead(uint64_t lead);
uint64_t SimPaceLead();
