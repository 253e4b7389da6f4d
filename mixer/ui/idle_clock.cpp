/*
 * Measures idle time as the distance from a stored time of day to the present one;
 * SetIdleReference restarts the measurement.
 */
#include "mixer/ui/idle_clock.h"

#include "console/platform.h"

namespace {

IdleTime idleReferenceTime;

IdleTime Now() {
    TimeOfDay t = DosGetTime();
    return IdleTime{t.minute, t.second, t.hundredths};
}

} // namespace

void IdleClockInit() {
    idleReferenceTime = {};
}

void SetIdleReference() {
    idleReferenceTime = Now();
}

IdleTime IdleReference() {
    return idleReferenceTime;
}

uint32_t IdleHundredths(const IdleTime& reference, const IdleTime& now) {
    int16_t dm = static_cast<int16_t>(now.minute - reference.minute);
    int16_t ds = static_cast<int16_t>(now.second - reference.second);
    int16_t dh = static_cast<int16_t>(now.hundredths - reference.hundredths);
    // Borrows as in subtraction on paper. From 59:58.90 to 00:01.20 the differences are -59, -57
    // and -70; the borrows make them 0, 2 and 30, which gives 230 hundredths.
    if (dh < 0) {
        dh = static_cast<int16_t>(dh + 100);
        --ds;
    }
    if (ds < 0) {
        ds = static_cast<int16_t>(ds + 60);
        --dm;
    }
    if (dm < 0)
        dm = static_cast<int16_t>(dm + 60);
    return static_cast<uint32_t>((dm * 60 + ds) * 100 + dh);
}

uint32_t IdleHundredthsNow() {
    return IdleHundredths(idleReferenceTime, Now());
}
