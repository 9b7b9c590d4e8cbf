// Counter arithmetic: remainders by the floor rule and the digit of a place.
// Drums and counters take their positions from here.
#pragma once

#include <cmath>
#include <cstdint>

#include "framework/convert.h"

namespace kv::kit {

// x mod m by the floor rule, x - floor(x * f) * m, where f stands for 1 / m:
// the remainder of a negative x is positive (-250 mod 1000 is 750). A value
// that is not finite counts as 0. Where rounding puts the result outside
// 0 ... m (values far beyond what a counter shows), it is held at that end.
inline double floor_remainder(double x, double m, double f) {
    const double v = finite_or_zero(x);
    const double r = v - std::floor(v * f) * m;
    return r < 0.0 ? 0.0 : (r > m ? m : r);
}

// The digit a place shows: floor((x mod m) * place), e.g. the thousands of an
// altitude with m 10000 and place 0.001. 0 ... m * place; m * place itself
// only where a remainder rounds up to m.
inline int32_t digit_of(double x, double m, double f, double place) {
    return truncate_to_int(floor_remainder(x, m, f) * place);
}

}  // namespace kv::kit
