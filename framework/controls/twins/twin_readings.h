// Readings: a double cell and the display arithmetic that turns it into an
// element's value (clamp, scale, whole units, remainder, offset), as data.
//
//   Reading{cell, clamp_to(0, 600).remainder(100)}      fmod(clamp(v, 0, 600), 100)
//   Reading{cell, whole_below(0.001).remainder(10)}     fmod(floor(v * 0.001), 10)
//   Reading{cell, floored_mod(1000).times(0.36).plus(-90)}
//   constant(1.0)                                        always 1.0
//
// The result is always finite: a cell value that is not a finite number (NaN
// or an infinity) is shaped as 0 (a clamp to 1 .. 2 shows it as 1), and
// arithmetic that overflows reads as 0.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/controls/core/cells.h"
#include "framework/controls/core/remainders.h"
#include "framework/convert.h"
#include "framework/shared_cell.h"

namespace kv::kit::twins {

struct Shape {
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    double lo = -kInf, hi = kInf;  // clamp first
    double pre = 1.0;              // then scale
    bool floor_pre = false;        // and round down
    double mod = 0.0;              // remainder by `mod` (0: none)
    bool floored = false;          // remainder of floor division (never negative) instead of fmod
    double post = 1.0;             // then scale
    bool floor_post = false;       // and round down
    double offset = 0.0;           // then add
    // Symbol drum: the shaped value c, shown as c + 2 when c >= 1, else 1 for
    // a negative reading and 0 otherwise.
    bool symbol = false;

    constexpr Shape clamped(double a, double b) const { Shape s = *this; s.lo = a, s.hi = b; return s; }
    constexpr Shape times(double k) const {
        Shape s = *this;
        (s.mod == 0.0 && !s.floor_pre ? s.pre : s.post) *= k;
        return s;
    }
    constexpr Shape whole() const {
        Shape s = *this;
        (s.mod == 0.0 && s.post == 1.0 ? s.floor_pre : s.floor_post) = true;
        return s;
    }
    constexpr Shape remainder(double m, bool floor_division = false) const {
        Shape s = *this;
        s.mod = m, s.floored = floor_division;
        return s;
    }
    constexpr Shape plus(double k) const { Shape s = *this; s.offset += k; return s; }
    constexpr Shape negated() const { return times(-1.0); }
    constexpr Shape as_symbol() const { Shape s = *this; s.symbol = true; return s; }

