// Readings: how an instrument shapes a cell's value, shared by the element
// callback that draws it and the tooltip number that prints it. Every reading
// takes the raw cell value and returns a finite number (a value that is not
// finite reads as 0).
#pragma once

#include <cmath>

#include "framework/convert.h"

namespace kv::kit {

using Reading = double (*)(double);

// The value itself.
inline double as_is(double v) { return finite_or_zero(v); }

// Truncated toward zero to a whole number while below `Top`, `Top` from there
// on (a radio height that stops at the end of its scale).
template <int Top>
double whole_below(double v) {
    const double x = finite_or_zero(v);
    return x < Top ? static_cast<double>(truncate_to_int(x)) : static_cast<double>(Top);
}

// Hundredths of the whole part: a pressure in hundredths of an inch of
// mercury (2992.7) in inches (29.92).
inline double hundredths(double v) { return std::floor(finite_or_zero(v)) * 0.01; }

}  // namespace kv::kit
