#include "console/random.h"

#include "console/platform.h"

namespace {

uint32_t randomSeed = 0;

} // namespace

void Randomize() {
    TimeOfDay t = DosGetTime();
    randomSeed = (static_cast<uint32_t>(t.hour) << 24) | (static_cast<uint32_t>(t.minute) << 16) |
                 (static_cast<uint32_t>(t.second) << 8) | t.hundredths;
}

void SetRandomSeed(uint32_t seed) {
    randomSeed = seed;
}

uint16_t Random(uint16_t range) {
    randomSeed = randomSeed * 134775813u + 1u;
    if (range == 0)
        return 0;
    // The high half of the seed times the range: uniform enough, and no
    // 64-bit division on the 16-bit target.
    return static_cast<uint16_t>(((randomSeed >> 16) * range) >> 16);
}
