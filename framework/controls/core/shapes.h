// Value shaping as data: what a panel does to a cell before a needle, drum,
// sprite, slider or tooltip shows it (clamp, remainder, scale, floor,
// offset). One row field instead of one callback per instrument.
#pragma once

#include <cmath>

#include "framework/bound.h"
#include "framework/controls/core/lighting.h"
#include "framework/controls/core/remainders.h"
#include "framework/convert.h"
#include "framework/shared_cell.h"

namespace kv::kit {

inline constexpr double kHuge = 1.7976931348623157e308;

// v = clamp(x, lo, hi); v = v mod `mod` (its remainder kind: fmod keeps the
// dividend's sign, `floor_mod` takes the divisor's, floor_remainder in
// core/remainders.h); v *= scale; take its whole part if `floored` (down) or
// `truncated` (toward zero, held to the integer range); v = v * post + offset.
// A `mod` of 0 takes no remainder. `symbol` turns the result c into a
// symbol-strip frame: c + 2 from 1 up, else 1 for a negative input (the minus
// symbol), else 0 (blank). A value that is not a finite number is shaped as 0.
struct Shape {
    double lo = -kHuge, hi = kHuge;
    double mod = 0;
    bool floor_mod = false;
    double scale = 1;
    bool floored = false;
    bool truncated = false;
    double post = 1;
    double offset = 0;
    bool symbol = false;
};

inline constexpr Shape kAsRead = {};
inline constexpr Shape kNegated = {.scale = -1};
constexpr Shape clamped(double lo, double hi) { return {.lo = lo, .hi = hi}; }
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

// The shaped value, finite. A cell value that is not a finite number shows
// as 0 (and is shaped as 0: a clamp to 1 .. 2 shows it as 1).
inline double shaped(double in, const Shape& s) {
    const double x = finite_or_zero(in);
    double v = x < s.lo ? s.lo : (x > s.hi ? s.hi : x);
    if (s.mod != 0) v = s.floor_mod ? floor_remainder(v, s.mod) : std::fmod(v, s.mod);
    v *= s.scale;
    if (s.floored) v = std::floor(v);
    if (s.truncated) v = truncate_to_int(v);
    v = v * s.post + s.offset;
    if (s.symbol) v = v >= 1 ? v + 2 : (x < 0 ? 1 : 0);
    return finite_or_zero(v);
}

// shaped() with the shape known when compiling (`Get{}()` returns it, a
// lambda without captures or a small struct): the same arithmetic in the same
// order, the steps that would leave the value as it is left out.
template <class Get>
[[gnu::always_inline]] inline double shaped_finite(double x);
// A shape that only scales: NaN, an infinity and a product beyond the double
// range all give 0 by one test at the end (and -0 reads +0), as the whole
// form gives.
constexpr bool scales_only(const Shape& s) {
    return s.lo == -kHuge && s.hi == kHuge && s.mod == 0 && !s.floored && !s.truncated && s.post == 1 &&
           s.offset == 0 && !s.symbol && s.scale != 1;
}
template <class Get>
inline double shaped_fixed(double in) {
    constexpr Shape S = Get{}();
    if constexpr (scales_only(S)) return finite_or_zero(in * S.scale + 0.0);
    else return shaped_finite<Get>(finite_or_zero(in));
}
// Whether a shape's result is finite for every finite input: a remainder or
// a clamp at both ends bounds the value, and the steps after it keep it far
// inside the double range.
constexpr double magnitude(double v) { return v < 0 ? -v : v; }
constexpr bool bounded(const Shape& s) {
    const double b = s.mod != 0                          ? magnitude(s.mod)
                     : (s.lo != -kHuge && s.hi != kHuge) ? (magnitude(s.lo) > magnitude(s.hi) ? magnitude(s.lo)
                                                                                             : magnitude(s.hi))
                                                         : kHuge;
    return b < 1e100 && magnitude(s.scale) < 1e100 && magnitude(s.post) < 1e100 && magnitude(s.offset) < 1e100;
}
// shaped_fixed's short path: false for a value that is not a finite number,
// which its caller's whole form shapes as 0 (a caller can then leave for a
// whole-form copy of itself by a jump).
template <class Get>
[[gnu::always_inline]] inline bool shaped_short(double in, double& out) {
    if (!(in <= 1.7976931348623157e308 && in >= -1.7976931348623157e308)) [[unlikely]]
        return false;
    out = shaped_finite<Get>(in);
    return true;
}
template <class Get>
[[gnu::always_inline]] inline bool shaped_short(int32_t in, double& out) {
    out = shaped_finite<Get>(in);
    return true;
}
// The arithmetic of shaped_fixed on a finite x.
template <class Get>
[[gnu::always_inline]] inline double shaped_finite(double x) {
    constexpr Shape S = Get{}();
    double v = x;
    if constexpr (S.lo != -kHuge && S.hi != kHuge) v = x < S.lo ? S.lo : (x > S.hi ? S.hi : x);
    else if constexpr (S.lo != -kHuge) v = x < S.lo ? S.lo : x;
    else if constexpr (S.hi != kHuge) v = x > S.hi ? S.hi : x;
    if constexpr (S.mod != 0) v = S.floor_mod ? floor_remainder_of_finite(v, S.mod) : remainder_of(v, S.mod);
    if constexpr (S.scale != 1) v *= S.scale;
    if constexpr (S.floored) v = std::floor(v);
    if constexpr (S.truncated) {
        // A floor-rule remainder times a positive scale lies in 0 ... mod *
        // scale: inside the integer range there, it needs no guard.
        if constexpr (S.mod != 0 && S.floor_mod && S.scale > 0 && S.mod * S.scale < 2147483647.0)
            v = truncate_in_range(v);
        else
            v = truncate_to_int(v);
    }
    if constexpr (S.post != 1) v *= S.post;
    v = v + S.offset;  // also for an offset of 0: -0 reads +0 as before
    if constexpr (S.symbol) v = v >= 1 ? v + 2 : (x < 0 ? 1 : 0);
    if constexpr (S.mod == 0 && S.scale == 1 && !S.floored && S.post == 1 && S.offset == 0 && !S.symbol)
        return v;  // a finite value, clamped or truncated at most: finite
    else if constexpr (bounded(S))
        return v;  // a bounded value through finite steps: finite
    else
        return finite_or_zero(v);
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

// Element callbacks of one axis (`Axis`, a Source in the data behind the
// record): the value as it stands, or with the picture's look (Data::look)
// applied first.
template <class Record, class Data, Source Data::*Axis>
double KV_CALL source_value(ElementHeader* e) {
    return read(bound_data<Record, Data>(e).*Axis);
}
template <class Record, class Data, Source Data::*Axis, const Lighting& L>
double KV_CALL lit_source_value(ElementHeader* e) {
    const Data& d = bound_data<Record, Data>(e);
    apply_look(e, d.look, is_night<L>());
    return read(d.*Axis);
}

// The same callbacks for a source known when compiling (`Get`, as for
// read_fixed), one per row: the row's constants are read as constants. The
// look still comes from the data.
template <class Get>
double KV_CALL fixed_source_value(ElementHeader*) {
    return read_fixed(Get{});
}
template <class Record, class Data, class Get, const Lighting& L>
double KV_CALL lit_fixed_source_value(ElementHeader* e) {
    apply_look(e, bound_data<Record, Data>(e).look, is_night<L>());
    return read_fixed(Get{});
}

}  // namespace kv::kit
