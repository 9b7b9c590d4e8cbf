// Rows the two main panels share: one builder per recurring instrument row,
// taking each panel's places, cells and bitmaps as data, and the value shapes
// of their common instruments.
#pragma once

#include <cstdint>

#include "framework/controls/pictures/icons.h"
#include "framework/controls/pictures/lit_rules.h"
#include "framework/controls/moving/moving_images.h"
#include "framework/controls/moving/shaped_needles.h"

namespace kv::kit {

// -------------------------------------------------------- needle rows

// A day/lit needle pair turning about `at`, both bitmaps with their pivot at
// `pivot`, on a dial or (without points) taking its value as the angle;
// `gate`, where set, hides both halves while that flag is clear.
constexpr ShapedRow pair_needle(RealCell* cell, Shape shape, uint32_t day, uint32_t lit, Point pivot, Point at,
                                Dial dial = {}, FlagCell gate = {}) {
    return {.cell = cell, .shape = shape, .day = {day, pivot}, .lit = {lit, pivot}, .at = at, .dial = dial,
            .gate = gate};
}

// The ten-position wheel of a radio magnetic indicator, as offsets from its
// pivot (`around(pivot, kTenPositionWheel)`).
inline constexpr Dial kTenPositionWheel = {{-24, 0, 0}, {-17, -15, 1}, {-6, -21, 2}, {8, -20, 3},  {17, -12, 4},
                                           {21, 0, 5},  {16, 13, 6},   {3, 21, 7},   {-9, 19, 8}, {-19, 11, 9}};

// The four-position selector: two knob pictures (positions 0 and 1,
// positions 2 and 3), day and lit, exactly one shown; all four point at the
// position cell's value on one dial.
struct SelectorKnob {
    IntCell* cell;
    Point at;
    Point pivot;  // inside the knob's image
    Dial dial;
};
inline constexpr int32_t kLowestPosition = -2147483647 - 1, kHighestPosition = 2147483647;
// One picture of the selector, shown while the position lies in lo .. hi.
constexpr ShapedRow selector_knob(const SelectorKnob& s, uint32_t bitmap, Look half, uint32_t flags, int32_t lo,
                                  int32_t hi) {
    return {.cell = nullptr, .shape = kAsRead, .day = {bitmap, s.pivot}, .at = s.at, .dial = s.dial, .flags = flags,
            .look = half, .band = {s.cell, lo, hi}, .int_cell = s.cell};
}
// The first picture (day, positions 0 and 1) and the three drawn over it.
constexpr ShapedRow selector_low_day(const SelectorKnob& s, uint32_t bitmap) {
    return selector_knob(s, bitmap, kDayHalf, 0x83, kLowestPosition, 1);
}
constexpr ShapedRow selector_high_day(const SelectorKnob& s, uint32_t bitmap) {
    return selector_knob(s, bitmap, kDayHalf, 0x83, 2, kHighestPosition);
}
constexpr ShapedRow selector_low_lit(const SelectorKnob& s, uint32_t bitmap) {
    return selector_knob(s, bitmap, kLitHalf, 0x87, kLowestPosition, 1);
}
constexpr ShapedRow selector_high_lit(const SelectorKnob& s, uint32_t bitmap) {
    return selector_knob(s, bitmap, kLitHalf, 0x87, 2, kHighestPosition);
}

// ------------------------------------------------ shared instruments

// The instruments both main panels draw alike, each from its panel's rows
// (places, cells, bitmaps): one family a subtree, first row carrying the rest.
// A radio magnetic indicator on a ten-position wheel: the wheel carries its
// face and flag (day/night faces, the flag gated), the card, the outer face and the
// wide and thin pointers, in that order.
struct WheelRmiRows {
    ShapedRow wheel;
    LitFaceRow face, flag;
    ShapedRow card;
    LitFaceRow outer;
    ShapedRow wide, thin;
};
template <const WheelRmiRows& A, GaugeHeader* G, const Lighting& L>
struct WheelRmi {
    static constexpr LitFaceRow kFaces[] = {A.face, A.flag};
    static constexpr ShapedRow kCard[] = {A.card};
    static constexpr LitFaceRow kOuter[] = {A.outer};
    static constexpr ShapedRow kPointers[] = {A.wide, A.thin};
    static constinit inline auto parts = element_list<LitFaces<kFaces, G, L>, ShapedNeedles<kCard, G, L>,
                                                      LitFaces<kOuter, G, L>, ShapedNeedles<kPointers, G, L>>();
    static constexpr ShapedRow kWheel[] = {carrying(A.wheel, parts.data())};
    static constexpr auto elements() { return ShapedNeedles<kWheel, G, L>::elements(); }
};

// A radio magnetic indicator of a card and three pointers drawn over it.
struct CardRmiRows {
    ShapedRow card;
    ShapedRow pointers[3];
};
template <const CardRmiRows& A, GaugeHeader* G, const Lighting& L>
struct CardRmi {
    static constexpr ShapedRow kPointers[] = {A.pointers[0], A.pointers[1], A.pointers[2]};
    static constinit inline auto parts = element_list<ShapedNeedles<kPointers, G, L>>();
    static constexpr ShapedRow kCard[] = {carrying(A.card, parts.data())};
    static constexpr auto elements() { return ShapedNeedles<kCard, G, L>::elements(); }
};

// The altimeter: the pressure units drum carries the tens, hundreds and
// thousands drums, the altitude drums (hundreds, thousands, ten-thousands
// symbol) and the pointer.
struct AltimeterRows {
    MovingRow pressure[4];  // units, tens, hundreds, thousands
    MovingRow altitude[3];  // hundreds, thousands, ten thousands
    ShapedRow pointer;
};
template <const AltimeterRows& A, GaugeHeader* G, const Lighting& L>
struct Altimeters {
    static constexpr MovingRow kDrums[] = {A.pressure[1], A.pressure[2], A.pressure[3],
                                           A.altitude[0], A.altitude[1], A.altitude[2]};
    static constexpr ShapedRow kPointer[] = {A.pointer};
    static constinit inline auto parts = element_list<MovingImages<kDrums, G, L>, ShapedNeedles<kPointer, G, L>>();
    static constexpr MovingRow kUnits[] = {carrying(A.pressure[0], parts.data())};
    static constexpr auto elements() { return MovingImages<kUnits, G, L>::elements(); }
};

// The radar altimeter: its flag carries the index (a single needle) and the
// pointer pair.
struct RadarAltimeterRows {
    LightRow flag;
    ShapedRow index, pointer;
};
template <const RadarAltimeterRows& A, GaugeHeader* G, const Lighting& L>
struct RadarAltimeters {
    static constexpr ShapedRow kIndex[] = {A.index};
    static constexpr ShapedRow kPointer[] = {A.pointer};
    static constinit inline auto parts =
        element_list<ShapedNeedles<kIndex, G, L, false>, ShapedNeedles<kPointer, G, L>>();
    static constexpr LightRow kFlag[] = {carrying(A.flag, parts.data())};
    static constexpr auto elements() { return WarningLights<kFlag, G, L>::elements(); }
};

// ------------------------------------------------------- value shapes

// Altimeter: A = altitude in feet, P = pressure in hundredths of inHg.
// The hundreds drum, the thousands drum, the ten-thousands symbol strip
// (blank, minus, digits) and the pointer (one turn per 1000 feet).
inline constexpr Shape kAltitudeHundreds = {.lo = 0, .mod = 1000, .scale = 0.01};
inline constexpr Shape kAltitudeThousands = {.lo = 0, .mod = 10000, .scale = 0.001, .floored = true};
inline constexpr Shape kAltitudeSymbol = {.lo = 0, .scale = 0.0001, .floored = true, .symbol = true};
// The altimeter pointer, one turn per 1000 feet by the floor rule; `offset`
// turns it to where its bitmap points (-90 for a bitmap drawn pointing
// right).
constexpr Shape altimeter_pointer(double offset) {
    return {.mod = 1000, .floor_mod = true, .scale = 0.36, .offset = offset};
}
inline constexpr Shape kAltitudePointer = altimeter_pointer(-90);
// The pressure as a tooltip shows it: whole hundredths, in inHg.
inline constexpr Shape kPressureInHg = {.floored = true, .post = 0.01};
// Airspeed: the short needle covers 0 to 600 knots, the long one turns once
// per 100.
inline constexpr Shape kAirspeedRange = {.lo = 0, .hi = 600};
inline constexpr Shape kAirspeedHundreds = {.lo = 0, .hi = 600, .mod = 100};
inline constexpr Shape kRadarRange = {.lo = 0, .hi = 5000};
inline constexpr Shape kVerticalSpeedRange = {.lo = -6000, .hi = 6000};

}  // namespace kv::kit
