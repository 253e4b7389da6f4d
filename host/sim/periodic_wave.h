// A wave that repeats exactly in whole microseconds, worked out once for
// its period: afterwards a sample costs a table look-up instead of the
// sines (the test signal is read at every ADC conversion and for every
// frame of sound).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// wave(seconds) must repeat every PeriodMicros microseconds.
template <uint64_t PeriodMicros> class PeriodicWave {
  public:
    explicit PeriodicWave(double (*wave)(double seconds))
        : table(static_cast<size_t>(PeriodMicros)) {
        for (size_t micros = 0; micros < table.size(); ++micros)
            table[micros] = wave(static_cast<double>(micros) / 1e6);
    }
    double At(uint64_t micros) const { return table[static_cast<size_t>(micros % PeriodMicros)]; }

  private:
    std::vector<double> table;
};
