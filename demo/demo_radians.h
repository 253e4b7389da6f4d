// The demo's angles.
#pragma once

#include <stdint.h>

// Degrees as the demo turns them into radians: times 3.14 (not pi to more
// places), then divided by 180.
double DemoRadians(int32_t degrees);
