/*
 * Multiplies by 3.14 before dividing by 180: 90 gives about 1.57.
 */
#include "demo/demo_radians.h"

double DemoRadians(int32_t degrees) {
    return degrees * 3.14 / 180;
}
