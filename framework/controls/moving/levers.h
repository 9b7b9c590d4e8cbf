// Levers: pictures that follow a simulator variable bound to a slider, and
// areas that turn the pointer's height into a simulator key event, clamped to
// the event's range. Lever gauges scale the pointer by a factor taken from the
// installed height of their background (service 3).
#pragma once

#include <algorithm>

#include "framework/controls/core/lighting.h"
#include "framework/controls/core/lists.h"
#include "framework/convert.h"
#include "framework/named_var.h"

namespace kv::kit {

// ------------------------------------------------------------------ scales

// The installed height of a gauge's background in pixels; 0 while the host
// has given it no image record.
inline int32_t installed_height(const GaugeHeader* g) {
    ElementHeader* root = g->elements ? g->elements[0] : nullptr;
    if (!root || root->kind != kStaticImage) return 0;
    const InstalledImage* image = reinterpret_cast<const StaticImageElement*>(root)->image;
    return image ? image->height : 0;
}

// A scale in whole steps: the integer quotient reference / height for heights
// 1 .. reference; 0 (no scale) for any other height, which would divide by
// zero or truncate to 0.
constexpr double stepped_scale(int32_t reference, int32_t height) {
    return height >= 1 && height <= reference ? static_cast<double>(reference / height) : 0.0;
}
// A scale as the ratio design / height for any positive height; 0 otherwise.
constexpr double ratio_scale(double design, int32_t height) { return height >= 1 ? design / height : 0.0; }

// -------------------------------------------------------------- travel

// How a lever's pointer height y (pixels below the area's top) and the gauge's
// scale s become a key event value:
//     v = top - trunc((y * s - lift / s) * per_pixel), held within min .. max.
struct Travel {
    int32_t top;
    double per_pixel;
    double lift;  // 0 for levers without a lifted stop; needs s != 0 otherwise
    int32_t min, max;
};

// The position before clamping, wide enough never to overflow.
inline int64_t lever_position(const Travel& t, int32_t y, double s) {
    double d = y * s;
    if (t.lift != 0.0) d -= t.lift / s;
    return int64_t{t.top} - truncate_to_int(d * t.per_pixel);
}
inline int32_t clamp_to(const Travel& t, int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, t.min, t.max));
}
inline void send_key(uint32_t event, int32_t value) {
    panels()->trigger_key_event(event, static_cast<uint32_t>(value));
}

// Lever areas: every event delivered sends the lever's key event with the
// value for the pointer's height. With no scale yet (0) the value is `top`.
struct LeverRow {
    Box area;
    uint32_t events;
    uint32_t key;
    Travel travel;
};
template <const auto& R, const double& Scale>
struct Levers : RowAreas<R, Levers<R, Scale>> {
    static constexpr AreaSpec area_of(const LeverRow& r) { return {r.area, kCursorHand, r.events}; }
    static void act(size_t i, MousePoint p, uint32_t) {
        const Travel& t = R[i].travel;
        send_key(R[i].key, clamp_to(t, lever_position(t, p.y, Scale)));
    }
};

// Levers with a stop beyond the top (engine air start). A click or drag beyond
// `max` sends `max` and holds the engine's air-start cell at 1, anywhere else
// it sends the value and clears the cell; a release clears the cell and sends
// `max` if the pointer is beyond it. Then the air-start key event follows the
// cell: while it is set, 1 if simulator variable `sim` reads 0.0 (else 0) and
// the engine's named variable is written kAirStartHeld; while clear, 0 and 0.0.
// Without a scale the lever cannot be placed: it reads as at its top stop and
// never starts an engine.
inline constexpr double kAirStartHeld = -25.0;
struct AirStartLeverRow {
    Box area;
    uint32_t key;
    Travel travel;
    uint32_t air_key;
    IntCell* air_cell;
    NamedVar* air_var;
    ModuleVar* sim;
};
template <const auto& R, const double& Scale>
struct AirStartLevers : RowAreas<R, AirStartLevers<R, Scale>> {
    static constexpr AreaSpec area_of(const AirStartLeverRow& r) { return {r.area, kCursorHand, kDragRelease}; }
    static void act(size_t i, MousePoint p, uint32_t flags) {
        const AirStartLeverRow& r = R[i];
        const int64_t v = Scale != 0.0 ? lever_position(r.travel, p.y, Scale) : int64_t{r.travel.max};
        const bool beyond = v > r.travel.max;
        if (flags & (kEvClick | kEvDrag)) {
            r.air_cell->set(beyond ? 1 : 0);
            send_key(r.key, clamp_to(r.travel, v));
        } else {
            r.air_cell->set(0);
            if (beyond) send_key(r.key, r.travel.max);
        }
        if (r.air_cell->get() != 0) {
            panels()->read_module_variable(r.sim);
            send_key(r.air_key, r.sim->value == 0.0 ? 1 : 0);
            r.air_var->set_real(kAirStartHeld);
        } else {
            send_key(r.air_key, 0);
            r.air_var->set_real(0.0);
        }
    }
};

