// Rounding half away from zero, as std::lround does, without the library
// call: the sound path rounds every sample of every frame, and the call
// cost as much as the mix around it.
#pragma once

#include <cstdint>

// value must fit an int64_t (callers clamp first); NaN gives 0. The part
// after the point is exact (value less its whole part needs no more bits
// than value has), so the comparison with one half is too.
template <typename Real> int64_t RoundHalfAway(Real value) {
    const Real limit = static_cast<Real>(INT64_C(1) << 62);
    if (!(value > -limit && value < limit))
        return 0;
    int64_t whole = static_cast<int64_t>(value); // toward zero
    Real rest = value - static_cast<Real>(whole);
    return whole + (rest >= Real(0.5)) - (rest <= Real(-0.5));
}
