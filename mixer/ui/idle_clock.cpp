#include "mixer/ui/idle_clock.h"

#include "console/platform.h"

IdleTime idleReferenceTime = {0, 0, 0};

void IdleClockInit() {
    idleReferenceTime = IdleTime{0, 0, 0};
}

void SetIdleReference() {
    TimeOfDay now = DosGetTime();
    idleReferenceTime = IdleTime{now.minute, now.second, now.hundredths};
}
