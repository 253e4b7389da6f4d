// Sines kept as tables of whole numbers (the sine times 2^30), and the
// truncated products the screens draw with: no floating point.
#pragma once

#include <stdint.h>

const int32_t SineOne = int32_t{1} << 30;

// The sine of angle steps, from a table of a quarter turn: entries
// 0 ... quarterSteps, the last the sine of a quarter turn.
int32_t QuarterTableSine(const int32_t* quarter, int16_t quarterSteps, int32_t steps);
int32_t QuarterTableCosine(const int32_t* quarter, int16_t quarterSteps, int32_t steps);
// numerator / denominator times sine, the fraction cut toward zero.
int16_t ScaleSine(int32_t sine, uint16_t numerator, uint16_t denominator);
