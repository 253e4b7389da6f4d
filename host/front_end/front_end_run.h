// The program's waits as a front end that shows the machine live takes
// them, written once for the terminal and the page: where the program
// waits for a key, real time goes on (the sound keeps playing) and the
// front end serves its input and its screen; a program that tests for a
// key and does nothing else (ProgramSpinsAtKeys) gets a short sleep at
// every other test; one that waits between its tests is paced by those waits;
// a program's clock ahead of real time is slept off.
#pragma once

#include "host/sim/clock.h"
#include "host/sim/keyboard.h"

#include <chrono>
#include <cstdint>

class FrontEndRun {
  public:
    using Micros = std::chrono::microseconds;
    // What a spinning program sleeps at each key test.
    static constexpr Micros IdleWait{1000};

    virtual ~FrontEndRun() = default;

    // The machine's hooks (SimSetKeyWaitHook, SimSetRealTimeWait).
    void OnKeyWait(bool blocking, unsigned emptyPolls);
    void OnRealTimeWait(uint64_t ahead);

  protected:
    // Serves the front end (its input, its screen, its sound), waiting up
    // to upTo for the input to bring something; 0 only looks.
    virtual void Serve(Micros upTo) = 0;
    // How long a wait for a key serves at a time.
    virtual Micros KeyWaitSlice() const = 0;
    // Whether a program that polls keys is due a look at the front end.
    virtual bool LookDue() = 0;
    // How far the program's clock may run ahead of real time before the
    // front end sleeps the lead off (it then sleeps all of it).
    virtual uint64_t RealTimeSlack() const { return 0; }

  private:
    bool paced = false;        // the program waited for real time since its last test
    uint64_t lastPollTime = 0; // program time at the end of the last key test
};

// A run shown live: the clock follows real time and the front end's
// hooks take the program's waits, until the run ends, however it ends.
class LiveRun {
  public:
    LiveRun(KeyWaitHook keyWait, RealTimeWait realTimeWait);
    ~LiveRun();
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;
};
