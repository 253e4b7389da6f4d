#include "console/binary_real.h"

namespace {

const uint64_t Hidden = uint64_t{1} << 52;
// Sums and differences are worked out with this many extra low bits; bits
// shifted out below them only count as "some" (the lowest bit set), which
// keeps round-to-nearest exact as long as at most one bit of normalisation
// follows, the case whenever bits were lost.
const int16_t GuardBits = 10;
const uint64_t WideTop = uint64_t{1} << (52 + GuardBits);
const uint64_t HalfGuard = uint64_t{1} << (GuardBits - 1);
const uint64_t GuardMask = (uint64_t{1} << GuardBits) - 1;

// A wide significand in [2^62, 2^63) with its guard bits, rounded to 53 bits.
BinaryReal RoundWide(uint64_t wide, int16_t exponent, bool negative) {
    uint64_t low = wide & GuardMask;
    uint64_t significand = wide >> GuardBits;
    if (low > HalfGuard || (low == HalfGuard && (significand & 1) != 0))
        ++significand;
    exponent = static_cast<int16_t>(exponent + GuardBits);
    if (significand == Hidden << 1) {
        significand >>= 1;
        ++exponent;
    }
    return BinaryReal{significand, exponent, negative};
}

bool MagnitudeBelow(const BinaryReal& a, const BinaryReal& b) {
    return a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
}

// Shifts right, keeping whether anything non-zero fell out in the lowest bit.
uint64_t ShiftSticky(uint64_t value, int16_t count) {
    if (count == 0)
        return value;
    if (count >= 64)
        return value != 0 ? 1 : 0;
    uint64_t lost = value & ((uint64_t{1} << count) - 1);
    return (value >> count) | (lost != 0 ? 1 : 0);
}

} // namespace

BinaryReal RealFromInteger(int16_t value) {
    if (value == 0)
        return BinaryReal{0, 0, false};
    uint64_t significand = static_cast<uint64_t>(value < 0 ? -value : value);
    int16_t exponent = 0;
    while (significand < Hidden) {
        significand <<= 1;
        --exponent;
    }
    return BinaryReal{significand, exponent, value < 0};
}

BinaryReal RealFromRatio(int16_t numerator, int16_t denominator) {
    if (numerator == 0)
        return BinaryReal{0, 0, false};
    uint32_t divisor = static_cast<uint32_t>(denominator);
    uint32_t remainder = static_cast<uint32_t>(numerator < 0 ? -numerator : numerator);
    // Scale the numerator into [divisor / 2, divisor): the quotient's first
    // bit is then the 2^-1 bit, and 64 quotient bits are 16 bits a division.
    int16_t scale = 0;
    while (remainder < (divisor + 1) / 2) {
        remainder <<= 1;
        ++scale;
    }
    if (remainder >= divisor) // the ratio is 1 (or its scaled equal)
        return BinaryReal{Hidden, static_cast<int16_t>(-52 - scale), numerator < 0};
    uint64_t quotient = 0;
    for (int16_t digit = 0; digit < 4; ++digit) {
        remainder <<= 16;
        quotient = (quotient << 16) | (remainder / divisor);
        remainder %= divisor;
    }
    // quotient / 2^64 is the scaled ratio, in [1/2, 1): halve it into the
    // wide range, keeping the dropped bit and the remainder as "some".
    uint64_t wide = (quotient >> 1) | ((quotient & 1) != 0 || remainder != 0 ? 1 : 0);
    return RoundWide(wide, static_cast<int16_t>(-63 - scale), numerator < 0);
}

BinaryReal AddReals(BinaryReal a, BinaryReal b) {
    if (b.significand == 0)
        return a;
    if (a.significand == 0)
        return b;
    if (MagnitudeBelow(a, b)) {
        BinaryReal larger = b;
        b = a;
        a = larger;
    }
    uint64_t wideA = a.significand << GuardBits;
    uint64_t wideB =
        ShiftSticky(b.significand << GuardBits, static_cast<int16_t>(a.exponent - b.exponent));
    int16_t exponent = static_cast<int16_t>(a.exponent - GuardBits);
    uint64_t wide;
    if (a.negative == b.negative) {
        wide = wideA + wideB;
        if (wide >= WideTop << 1) {
            wide = ShiftSticky(wide, 1);
            ++exponent;
        }
    } else {
        wide = wideA - wideB;
        if (wide == 0)
            return BinaryReal{0, 0, false};
        while (wide < WideTop) {
            wide <<= 1;
            --exponent;
        }
    }
    return RoundWide(wide, exponent, a.negative);
}

int16_t RoundRealHalfAway(BinaryReal value) {
    uint64_t magnitude;
    if (value.exponent >= 0) {
        magnitude = value.significand << value.exponent;
    } else if (value.exponent < -53) {
        magnitude = 0; // below a quarter
    } else {
        int16_t shift = static_cast<int16_t>(-value.exponent);
        magnitude = (value.significand + (uint64_t{1} << (shift - 1))) >> shift;
    }
    int16_t whole = static_cast<int16_t>(magnitude);
    return value.negative ? static_cast<int16_t>(-whole) : whole;
}
