// Value shaping as data: what a panel does to a cell before a needle, drum,
// sprite, slider or tooltip shows it (clamp, scale, floor, remainder,
// offset). One row field instead of one callback per instrument, and one
// compiled-in form of it that every family's callbacks take.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "framework/bound.h"
#include "framework/controls/core/lighting.h"
#include "framework/controls/core/remainders.h"
#include "framework/convert.h"
#include "framework/shared_cell.h"

namespace kv::kit {

inline constexpr double kHuge = 1.7976931348623157e308;

// v = clamp(x, lo, hi); with a remainder, v *= pre and its whole part
// (down) if `floor_pre`, then v = v mod `mod` (its remainder kind: fmod keeps
// the dividend's sign, `floor_mod` takes the divisor's, floor_remainder in
// core/remainders.h); v *= scale; its whole part if `floored` (down) or
// `truncated` (toward zero, held to the integer range); v = v * post + offset.
// An end of ±kHuge (or an infinity) clamps nothing; a `mod` of 0 takes no
// remainder, and then `pre` and `floor_pre` take no part either (`scale` and
// `floored` are those steps). `symbol` turns the result c into a symbol-strip
// frame: c + 2 from 1 up, else 1 for a negative input (the minus symbol),
// else 0 (blank). A value that is not a finite number is shaped as 0.
//
// The builders add steps in that order, for rows that read as the arithmetic
// (a remainder after a scale or whole part moves them before it):
//   clamped(0, 600).remainder(100)          fmod(clamp(v, 0, 600), 100)
//   whole_below(0.001).remainder(10)        fmod(floor(v * 0.001), 10)
//   kAsRead.remainder(100).times(0.1).whole()
struct Shape {
    double lo = -kHuge, hi = kHuge;
    double pre = 1;
    bool floor_pre = false;
    double mod = 0;
    bool floor_mod = false;
    double scale = 1;
    bool floored = false;
    bool truncated = false;
    double post = 1;
    double offset = 0;
    bool symbol = false;