    double apply(double in) const {
        const double raw = finite_or_zero(in);
        double v = raw < lo ? lo : raw;
        v = v > hi ? hi : v;
        v *= pre;
        if (floor_pre) v = std::floor(v);
        if (mod != 0.0) v = floored ? v - std::floor(v * (1.0 / mod)) * mod : std::fmod(v, mod);
        v *= post;
        if (floor_post) v = std::floor(v);
        v += offset;
        if (symbol) v = v >= 1.0 ? v + 2.0 : (raw < 0.0 ? 1.0 : 0.0);
        return finite_or_zero(v);
    }
};

inline constexpr Shape kAsIs = {};
constexpr Shape clamp_to(double lo, double hi) { return kAsIs.clamped(lo, hi); }
// floor(v * k)
constexpr Shape whole_below(double k) { return kAsIs.times(k).whole(); }
constexpr Shape floored_mod(double m) { return kAsIs.remainder(m, true); }

// Shape::apply with the shape known when compiling (`Get{}()` returns it, a
// lambda without captures or a small struct): the same arithmetic in the
// same order, the steps that would leave the value as it is left out. This
// is the whole form, for every input; apply_fixed below takes it only for the
// inputs its short path does not cover.
template <class Get>
[[gnu::cold, gnu::noinline]] double apply_fixed_general(double in) {
    constexpr Shape S = Get{}();
    const double raw = finite_or_zero(in);
    double v = raw;
    if constexpr (S.lo != -Shape::kInf) v = raw < S.lo ? S.lo : raw;
    if constexpr (S.hi != Shape::kInf) v = v > S.hi ? S.hi : v;
    if constexpr (S.pre != 1.0) v *= S.pre;
    if constexpr (S.floor_pre) v = std::floor(v);
    if constexpr (S.mod != 0.0) v = S.floored ? v - std::floor(v * (1.0 / S.mod)) * S.mod : remainder_of(v, S.mod);
    if constexpr (S.post != 1.0) v *= S.post;
    if constexpr (S.floor_post) v = std::floor(v);
    v += S.offset;  // also for an offset of 0: -0 reads +0 as before
    if constexpr (S.symbol) v = v >= 1.0 ? v + 2.0 : (raw < 0.0 ? 1.0 : 0.0);
    return finite_or_zero(v);
}

// What is known, when compiling, of a value on the short path: it lies in
// [lo, hi] (an infinite end: it may be that infinity), may be a NaN, may be
// -0, and may be a whole number held as an int as well.
struct Span {
    static constexpr double kIntEnd = 2147483648.0;  // 2^31
    double lo = -Shape::kInf, hi = Shape::kInf;
    bool nan = true;
    bool neg_zero = true;
    bool whole = false;
    constexpr bool finite() const { return !nan && lo > -Shape::kInf && hi < Shape::kInf; }
    // In [0, 2^31): truncation is floor, and a remainder by a whole divisor is exact.
    constexpr bool in_int() const { return !nan && lo >= 0 && hi < kIntEnd; }
};
// Where the short path starts: the value strictly inside the clamp's finite
// ends, or one of them (a NaN takes the whole form).
constexpr bool is_neg_zero(double v) { return std::bit_cast<uint64_t>(v) == uint64_t{1} << 63; }
constexpr Span inside_clamp(const Shape& s) {
    const bool bounded = s.lo != -Shape::kInf || s.hi != Shape::kInf;
    const bool neg_zero = !bounded || (s.lo < 0 && s.hi > 0) || is_neg_zero(s.lo) || is_neg_zero(s.hi);
    return {s.lo, s.hi, !bounded, neg_zero, false};
}
// Bounds computed as the value's arithmetic rounds them (monotonic), an
// overflow becoming the infinity it is at run time.
constexpr double kMaxFinite = 1.7976931348623157e308;
constexpr double bound_product(double a, double k) {
    const double m = a < 0 ? -a : a, n = k < 0 ? -k : k;
    if (m == Shape::kInf || (n > 1 && m > kMaxFinite / n)) return (a < 0) != (k < 0) ? -Shape::kInf : Shape::kInf;
    return a * k;
}
constexpr double bound_sum(double a, double c) {
    if (a == Shape::kInf || a == -Shape::kInf) return a;
    if (c > 0 && a > kMaxFinite - c) return Shape::kInf;
    if (c < 0 && a < -kMaxFinite - c) return -Shape::kInf;
    return a + c;
}
constexpr Span scaled_span(Span s, double k) {
    if (k == 0) return {0, 0, s.nan || s.lo == -Shape::kInf || s.hi == Shape::kInf, true, false};
    const double a = bound_product(s.lo, k), b = bound_product(s.hi, k);
    return {k > 0 ? a : b, k > 0 ? b : a, s.nan, s.neg_zero || (k > 0 ? s.lo < 0 : s.hi >= 0), false};
}
// After a checked truncation: a whole number in [0, min(hi, 2^31)), never -0.
constexpr Span whole_span(Span s) { return {0, s.hi < Span::kIntEnd ? s.hi : Span::kIntEnd, false, false, true}; }
constexpr Span shifted_span(Span s, double c) { return {bound_sum(s.lo, c), bound_sum(s.hi, c), s.nan, false, false}; }

// Whether a value the short path checks lies in [0, 2^31) (a NaN does not);
// outside, the whole form runs. The checks known to hold (the value's span S)
// are left out.
template <Span S>
[[gnu::always_inline]] inline bool in_int_range(double v) {
    if constexpr (S.in_int()) return true;
    else if constexpr (!S.nan && S.lo >= 0) return v < Span::kIntEnd;
    else if constexpr (!S.nan && S.hi < Span::kIntEnd) return v >= 0;
    else return v >= 0 && v < Span::kIntEnd;
}
// floor(v) on the short path, by truncation, kept as an int in i as well;
// false where v may lie outside [0, 2^31).
template <Span S>
[[gnu::always_inline]] inline bool floor_in_int_range(double& v, int32_t& i) {
    if (!in_int_range<S>(v)) [[unlikely]]
        return false;
    i = truncate_in_range(v);
    v = static_cast<double>(i);
    return true;
}

// A constant loaded from memory into a register by one instruction (the
// compiler would take two, through an integer register). They need a double
// as a template argument; a compiler without (clang before 18, which builds
// the sanitized tests) takes the plain forms at the two places below, with
// the same values.
#if __cpp_nontype_template_args >= 201911L
#define KV_END_CONSTANTS 1
template <double C>
[[gnu::visibility("hidden")]] inline constexpr double kConstant = C;
template <double C>
[[gnu::always_inline]] inline double loaded() {
    double c;
    asm("movsd %1, %0" : "=x"(c) : "m"(kConstant<C>));
    return c;
}
// v > C ? v : C, for a v that is no NaN, as one maximum (a -0 against an end
// of +0 gives the end).
template <double C>
[[gnu::always_inline]] inline double at_least(double v) {
    asm("maxsd %1, %0" : "+x"(v) : "m"(kConstant<C>));
    return v;
}
#else
#define KV_END_CONSTANTS 0
#endif

// Shape::apply with the shape known when compiling, bit for bit: inside the
// clamp's ends (or everywhere, without a clamp) the steps run with what is
// known of the value when compiling: a remainder and a floor of a
// value in [0, 2^31) without the library (an int remainder where the value
// is whole), no -0 to mend and no infinity to test where there can be none.
// A value the short path does not cover (NaN, an infinity, negative or
// huge where a remainder or floor needs [0, 2^31)) takes the whole form.
// The clamp's ends are constants: a value beyond one costs one move more,
// and the test for an infinity (shaped as 0, not as the end it lies beyond)
// is made only there.
// apply_short gives the short path's value, or false where the whole form must
// run: a caller can then leave for a whole-form copy of itself by a jump.
template <class Get>
[[gnu::always_inline]] inline bool apply_short(double raw, double& out) {
    constexpr Shape S = Get{}();
    constexpr Span s0 = inside_clamp(S);
    double v = raw;
    // An end itself is taken as the constant: a -0 raw at an end of 0 reads
    // +0 there, which changes nothing but the sign of a zero that the whole
    // form mends at its end anyway.
    // An infinity beyond an end is shaped as 0: the whole form, unless 0
    // itself lies beyond that end (and no symbol asks for the sign). With
    // both ends the upper one is tested first, so that a value beyond it
    // takes one test more (for an infinity) and not two; a NaN passes that
    // test and is caught at the lower end, by the same test as minus
    // infinity.
    constexpr bool kZeroAtLo = S.lo >= 0.0 && !S.symbol, kZeroAtHi = S.hi <= 0.0;
    if constexpr (S.lo == -Shape::kInf && S.symbol)
        if (!(raw > -Shape::kInf)) [[unlikely]]
            return false;  // NaN or minus infinity: its sign would make the symbol
    // A shape that only clamps returns an end as it stands (it is no -0).
    constexpr bool kClampOnly = S.pre == 1.0 && !S.floor_pre && S.mod == 0.0 && S.post == 1.0 && !S.floor_post &&
                                S.offset == 0.0 && !S.symbol;
    if constexpr (S.hi != Shape::kInf && S.lo >= 0.0 && !S.symbol) {
        // 0 at or below the lower end: minus infinity is held there, and the
        // lower end is a maximum.
        if (!(raw < S.hi)) [[unlikely]] {
            if constexpr (kZeroAtHi) {
                if (!(raw >= S.hi)) return false;  // NaN
            } else {
                if (!(raw <= kMaxFinite)) return false;  // NaN or infinity
            }
            v = S.hi;
        } else {
#if KV_END_CONSTANTS
            v = at_least<S.lo>(raw);
#else
            v = raw > S.lo ? raw : S.lo;
#endif
        }
    } else if constexpr (S.hi != Shape::kInf && S.lo != -Shape::kInf) {
        if (raw >= S.hi) [[unlikely]] {
            if constexpr (!kZeroAtHi)
                if (raw > kMaxFinite) return false;
            if constexpr (kClampOnly && !is_neg_zero(S.hi)) {
#if KV_END_CONSTANTS
                out = loaded<S.hi>();
#else
                out = S.hi;
#endif
                return true;
            }
            v = S.hi;
        } else if (!(raw > S.lo)) [[unlikely]] {
            if constexpr (kZeroAtLo) {
                if (!(raw <= S.lo)) return false;  // NaN
            } else {
                if (!(raw >= -kMaxFinite)) return false;  // NaN or minus infinity
            }
            v = S.lo;
        }
    } else if constexpr (S.hi != Shape::kInf) {
        if (!(raw < S.hi)) [[unlikely]] {
            if constexpr (kZeroAtHi) {
                if (!(raw >= S.hi)) return false;  // NaN
            } else {
                if (!(raw <= kMaxFinite)) return false;  // NaN or infinity
            }
            v = S.hi;
        }
    } else if constexpr (S.lo != -Shape::kInf) {
        if (!(raw > S.lo)) [[unlikely]] {
            if constexpr (kZeroAtLo) {
                if (!(raw <= S.lo)) return false;  // NaN
            } else {
                if (!(raw >= -kMaxFinite)) return false;  // NaN or minus infinity
            }
            v = S.lo;
        }
    }
    int32_t i = 0;
    constexpr Span s1 = S.pre != 1.0 ? scaled_span(s0, S.pre) : s0;
    if constexpr (S.pre != 1.0) v *= S.pre;
    constexpr Span s2 = S.floor_pre ? whole_span(s1) : s1;
    if constexpr (S.floor_pre)
        if (!floor_in_int_range<s1>(v, i)) return false;
    constexpr bool whole_mod = S.mod != 0.0 && !S.floored && whole_divisor(S.mod);
    constexpr Span s3 = S.mod == 0.0 ? s2
                        : whole_mod  ? (s2.whole ? Span{0, S.mod, false, false, true} : Span{0, S.mod, false, s2.neg_zero})
                        : S.floored  ? Span{-S.mod, 2 * S.mod, false, s2.neg_zero}
                                     : Span{s2.lo >= 0 ? 0 : -S.mod, s2.hi <= 0 ? 0 : S.mod,
                                            s2.nan || s2.lo == -Shape::kInf || s2.hi == Shape::kInf,
                                            s2.neg_zero || s2.lo < 0};
    if constexpr (whole_mod && s2.whole) {
        i %= static_cast<int32_t>(S.mod);
        v = static_cast<double>(i);
    } else if constexpr (whole_mod) {
        if (!in_int_range<s2>(v)) [[unlikely]]
            return false;
        const double q = static_cast<double>(truncate_in_range(v / S.mod));
        const double r = v - q * S.mod;
        v = r < 0 ? r + S.mod : r;
    } else if constexpr (S.floored) {
        constexpr Span y = scaled_span(s2, 1.0 / S.mod);
        const double f = v * (1.0 / S.mod);
        if (!in_int_range<y>(f)) [[unlikely]]
            return false;
        v = v - static_cast<double>(truncate_in_range(f)) * S.mod;
    } else if constexpr (S.mod != 0.0) {
        v = std::fmod(v, S.mod);
    }
    constexpr Span s4 = S.post != 1.0 ? scaled_span(s3, S.post) : s3;
    if constexpr (S.post != 1.0) v *= S.post;
    constexpr Span s5 = S.floor_post ? whole_span(s4) : s4;
    if constexpr (S.floor_post)
        if (!floor_in_int_range<s4>(v, i)) return false;
    // An offset of 0 only mends a -0.
    constexpr Span s6 = S.offset != 0.0 || s5.neg_zero ? shifted_span(s5, S.offset) : s5;
    if constexpr (S.offset != 0.0 || s5.neg_zero) v += S.offset;
    constexpr Span s7 = S.symbol ? Span{0, bound_sum(s6.hi, 2) > 1 ? bound_sum(s6.hi, 2) : 1, false, false} : s6;
    if constexpr (S.symbol) v = v >= 1.0 ? v + 2.0 : (raw < 0.0 ? 1.0 : 0.0);
    // A value that is not finite here came from an infinity the steps kept,
    // or from arithmetic that overflowed: the whole form shapes the first
    // as 0 and reads the second as 0.
    if constexpr (!s7.finite())
        if (!(v <= kMaxFinite && v >= -kMaxFinite)) [[unlikely]]
            return false;
    out = v;
    return true;
}
template <class Get>
inline double apply_fixed(double raw) {
    double v;
    return apply_short<Get>(raw, v) ? v : apply_fixed_general<Get>(raw);
}

struct Reading {
    RealCell* cell = nullptr;  // null: the shape's offset alone, a constant
    Shape shape = {};
    double read() const { return shape.apply(cell ? cell->get() : 0.0); }
};

// read() of a reading known when compiling: `Get{}()` returns it (a lambda
// without captures naming a row's field).
template <class Get>
struct ShapeOf {
    constexpr Shape operator()() const { return Get{}().shape; }
};
template <class Get>
inline double read_fixed(Get) {
    constexpr Reading r = Get{}();
    if constexpr (r.cell != nullptr) return apply_fixed<ShapeOf<Get>>(r.cell->get());
    else return apply_fixed<ShapeOf<Get>>(0.0);
}
// The short path of read_fixed (apply_short): false where the whole form must run.
template <class Get>
[[gnu::always_inline]] inline bool read_short(Get, double& out) {
    constexpr Reading r = Get{}();
    if constexpr (r.cell != nullptr) return apply_short<ShapeOf<Get>>(r.cell->get(), out);
    else return apply_short<ShapeOf<Get>>(0.0, out);
}
constexpr Reading constant(double v) { return {nullptr, kAsIs.plus(v)}; }

}  // namespace kv::kit::twins
