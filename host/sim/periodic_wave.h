// A wave that repeats exactly in whole microseconds, worked out once for
// its period: afterwards a sample costs a table look-up instead of the
// sines (the test signal is read at every ADC conversion and for every
// frame of sound).
#pragma once

#include <cstdint>
#include <vector>

class PeriodicWave {
  public:
    // wave(seconds) must repeat every periodMicros microseconds.
    PeriodicWave(uint64_t periodMicros, double (*wave)(double seconds));
    double At(uint64_t micros) const { return table[micros % table.size()]; }

  private:
    std::vector<double> table;
};
