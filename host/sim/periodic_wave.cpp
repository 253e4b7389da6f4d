/*
 * Fills the table with one period of the wave, a sample per microsecond.
 */
#include "host/sim/periodic_wave.h"

PeriodicWave::PeriodicWave(uint64_t periodMicros, double (*wave)(double seconds))
    : table(periodMicros) {
    for (uint64_t micros = 0; micros < periodMicros; ++micros)
        table[micros] = wave(static_cast<double>(micros) / 1e6);
}
