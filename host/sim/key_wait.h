// When the program waits for a key, as every key-wait hook
// (SimSetKeyWaitHook) reads its calls: it blocks in a key read with none
// waiting, or it has tested for a waiting key twice in a row and found
// none. A single empty test can be a check inside a busy step (a loop that
// drains the buffer makes one), two in a row are the program idle.
#pragma once

#include <stdint.h>

inline bool ProgramWaitsForKey(bool blocking, unsigned emptyPolls) {
    return blocking || emptyPolls >= 2;
}

// When a front end showing the machine live lets the host sleep at a key
// test: the program has found no key IdlePolls times in a row and did
// nothing else since its last test (under a millisecond of program time;
// its own delays are whole milliseconds). A loop that waits between its
// polls, as the mixer's idle passes do, is paced by those waits and
// follows real time through them.
const unsigned IdlePolls = 4;
const uint64_t MinimumPacingWait = 1000; // microseconds

inline bool ProgramSpinsAtKeys(unsigned emptyPolls, uint64_t sinceLastPoll) {
    return emptyPolls >= IdlePolls && sinceLastPoll < MinimumPacingWait;
}
