// Sine and cosine of the demo's angles (made by tools/trigtables).
#pragma once

#include <stdint.h>

extern const int32_t DemoSines[360];
extern const int32_t DemoCosines[360];
