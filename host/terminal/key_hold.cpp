#include "host/terminal/key_hold.h"

#include "host/sim/keyboard.h"

namespace {

const uint64_t FirstHoldSpan = 600000; // microseconds of program time
const uint64_t RepeatHoldSpan = 100000;

} // namespace

void TypeAndHoldKey(uint16_t key) {
    uint8_t scan = static_cast<uint8_t>(key >> 8);
    // The same key again while its make code still shows is a repeat.
    bool repeat = scan != 0 && SimPort60() == scan;
    SimTypeKey(key);
    SimHoldTypedKey(key, repeat ? RepeatHoldSpan : FirstHoldSpan);
}
