// Needles without a dial table whose value is the angle itself: degrees
// clockwise from the way the bitmap is drawn (for a bitmap drawn upright, 0 is
// 12 o'clock). Cards and pointers that follow a cell, clock hands (a cell
// times a scale), and knob pictures that show an angle the module keeps.
#pragma once

#include "framework/controls/instruments/chains.h"
#include "framework/controls/moving/counters.h"

namespace kv::kit {

// The angle of a double cell times `scale`.
template <const Lighting& L>
struct ScaledAngle {
    static constexpr const Lighting& kLighting = L;
    template <const ScaledData& D>
    [[gnu::always_inline]] static double body(ElementHeader* e) {
        return scaled_body<L>(e, D);
    }
};
template <const Lighting& L>
constexpr Part<NeedleElement, ScaledData, ScaledAngle<L>> angle_needle(RealCell* cell, double scale, NeedleArt art,
                                                                       Point pivot, Look look) {
    return {part_needle(art, pivot, look), {cell, scale, look}};
}

// One clockwise turn per `modulus` of a double cell: the floor-rule remainder
// (core/remainders.h) times `scale` degrees (an altimeter's pointer: a mod
// 1000 times 0.36).
struct TurnData {
    RealCell* cell;
    double modulus, scale;
    Look look;
    constexpr std::array<const CellBase*, 1> cells() const { return {cell}; }
};
template <const Lighting& L>
struct TurnAngle {
    static constexpr const Lighting& kLighting = L;
    template <const TurnData& D>
    [[gnu::always_inline]] static double body(ElementHeader* e) {
        apply_look(e, D.look, is_night<L>());
        return floor_remainder(D.cell->get(), D.modulus) * D.scale;
    }
};
template <const Lighting& L>
constexpr Part<NeedleElement, TurnData, TurnAngle<L>> turn_needle(RealCell* cell, double modulus, double scale,
                                                                  NeedleArt art, Point pivot, Look look) {
    return {part_needle(art, pivot, look), {cell, modulus, scale, look}};
}

// An angle the module keeps in a variable of its own (a knob's picture).
struct HeldAngle {
    const double* angle;
    Look look;
};
template <const Lighting& L>
struct HeldAngleOf {
    static constexpr const Lighting& kLighting = L;
    template <const HeldAngle& D>
    [[gnu::always_inline]] static double body(ElementHeader* e) {
        apply_look(e, D.look, is_night<L>());
        return *D.angle;
    }
};
template <const Lighting& L>
constexpr Part<NeedleElement, HeldAngle, HeldAngleOf<L>> held_angle_needle(const double* angle, NeedleArt art,
                                                                           Point pivot, Look look) {
    return {part_needle(art, pivot, look), {angle, look}};
}

}  // namespace kv::kit
