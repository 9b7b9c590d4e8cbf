// std::fmod by a whole divisor known when compiling, without the library
// call where that is exact: a dividend in [0, 2^31) against a divisor that is
// a whole number from 1 to 2^31. The quotient is truncated from the rounded
// division, so it is the true one or one too large; both products are whole
// numbers below 2^53 (exact) and lie within a factor 2 of the dividend, so the
// difference is exact too, and a negative one is mended by adding the divisor
// (the true remainder is representable, so that sum is exact). Every other
// dividend, NaN included, goes to std::fmod.
#pragma once

#include <cmath>
#include <cstdint>

#include "framework/convert.h"

namespace kv::kit {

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

}  // namespace kv::kit
