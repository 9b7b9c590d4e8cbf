// The one guarded conversion of outside values. Everything a module reads
// from the host (cells, named variables, simulator variables) may be any
// double; whatever becomes an integer, a frame, an index or a value handed
// back to the host goes through here.
#pragma once

#include <cstdint>

namespace kv {

// Truncated toward zero; NaN as 0; values beyond the integer range held at
// its ends.
inline int32_t truncate_to_int(double value) {
    if (value != value) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

// Truncated toward zero, for a value its caller has already held strictly
// inside the integer range (by a test just before, or by bounds known when
// compiling): the conversion alone, without the tests above. Any other value
// must take truncate_to_int.
[[gnu::always_inline]] inline int32_t truncate_in_range(double value) { return static_cast<int32_t>(value); }

// The value itself when finite, else 0: the host is never handed a NaN or an
// infinity.
inline double finite_or_zero(double value) {
    // |v| <= max is false for NaN and for both infinities.
    if (value <= 1.7976931348623157e308 && value >= -1.7976931348623157e308) [[likely]]
        return value;
    return 0.0;
}

}  // namespace kv
