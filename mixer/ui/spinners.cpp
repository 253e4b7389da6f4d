/*
 * One 8-bit pass counter turns all six characters; each takes its speed from the bits of the
 * counter it looks at.
 */
#include "mixer/ui/spinners.h"

#include "console/console.h"

namespace {

uint8_t spinnerCounter;

const char Spin[4] = {'/', '|', '\\', '-'};

// One spinner: three characters turning every 2^shift passes; the middle
// one turns backwards.
struct Spinner {
    uint8_t column;
    uint8_t shifts[3];
};

const Spinner Spinners[] = {{4, {6, 5, 4}}, {73, {5, 3, 2}}};

char SpinCharacter(uint8_t shift, bool backwards) {
    // At counter 80 a shift of 4 gives 5 & 3 = 1, the '|'; a shift of 5 gives 2, which backwards
    // is 3 - 2 = 1, also '|'.
    uint8_t step = static_cast<uint8_t>((spinnerCounter >> shift) & 3);
    return Spin[backwards ? 3 - step : step];
}

void DrawSpinner(const Spinner& spinner) {
    GotoXY(spinner.column, 3);
    ConsoleWriteChar(SpinCharacter(spinner.shifts[0], false));
    ConsoleWriteChar(' ');
    ConsoleWriteChar(SpinCharacter(spinner.shifts[1], true));
    ConsoleWriteChar(' ');
    ConsoleWriteChar(SpinCharacter(spinner.shifts[2], false));
}

} // namespace

void SpinnersInit() {
    spinnerCounter = 0;
}

void DrawSpinners() {
    for (const Spinner& spinner : Spinners)
        DrawSpinner(spinner);
    // The wrap from 255 to 0 is seamless, since the slowest character repeats after 256 passes.
    spinnerCounter = static_cast<uint8_t>(spinnerCounter + 1);
}