// ------------------------------------------------------------ pictures

// A lever picture is a day and lit slider pair whose y axis is bound to a
// simulator variable; the host refreshes the bound value before it calls the
// callback. A shape turns the bound value (0 when it is not a number, so
// always finite) into the slider's value, which it keeps finite: one whose
// arithmetic can overflow shows 0 there.
struct LeverData {
    Look look;
    NamedVar* held;     // air-start levers: the engine's named variable ...
    IntCell* held_flag;  // ... and its air-start cell
};
using LeverShape = double (*)(double bound, const LeverData& d);

// Throttles: highest at a bound value of 1 (finite: 1 - x rounds to a finite
// value for every finite x).
inline double inverted(double x, const LeverData&) { return 1.0 - x; }
// Condition levers: above the top stop while the engine is held in air start;
// otherwise 0.2 at 0 rising to 0 at 1, and steeply below 0 (feathering; the
// most negative values overflow and show 0).
inline double air_start_lever(double x, const LeverData& d) {
    if (d.held->test(d.held_flag->get())) return -0.2;
    return finite_or_zero(x > -0.01 ? 0.2 - 0.2 * x : 0.2 - 4.05 * x);
}
// The flap lever: the bound value over 16384, with a gap in the travel at 30 %
// (finite for every finite x).
inline double gapped_flaps(double x, const LeverData&) {
    const double d = x / 16384.0;
    return d < 0.3 ? d : d + 0.1;
}

struct LeverPictureRow {
    uint32_t day, lit;  // bitmaps
    Point at;
    int32_t sim;        // the bound simulator variable
    double day_scale, lit_scale;
    NamedVar* held = nullptr;
    IntCell* held_flag = nullptr;
};
// The y callback of row I's day or lit slider: the row's data are constants
// and the shape is inlined.
template <const auto& R, size_t I, const Lighting& L, LeverShape Shape, bool Lit>
struct LeverRowOffset {
    static constexpr LeverData d = {Lit ? kLitHalf : kDayHalf, R[I].held, R[I].held_flag};
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        apply_look(e, d.look, is_night<L>());
        return Shape(finite_or_zero(as<SliderElement>(e)->y.source.value), d);
    }
    static double KV_CALL callback(ElementHeader* e) {
        return connected_or_cold<LeverRowOffset>(e, L.cell, d.held_flag);
    }
};
// Lever pictures: the lit slider is the day slider's only child.
template <const auto& R, GaugeHeader* G, const Lighting& L, LeverShape Shape>
struct LeverPictures : Family<R> {
    static constexpr size_t N = std::size(R);
    using Record = Bound<SliderElement, LeverData>;
    static constexpr Record record(const LeverPictureRow& r, bool lit, ElementHeader** children) {
        const size_t i = static_cast<size_t>(&r - R);
        const ElementValueCallback callback =
            lit ? row_callback<N>([](auto k) { return &LeverRowOffset<R, k, L, Shape, true>::callback; }, i)
                : row_callback<N>([](auto k) { return &LeverRowOffset<R, k, L, Shape, false>::callback; }, i);
        return Record{slider(lit ? r.lit : r.day, r.at.x, r.at.y, lit ? 0x87 : 0x83, r.sim,
                             lit ? r.lit_scale : r.day_scale, callback, G, children),
                      {lit ? kLitHalf : kDayHalf, r.held, r.held_flag}};
    }
    static constinit inline std::array<Record, N> lit =
        per_row<Record>(R, [](const LeverPictureRow& r, size_t) { return record(r, true, nullptr); });
    static constinit inline std::array<std::array<ElementHeader*, 2>, N> lit_lists =
        per_row<std::array<ElementHeader*, 2>>(R, [](const auto&, size_t i) {
            return std::array<ElementHeader*, 2>{&lit[i].record.header, nullptr};
        });
    static constinit inline std::array<Record, N> day = per_row<Record>(
        R, [](const LeverPictureRow& r, size_t i) { return record(r, false, lit_lists[i].data()); });
    static constexpr auto elements() { return headers(day); }
};

}  // namespace kv::kit
