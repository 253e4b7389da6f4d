// The time of day from which the screen saver counts idle time. The key
// loop sets it before the idle passes start, right after each key and after
// each command; the screen saver sets it at each of its stages.
#pragma once

#include <stdint.h>

// Minutes, seconds and hundredths: the idle count works modulo one hour.
struct IdleTime {
    uint8_t minute;
    uint8_t second;
    uint8_t hundredths;
};

extern IdleTime idleReferenceTime;

void IdleClockInit();
void SetIdleReference(); // idleReferenceTime = now