    // Times k, after the steps so far.
    constexpr Shape times(double k) const {
        Shape s = *this;
        (s.floored || s.truncated ? s.post : s.scale) *= k;
        return s;
    }
    // The whole part (down), of the value as the steps so far leave it.
    constexpr Shape whole() const {
        Shape s = *this;
        s.floored = true;
        return s;
    }
    // The remainder by m (by the floor rule with `floor_rule`), after a scale
    // and a whole part down, which become the steps before it. A shape can
    // hold one remainder, with no offset, symbol, truncation or scale after a
    // whole part before it: a row that asks for more does not compile.
    constexpr Shape remainder(double m, bool floor_rule = false) const {
        if (mod != 0 || post != 1 || truncated || offset != 0 || symbol)
            throw "a step this shape cannot hold before a remainder";
        Shape s = *this;
        s.pre = scale, s.floor_pre = floored;
        s.scale = 1, s.floored = false;
        s.mod = m, s.floor_mod = floor_rule;
        return s;
    }
    constexpr Shape plus(double k) const {
        Shape s = *this;
        s.offset += k;
        return s;
    }
    constexpr Shape negated() const { return times(-1); }
    constexpr Shape as_symbol() const {
        Shape s = *this;
        s.symbol = true;
        return s;
    }
};

inline constexpr Shape kAsRead = {};
inline constexpr Shape kNegated = {.scale = -1};
constexpr Shape clamped(double lo, double hi) { return {.lo = lo, .hi = hi}; }
// floor(v * k)
constexpr Shape whole_below(double k) { return kAsRead.times(k).whole(); }
// The counter digit of weight `unit` (1, 10, 100 ...) among `digits` digits:
// floor(fmod(x, unit * 10) / unit); the top digit takes no remainder.
constexpr Shape digit(double unit, bool top = false) {
    return {.mod = top ? 0 : unit * 10, .scale = 1 / unit, .floored = true};
}
// Drums by the floor rule: turning with the remainder mod m (between
// digits), or stepping by the digit at `place` of that remainder, plus
// `shift` (a strip holding cells before its 0).
constexpr Shape turning(double m) { return {.mod = m, .floor_mod = true}; }
constexpr Shape stepping(double m, double place, double shift = 0) {
    return {.mod = m, .floor_mod = true, .scale = place, .truncated = true, .offset = shift};
}

constexpr bool clamps_low(const Shape& s) { return s.lo > -kHuge; }
constexpr bool clamps_high(const Shape& s) { return s.hi < kHuge; }

// The shaped value, finite. A cell value that is not a finite number shows
// as 0 (and is shaped as 0: a clamp to 1 .. 2 shows it as 1).
inline double shaped(double in, const Shape& s) {
    const double x = finite_or_zero(in);
    double v = x < s.lo ? s.lo : (x > s.hi ? s.hi : x);
    if (s.mod != 0) {
        v *= s.pre;
        if (s.floor_pre) v = std::floor(v);
        v = s.floor_mod ? floor_remainder(v, s.mod) : std::fmod(v, s.mod);
    }
    v *= s.scale;
    if (s.floored) v = std::floor(v);
    if (s.truncated) v = truncate_to_int(v);
    v = v * s.post + s.offset;
    if (s.symbol) v = v >= 1 ? v + 2 : (x < 0 ? 1 : 0);
    return finite_or_zero(v);
}

// shaped() with the shape known when compiling (`Get{}()` returns it, a
// lambda without captures or a small struct): shaped_whole is shaped() for
// every input, out of line; shaped_short the same arithmetic in the same
// order on the inputs it covers, with the steps that would leave the value as
// it is left out and what is known of the value when compiling put to use.
template <class Get>
[[gnu::cold, gnu::noinline]] double shaped_whole(double in) {
    constexpr Shape S = Get{}();
    return shaped(in, S);
}

// What is known, when compiling, of a value on the short path: it lies in
// [lo, hi] (an infinite end: it may be that infinity), may be a NaN, may be
// -0, and may be a whole number held as an int as well.
inline constexpr double kInfinity = __builtin_inf();
struct Span {
    static constexpr double kIntEnd = 2147483648.0;  // 2^31
    double lo = -kInfinity, hi = kInfinity;
    bool nan = true;
    bool neg_zero = true;
    bool whole = false;
    constexpr bool finite() const { return !nan && lo > -kInfinity && hi < kInfinity; }
    // In [0, 2^31): truncation is floor, and a remainder by a whole divisor is exact.
    constexpr bool in_int() const { return !nan && lo >= 0 && hi < kIntEnd; }
    // In (-2^31, 2^31): truncation needs no guard.
    constexpr bool truncates() const { return !nan && lo > -kIntEnd && hi < kIntEnd; }
};
// Where the short path starts: a double strictly inside the clamp's ends, or
// one of them (a NaN takes the whole form); an integer cell's value inside
// the integer range, never a NaN or -0.
constexpr bool is_neg_zero(double v) { return std::bit_cast<uint64_t>(v) == uint64_t{1} << 63; }
constexpr Span inside_clamp(const Shape& s) {
    const bool low = clamps_low(s), high = clamps_high(s);
    const bool neg_zero = !(low || high) || (s.lo < 0 && s.hi > 0) || is_neg_zero(s.lo) || is_neg_zero(s.hi);
    return {low ? s.lo : -kInfinity, high ? s.hi : kInfinity, !(low || high), neg_zero, false};
}
constexpr Span int_inside_clamp(const Shape& s) {
    const double lo = -Span::kIntEnd, hi = Span::kIntEnd - 1;
    const double a = clamps_low(s) && s.lo > lo ? s.lo : lo, b = clamps_high(s) && s.hi < hi ? s.hi : hi;
    return {a, b, false, is_neg_zero(a) || is_neg_zero(b), false};
}
// Bounds computed as the value's arithmetic rounds them (monotonic), an
// overflow becoming the infinity it is at run time.
constexpr double kMaxFinite = kHuge;
constexpr double bound_product(double a, double k) {
    const double m = a < 0 ? -a : a, n = k < 0 ? -k : k;
    if (m == kInfinity || (n > 1 && m > kMaxFinite / n)) return (a < 0) != (k < 0) ? -kInfinity : kInfinity;
    return a * k;
}
constexpr double bound_sum(double a, double c) {
    if (a == kInfinity || a == -kInfinity) return a;
    if (c > 0 && a > kMaxFinite - c) return kInfinity;
    if (c < 0 && a < -kMaxFinite - c) return -kInfinity;
    return a + c;
}
constexpr Span scaled_span(Span s, double k) {
    if (k == 0) return {0, 0, s.nan || s.lo == -kInfinity || s.hi == kInfinity, true, false};
    const double a = bound_product(s.lo, k), b = bound_product(s.hi, k);
    return {k > 0 ? a : b, k > 0 ? b : a, s.nan, s.neg_zero || (k > 0 ? s.lo < 0 : s.hi >= 0), false};
}
// After a checked floor: a whole number in [0, min(hi, 2^31)), never -0.
constexpr Span whole_span(Span s) { return {0, s.hi < Span::kIntEnd ? s.hi : Span::kIntEnd, false, false, true}; }
// After a truncation: a whole number in (-2^31, 2^31), never -0 (not held in i).
constexpr Span truncated_span(Span s) {
    return {s.lo > -Span::kIntEnd ? s.lo : -Span::kIntEnd, s.hi < Span::kIntEnd ? s.hi : Span::kIntEnd, false, false,
            false};
}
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

// The steps after the clamp on the short path, for a value v clamped from
// the input `raw` (a double, or an integer cell's value with `Int`), in the
// span the clamp leaves. A remainder and a floor of a value in [0, 2^31) run
// without the library (an int remainder where the value is whole); no -0 is
// mended and no infinity tested where there can be none. False where the
// whole form must run: a value outside [0, 2^31) where a floor or a
// remainder needs it, outside the integer range where a truncation needs it,
// or a result that is not finite.
template <class Get, bool Int>
[[gnu::always_inline]] inline bool shaped_steps(double raw, double v, double& out) {
    constexpr Shape S = Get{}();
    static_assert(!S.floor_mod || S.mod > 0, "the floor rule takes a positive divisor");
    constexpr Span s0 = Int ? int_inside_clamp(S) : inside_clamp(S);
    int32_t i = 0;
    // The steps before a remainder (none without one).
    constexpr double kPre = S.mod != 0.0 ? S.pre : 1.0;
    constexpr bool kFloorPre = S.mod != 0.0 && S.floor_pre;
    constexpr Span s1 = kPre != 1.0 ? scaled_span(s0, kPre) : s0;
    if constexpr (kPre != 1.0) v *= kPre;
    constexpr Span s2 = kFloorPre ? whole_span(s1) : s1;
    if constexpr (kFloorPre)
        if (!floor_in_int_range<s1>(v, i)) return false;
    constexpr bool whole_mod = S.mod != 0.0 && !S.floor_mod && whole_divisor(S.mod);
    constexpr Span s3 = S.mod == 0.0 ? s2
                        : whole_mod  ? (s2.whole ? Span{0, S.mod, false, false, true} : Span{0, S.mod, false, s2.neg_zero})
                        : S.floor_mod ? Span{0, S.mod, false, false}
                                      : Span{s2.lo >= 0 ? 0 : -S.mod, s2.hi <= 0 ? 0 : S.mod,
                                             s2.nan || s2.lo == -kInfinity || s2.hi == kInfinity, s2.neg_zero || s2.lo < 0};
    if constexpr (whole_mod && s2.whole) {
        i %= static_cast<int32_t>(S.mod);
        v = static_cast<double>(i);
    } else if constexpr (whole_mod) {
        if (!in_int_range<s2>(v)) [[unlikely]]
            return false;
        const double q = static_cast<double>(truncate_in_range(v / S.mod));
        const double r = v - q * S.mod;
        v = r < 0 ? r + S.mod : r;
    } else if constexpr (S.floor_mod) {
        // The floor rule's quotient in [0, 2^31): its truncation is its floor.
        constexpr Span y = scaled_span(s2, 1.0 / S.mod);
        const double q = v / S.mod;
        if (!in_int_range<y>(q)) [[unlikely]]
            return false;
        const double whole = static_cast<double>(truncate_in_range(q));
        if constexpr (floor_rule_below_divisor(S.mod))
            v = floor_rule_rest_below_divisor(v, whole, S.mod);
        else
            v = floor_rule_rest(v, whole, S.mod);
    } else if constexpr (S.mod != 0.0) {
        v = std::fmod(v, S.mod);
    }
    constexpr Span s4 = S.scale != 1.0 ? scaled_span(s3, S.scale) : s3;
    if constexpr (S.scale != 1.0) v *= S.scale;
    constexpr Span s5 = S.floored ? whole_span(s4) : S.truncated ? truncated_span(s4) : s4;
    if constexpr (S.floored) {
        if (!floor_in_int_range<s4>(v, i)) return false;
    } else if constexpr (S.truncated) {
        if constexpr (!s4.truncates())
            if (!(v > -Span::kIntEnd && v < Span::kIntEnd)) [[unlikely]]
                return false;
        v = static_cast<double>(truncate_in_range(v));
    }
    constexpr Span s6 = S.post != 1.0 ? scaled_span(s5, S.post) : s5;
    if constexpr (S.post != 1.0) v *= S.post;
    // An offset of 0 only mends a -0.
    constexpr Span s7 = S.offset != 0.0 || s6.neg_zero ? shifted_span(s6, S.offset) : s6;
    if constexpr (S.offset != 0.0 || s6.neg_zero) v += S.offset;
    constexpr Span s8 = S.symbol ? Span{0, bound_sum(s7.hi, 2) > 1 ? bound_sum(s7.hi, 2) : 1, false, false} : s7;
    if constexpr (S.symbol) v = v >= 1.0 ? v + 2.0 : (raw < 0.0 ? 1.0 : 0.0);
    // A value that is not finite here came from an infinity the steps kept,
    // or from arithmetic that overflowed: the whole form shapes the first
    // as 0 and reads the second as 0.
    if constexpr (!s8.finite())
        if (!(v <= kMaxFinite && v >= -kMaxFinite)) [[unlikely]]
            return false;
    out = v;
    return true;
}

// A value not inside a clamp's upper (`Upper`) or lower end on the short
// path: held at that end, or false for the whole form. Where 0 lies at or
// beyond the end (`ZeroBeyond`), an infinity beyond it is held there as 0
// would be, and only a NaN (which fails the comparison with the end) leaves;
// elsewhere a NaN and an infinity beyond the end leave, being shaped as 0.
template <bool Upper, bool ZeroBeyond>
[[gnu::always_inline]] inline bool held_at_end(double raw, double end) {
    if constexpr (Upper) return ZeroBeyond ? raw >= end : raw <= kMaxFinite;
    else return ZeroBeyond ? raw <= end : raw >= -kMaxFinite;
}

// The short path of a double cell's value. Inside the clamp's ends (or
// everywhere, without a clamp) the steps run as shaped_steps says. The
// clamp's ends are constants: a value beyond one costs one move more, and the
// test for an infinity (shaped as 0, not as the end it lies beyond) is made
// only there. False where the whole form must run: a caller can then leave
// for a whole-form copy of itself by a jump.
template <class Get>
[[gnu::always_inline]] inline bool shaped_short(double raw, double& out) {
    constexpr Shape S = Get{}();
    constexpr bool kLow = clamps_low(S), kHigh = clamps_high(S);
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
    if constexpr (!kLow && S.symbol)
        if (!(raw > -kInfinity)) [[unlikely]]
            return false;  // NaN or minus infinity: its sign would make the symbol
    // A shape that only clamps returns an end as it stands (it is no -0).
    constexpr bool kClampOnly = S.mod == 0.0 && S.scale == 1.0 && !S.floored &&
                                !S.truncated && S.post == 1.0 && S.offset == 0.0 && !S.symbol;
    if constexpr (kHigh && kLow && S.lo >= 0.0 && !S.symbol) {
        // 0 at or below the lower end: minus infinity is held there, and the
        // lower end is a maximum.
        if (!(raw < S.hi)) [[unlikely]] {
            if (!held_at_end<true, kZeroAtHi>(raw, S.hi)) return false;
            v = S.hi;
        } else {
#if KV_END_CONSTANTS
            v = at_least<S.lo>(raw);
#else
            v = raw > S.lo ? raw : S.lo;
#endif
        }
    } else if constexpr (kHigh && kLow) {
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
            if (!held_at_end<false, kZeroAtLo>(raw, S.lo)) return false;
            v = S.lo;
        }
    } else if constexpr (kHigh) {
        if (!(raw < S.hi)) [[unlikely]] {
            if (!held_at_end<true, kZeroAtHi>(raw, S.hi)) return false;
            v = S.hi;
        }
    } else if constexpr (kLow) {
        if (!(raw > S.lo)) [[unlikely]] {
            if (!held_at_end<false, kZeroAtLo>(raw, S.lo)) return false;
            v = S.lo;
        }
    }
    return shaped_steps<Get, false>(raw, v, out);
}
// The short path of an integer cell's value: finite, so the clamp is the
// plain one.
template <class Get>
[[gnu::always_inline]] inline bool shaped_short(int32_t in, double& out) {
    constexpr Shape S = Get{}();
    const double x = in;
    double v = x;
    if constexpr (clamps_low(S) && clamps_high(S)) v = x < S.lo ? S.lo : (x > S.hi ? S.hi : x);
    else if constexpr (clamps_low(S)) v = x < S.lo ? S.lo : x;
    else if constexpr (clamps_high(S)) v = x > S.hi ? S.hi : x;
    return shaped_steps<Get, true>(x, v, out);
}
template <class Get>
inline double shaped_fixed(double in) {
    double v;
    return shaped_short<Get>(in, v) ? v : shaped_whole<Get>(in);
}
template <class Get>
inline double shaped_fixed(int32_t in) {
    double v;
    return shaped_short<Get>(in, v) ? v : shaped_whole<Get>(in);
}

