/*
 * Answers sines for a whole turn from a quarter-turn table by folding the angle by symmetry, and
 * scales the results with whole-number arithmetic.
 */
#include "console/table_sines.h"

int32_t QuarterTableSine(const int32_t* quarter, int16_t quarterSteps, int32_t steps) {
    int32_t halfTurn = 2 * static_cast<int32_t>(quarterSteps);
    int32_t turn = 2 * halfTurn;
    steps %= turn;
    if (steps < 0)
        steps += turn;
    bool negative = steps >= halfTurn;
    if (negative)
        steps -= halfTurn;
    // The second quarter mirrors the first. With quarterSteps 90, 200 has become 20 with a minus
    // sign, and 150 becomes 60 here.
    if (steps > quarterSteps)
        steps = halfTurn - steps;
    return negative ? -quarter[steps] : quarter[steps];
}

int32_t QuarterTableCosine(const int32_t* quarter, int16_t quarterSteps, int32_t steps) {
    return QuarterTableSine(quarter, quarterSteps, steps + quarterSteps);
}

int16_t ScaleSine(int32_t sine, uint16_t numerator, uint16_t denominator) {
    uint32_t magnitude = static_cast<uint32_t>(sine < 0 ? -sine : sine);
    uint64_t product = static_cast<uint64_t>(magnitude) * numerator;
    uint32_t whole = static_cast<uint32_t>(product >> 30) / denominator;
    return static_cast<int16_t>(sine < 0 ? -static_cast<int32_t>(whole) : whole);
}
