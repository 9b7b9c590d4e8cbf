// Sliders. Display sliders: a picture moved along y by a double cell (value
// times the y scale, in pixels) and held at a fixed x; day/lit pairs or
// single.
#pragma once

#include "framework/controls/pictures/lit_rules.h"
#include "framework/controls/core/shapes.h"

namespace kv::kit {

struct SliderData {
    double x;
    Source y;
    Look look;
};
inline double KV_CALL slider_x(ElementHeader* e) { return bound_data<SliderElement, SliderData>(e).x; }
template <const Lighting& L>
inline constexpr ElementValueCallback slider_y = lit_source_value<SliderElement, SliderData, &SliderData::y, L>;

struct SliderRow {
    double x_value;  // returned by the x callback; the x axis does not move
    Source y;
    double y_scale;
    uint32_t day;
    uint32_t lit;
    Point at;
    uint32_t flags = 0x83;
    Look look = kSelfLitAtNight;
    ElementHeader** below = nullptr;
    uint32_t day_flags = 0x83, lit_flags = 0x87;  // the halves of a pair
};

template <const auto& R, GaugeHeader* G, const Lighting& L, bool Paired = true>
struct DisplaySliders
    : TwinRecords<Paired, R, DisplaySliders<R, G, L, Paired>, Bound<SliderElement, SliderData>> {
    using Record = Bound<SliderElement, SliderData>;
    static constexpr Record make(const SliderRow& r, size_t, Half h, ElementHeader** children) {
        SliderElement s{};
        s.header = header(kSlider, h == Half::kLit ? r.lit : r.day, r.at.x, r.at.y,
                          flags_of(h, r.flags, r.day_flags, r.lit_flags), G, children);
        s.y.scale = r.y_scale;
        s.x_callback = slider_x;
        s.y_callback = slider_y<L>;
        return {s, {r.x_value, r.y, look_of(h, r.look)}};
    }
};

}  // namespace kv::kit
