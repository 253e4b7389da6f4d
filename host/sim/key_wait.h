// When the program waits for a key, as every key-wait hook
// (SimSetKeyWaitHook) reads its calls: it blocks in a key read with none
// waiting, or it has tested for a waiting key twice in a row and found
// none. A single empty test can be a check inside a busy step (a loop that
// drains the buffer makes one), two in a row are the program idle.
#pragma once

inline bool ProgramWaitsForKey(bool blocking, unsigned emptyPolls) {
    return blocking || emptyPolls >= 2;
}
