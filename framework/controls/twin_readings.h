// Readings: a double cell and the display arithmetic that turns it into an
// element's value (clamp, scale, whole units, remainder, offset), as data.
//
//   Reading{cell, clamp_to(0, 600).mod(100)}            fmod(clamp(v, 0, 600), 100)
//   Reading{cell, whole_below(0.001).mod(10)}           fmod(floor(v * 0.001), 10)
//   Reading{cell, floored_mod(1000).times(0.36).plus(-90)}
//   constant(1.0)                                        always 1.0
//
// The result is always finite: a value that is not a number, or arithmetic
// that overflows, reads as 0.
#pragma once

#include <cmath>
#include <limits>

#include "framework/controls/remainders.h"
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

    double apply(double raw) const {
        double v = raw < lo ? lo : raw;  // a NaN passes through and reads 0 at the end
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
// same order, the steps that would leave the value as it is left out.
template <class Get>
inline double apply_fixed(double raw) {
    constexpr Shape S = Get{}();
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
constexpr Reading constant(double v) { return {nullptr, kAsIs.plus(v)}; }

// A flag cell and when it counts as set: an integer cell when not 0, a double
// flag cell when not 0.0 or only at exactly 1.0. A flag with no cell is never
// set and looks nothing up.
struct FlagCell {
    IntCell* integer = nullptr;
    RealCell* real = nullptr;
    bool exactly_one = false;
};
constexpr FlagCell flag_on(IntCell* c) { return {c, nullptr, false}; }
constexpr FlagCell flag_on(RealCell* c) { return {nullptr, c, false}; }
constexpr FlagCell flag_at_one(RealCell* c) { return {nullptr, c, true}; }
inline constexpr FlagCell kNoFlagCell = {};

inline bool flag_set(const FlagCell& f) {
    if (f.integer) return f.integer->get() != 0;
    if (!f.real) return false;
    const double v = f.real->get();
    return f.exactly_one ? v == 1.0 : (v != 0.0 && v == v);  // a NaN counts as clear
}

}  // namespace kv::kit::twins