// A value source: a double cell or an integer cell through a shape, or a
// constant where both are null.
struct Source {
    RealCell* cell = nullptr;
    Shape shape = {};
    double constant = 0;
    IntCell* int_cell = nullptr;
};
constexpr Source fixed(double value) { return {nullptr, {}, value}; }
constexpr Source from(RealCell* cell, Shape shape = kAsRead) { return {cell, shape, 0}; }
constexpr Source from(IntCell* cell, Shape shape = kAsRead) { return {nullptr, shape, 0, cell}; }

inline double read(const Source& s) {
    if (s.cell) return shaped(s.cell->get(), s.shape);
    if (s.int_cell) return shaped(s.int_cell->get(), s.shape);
    return s.constant;
}

// read() of a source known when compiling: `Get{}()` returns it (a lambda
// without captures naming a row's field).
template <class Get>
struct ShapeOf {
    constexpr Shape operator()() const { return Get{}().shape; }
};
template <class Get>
inline double read_fixed(Get) {
    constexpr Source s = Get{}();
    if constexpr (s.cell != nullptr) return shaped_fixed<ShapeOf<Get>>(s.cell->get());
    else if constexpr (s.int_cell != nullptr) return shaped_fixed<ShapeOf<Get>>(s.int_cell->get());
    else return s.constant;
}
// The short path of read_fixed (shaped_short).
template <class Get>
[[gnu::always_inline]] inline bool read_short(Get, double& out) {
    constexpr Source s = Get{}();
    if constexpr (s.cell != nullptr) {
        return shaped_short<ShapeOf<Get>>(s.cell->get(), out);
    } else if constexpr (s.int_cell != nullptr) {
        return shaped_short<ShapeOf<Get>>(s.int_cell->get(), out);
    } else {
        out = s.constant;
        return true;
    }
}

}  // namespace kv::kit
