// Sliders. Display sliders: a picture moved along x and y by two value
// sources (each value times its axis' scale, in pixels; an axis that does
// not move is a fixed value with scale 0); day/lit pairs or single. The y
// callback applies the look.
#pragma once

#include "framework/controls/pictures/lit_rules.h"
#include "framework/controls/core/shapes.h"

namespace kv::kit {

struct SliderData {
    Source x, y;
    Show show;
};

struct SliderRow {
    Source x;
    double x_scale;
    Source y;
    double y_scale;
    uint32_t day;
    uint32_t lit;
    Point at;
    uint32_t flags = 0x83;
    Look look = kSelfLitAtNight;
    ElementHeader** below = nullptr;
    uint32_t day_flags = 0x83, lit_flags = 0x87;  // the halves of a pair
    LitRule light = {};
    bool lit_first = false;
};

// The callbacks of one row known when compiling (R[I]) and one half of it:
// its sources and show are constants.
template <const auto& R, size_t I>
struct SliderRowX {
    [[gnu::always_inline]] static double run(ElementHeader*) { return read_fixed([] { return R[I].x; }); }
    [[gnu::always_inline]] static bool short_run(ElementHeader*, double& v) {
        return read_short([] { return R[I].x; }, v);
    }
    static double KV_CALL callback(ElementHeader* e) { return connected_or_cold<SliderRowX>(e, R[I].x.cell, R[I].x.int_cell); }
};
template <const auto& R, size_t I, const Lighting& L, Half H>
struct SliderRowY {
    static constexpr Show show = show_of<L>(R[I], H);
    [[gnu::always_inline]] static double value(ElementHeader*) { return read_fixed([] { return R[I].y; }); }
    [[gnu::always_inline]] static bool short_value(ElementHeader*, double& v) {
        return read_short([] { return R[I].y; }, v);
    }
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        apply_show<show>(e);
        return value(e);
    }
    static double KV_CALL callback(ElementHeader* e) {
        return shown_then_connected<SliderRowY>(e, R[I].y.cell, R[I].y.int_cell);
    }
};

template <const auto& R, GaugeHeader* G, const Lighting& L, bool Paired = true>
struct DisplaySliders
    : TwinRecords<Paired, R, DisplaySliders<R, G, L, Paired>, Bound<SliderElement, SliderData>> {
    using Record = Bound<SliderElement, SliderData>;
    static constexpr Record make(const SliderRow& r, size_t i, Half h, ElementHeader** children) {
        constexpr size_t N = std::size(R);
        SliderElement s{};
        s.header = header(kSlider, h == Half::kLit ? r.lit : r.day, r.at.x, r.at.y,
                          flags_of(h, r.flags, r.day_flags, r.lit_flags), G, children);
        s.x.scale = r.x_scale;
        s.y.scale = r.y_scale;
        s.x_callback = row_callback<N>([](auto k) { return &SliderRowX<R, k>::callback; }, i);
        s.y_callback =
            half_callback<N, Paired>([](auto k, auto half) { return &SliderRowY<R, k, L, half>::callback; }, i, h);
        return {s, {r.x, r.y, show_of<L>(r, h)}};
    }
};

}  // namespace kv::kit
