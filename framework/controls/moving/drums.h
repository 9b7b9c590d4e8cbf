// Drums: moving images whose picture is a strip of digits seen through a
// window, positioned by the floor-rule remainder of a double cell. A turning
// drum follows the remainder continuously (an altimeter's hundreds, between
// digits); a digit drum steps from digit to digit (floor of the remainder at
// its place), with a shift where the strip holds cells before digit 0.
//
// A value that is not finite counts as 0; far beyond the counter's range a
// drum stands at an end of its strip (see counters.h).
#pragma once

#include "framework/controls/instruments/chains.h"
#include "framework/controls/moving/counters.h"
#include "framework/convert.h"

namespace kv::kit {

// x mod `modulus` by the floor rule; a digit drum takes floor(remainder *
// place) + shift.
struct DrumData {
    RealCell* cell;
    double modulus, place, shift;
    Look look;
    constexpr std::array<const CellBase*, 1> cells() const { return {cell}; }
};
template <const Lighting& L>
struct DrumTurn {
    static constexpr const Lighting& kLighting = L;
    template <const DrumData& D>
    [[gnu::always_inline]] static double body(ElementHeader* e) {
        apply_look(e, D.look, is_night<L>());
        return floor_remainder(D.cell->get(), D.modulus);
    }
};
// A digit drum's position, digit_of(x, M, P) + S, for a drum C known when
// compiling (M, P and S its modulus, place and shift). The
// remainder lies in 0 ... M, so where M * P stays below the top of the
// integer range the digit needs no guarded truncation; and a whole number
// plus a shift of 0 is the whole number itself.
template <const auto& C>
[[gnu::always_inline]] inline double digit_position(double x) {
    constexpr double M = C.modulus, P = C.place, S = C.shift;
    const double r = floor_remainder(x, M);
    int32_t digit;
    if constexpr (P > 0 && M * P < 2147483647.0) digit = truncate_in_range(r * P);
    else digit = truncate_to_int(r * P);
    if constexpr (S == 0.0) return digit;
    else return digit + S;
}
template <const Lighting& L>
struct DrumDigit {
    static constexpr const Lighting& kLighting = L;
    template <const DrumData& D>
    [[gnu::always_inline]] static double body(ElementHeader* e) {
        apply_look(e, D.look, is_night<L>());
        return digit_position<D>(D.cell->get());
    }
};

// A vertical drum: picture `bitmap` behind window `bitmap + 1` at `at`, the y
// axis running over `range` (the x axis fixed).
struct Range {
    double start, end;
};
constexpr MovingImageElement vertical_drum(uint32_t bitmap, Point at, uint32_t flags, Range range) {
    MovingImageElement m{};
    m.header = header(kMovingImage, bitmap, at.x, at.y, flags, nullptr);
    m.y_start = range.start;
    m.y_end = range.end;
    return m;
}

// A drum turning with the remainder of the cell mod `modulus`, over the range
// 0 ... modulus.
template <const Lighting& L>
constexpr Part<MovingImageElement, DrumData, DrumTurn<L>> turning_drum(RealCell* cell, double modulus, uint32_t bitmap,
                                                                      Point at, Look look) {
    return {vertical_drum(bitmap, at, flags_of(look), {0, modulus}), {cell, modulus, 1, 0, look}};
}

// A drum showing the digit at `place` of the cell mod `modulus`, plus `shift`,
// over `range`.
template <const Lighting& L>
constexpr Part<MovingImageElement, DrumData, DrumDigit<L>> digit_drum(RealCell* cell, double modulus, double place,
                                                                     double shift, uint32_t bitmap, Point at,
                                                                     Range range, Look look) {
    return {vertical_drum(bitmap, at, flags_of(look), range), {cell, modulus, place, shift, look}};
}

}  // namespace kv::kit
