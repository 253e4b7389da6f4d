// The time since the last key, for the screen saver: minutes, seconds and
// hundredths of the time of day (hours are not kept).
#pragma once

#include <stdint.h>

struct IdleTime {
    uint8_t minute;
    uint8_t second;
    uint8_t hundredths;
};

void IdleClockInit();    // reference back to 00:00.00
void SetIdleReference(); // now
IdleTime IdleReference();
// Hundredths of a second from reference to now, modulo one hour.
uint32_t IdleHundredths(const IdleTime& reference, const IdleTime& now);
// Hundredths since idleReferenceTime, modulo one hour: the idle time as a
// fixed-point number of seconds, two decimals.
uint32_t IdleHundredthsNow();
