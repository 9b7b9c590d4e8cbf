// The two remainders a panel takes of a value: `remainder_of`, std::fmod (the
// dividend's sign) by a whole divisor without the library call where exact,
// and `floor_remainder`, the floor rule (the divisor's sign) that drums,
// counters and dial pointers turn with. Every shape, drum and counter takes
// them from here.
#pragma once

#include <cmath>
#include <cstdint>

#include "framework/convert.h"

namespace kv::kit {

// std::fmod by a whole divisor known when compiling, without the library
// call where that is exact: a dividend in [0, 2^31) against a divisor that is
// a whole number from 1 to 2^31. The quotient is truncated from the rounded
// division, so it is the true one or one too large; both products are whole
// numbers below 2^53 (exact) and lie within a factor 2 of the dividend, so the
// difference is exact too, and a negative one is mended by adding the divisor
// (the true remainder is representable, so that sum is exact). Every other
// dividend, NaN included, goes to std::fmod.
constexpr bool whole_divisor(double m) {
    return m >= 1 && m <= 2147483648.0 && static_cast<double>(static_cast<int64_t>(m)) == m;
}

// Meant for a divisor that is a constant where it is inlined: the test of the
// divisor is then made when compiling.
[[gnu::always_inline]] inline double remainder_of(double v, double m) {
    if (whole_divisor(m) && v >= 0 && v < 2147483648.0) {
        const double q = static_cast<double>(truncate_in_range(v / m));
        const double r = v - q * m;
        return r < 0 ? r + m : r;
    }
    return std::fmod(v, m);
}

// floor(y) for a y in (-2^31, 2^31), by truncation: one down for a negative
// fraction.
[[gnu::always_inline]] inline double floor_in_range(double y) {
    const double t = static_cast<double>(truncate_in_range(y));
    return t > y ? t - 1.0 : t;
}
// The floor rule's remainder from the whole quotient, held in 0 ... m.
[[gnu::always_inline]] inline double floor_rule_rest(double v, double whole, double m) {
    const double r = v - whole * m;
    return r <= 0.0 ? 0.0 : (r > m ? m : r);
}
// The same where the whole quotient was truncated from v / m in [0, 2^31),
// for a whole m up to 2^22: that quotient is the true one or one more, the
// product is exact (below 2^53) and so is the difference (Sterbenz), which
// is then the true remainder (below m) or a value in (-m, 0]: only the lower
// end is ever held.
constexpr bool floor_rule_below_divisor(double m) { return whole_divisor(m) && m <= 4194304.0; }
[[gnu::always_inline]] inline double floor_rule_rest_below_divisor(double v, double whole, double m) {
    const double r = v - whole * m;
    return r > 0.0 ? r : 0.0;
}
// x mod m (m > 0) by the floor rule, x - floor(x / m) * m: the remainder of a
// negative x is positive (-250 mod 1000 is 750). A value that is not finite
// counts as 0. Where rounding puts the result outside 0 ... m (values within
// a rounding of a multiple of m, or far beyond what an instrument shows), it
// is held at that end, and a remainder at or below 0 reads +0.0.
//
// The floor is taken by truncation (one down for a negative fraction) where
// the quotient lies within the integer range, by std::floor elsewhere: the
// same number, without the library call. Meant for a divisor that is a
// constant where it is inlined; floor_remainder_of_finite is the same for a
// value known to be finite.
[[gnu::always_inline]] inline double floor_remainder_of_finite(double v, double m) {
    const double y = v / m;
    double whole;
    if (y > -2147483648.0 && y < 2147483648.0) [[likely]]
        whole = floor_in_range(y);
    else
        whole = std::floor(y);
    return floor_rule_rest(v, whole, m);
}
[[gnu::always_inline]] inline double floor_remainder(double x, double m) {
    return floor_remainder_of_finite(finite_or_zero(x), m);
}

}  // namespace kv::kit
