// Moving images: a picture (bitmap id) seen through its window (id + 1),
// placed along each axis between the ends of the axis' range by a value:
// counter drums, bars, strip cards. Day/lit pairs or single.
#pragma once

#include "framework/controls/pictures/lit_rules.h"
#include "framework/controls/core/shapes.h"

namespace kv::kit {

// One axis: its range and what places the picture on it; an axis that is
// `still` has no callback (the host keeps the picture at the range's start).
struct Axis {
    double start = 0, end = 0;
    Source value = {};
    bool still = false;
};
// An axis that does not move: range 0 to 0, value -1.
inline constexpr Axis kFixedAxis = {0, 0, {nullptr, {}, -1}};
// An axis without a callback, range 0 to 0.
inline constexpr Axis kStillAxis = {0, 0, {}, true};

struct MovingData {
    Source x, y;
    Show show;
};

constexpr MovingImageElement moving_image(uint32_t bitmap, Point at, uint32_t flags, Axis x, Axis y,
                                          ElementValueCallback x_callback, ElementValueCallback y_callback,
                                          GaugeHeader* g, ElementHeader** children) {
    MovingImageElement m{};
    m.header = header(kMovingImage, bitmap, at.x, at.y, flags, g, children);
    m.x_start = x.start;
    m.x_end = x.end;
    m.y_start = y.start;
    m.y_end = y.end;
    m.x_callback = x_callback;
    m.y_callback = y_callback;
    return m;
}

struct MovingRow {
    Axis x;
    Axis y;
    uint32_t day;
    uint32_t lit;  // unused by single pictures
    Point at;
    uint32_t flags = 0x83;  // single pictures
    Look look = kSelfLitAtNight;        // single pictures
    ElementHeader** below = nullptr;
    uint32_t day_flags = 0x83, lit_flags = 0x87;  // the halves of a pair
    LitRule light = {};
    bool lit_first = false;
};
// A counter drum: fixed sideways, scrolling over y start..end by the shaped cell.
constexpr MovingRow drum(RealCell* cell, Shape shape, double start, double end, uint32_t day, uint32_t lit, Point at) {
    return {kFixedAxis, {start, end, from(cell, shape)}, day, lit, at};
}

template <const auto& R, GaugeHeader* G, const Lighting& L, bool Paired = true>
struct MovingImages : TwinRecords<Paired, R, MovingImages<R, G, L, Paired>, Bound<MovingImageElement, MovingData>> {
    using Record = Bound<MovingImageElement, MovingData>;
    // Each row's callbacks read its sources and show as constants; the y
    // callback applies the show.
    template <size_t I>
    struct X {
        [[gnu::always_inline]] static double run(ElementHeader*) { return read_fixed([] { return R[I].x.value; }); }
        [[gnu::always_inline]] static bool short_run(ElementHeader*, double& v) {
            return read_short([] { return R[I].x.value; }, v);
        }
        static double KV_CALL callback(ElementHeader* e) {
            return connected_or_cold<X>(e, R[I].x.value.cell, R[I].x.value.int_cell);
        }
    };
    template <size_t I, Half H>
    struct Y {
        static constexpr Show show = show_of<L>(R[I], H);
        [[gnu::always_inline]] static double value(ElementHeader*) { return read_fixed([] { return R[I].y.value; }); }
        [[gnu::always_inline]] static bool short_value(ElementHeader*, double& v) {
            return read_short([] { return R[I].y.value; }, v);
        }
        [[gnu::always_inline]] static double run(ElementHeader* e) {
            apply_show<show>(e);
            return value(e);
        }
        static double KV_CALL callback(ElementHeader* e) {
            return shown_then_connected<Y>(e, R[I].y.value.cell, R[I].y.value.int_cell);
        }
    };
    static constexpr ElementValueCallback x_of(size_t i) {
        return row_callback<std::size(R)>([](auto k) { return &X<k>::callback; }, i);
    }
    static constexpr ElementValueCallback y_of(size_t i, Half h) {
        return half_callback<std::size(R), Paired>([](auto k, auto half) { return &Y<k, half>::callback; }, i, h);
    }
    static constexpr Record make(const MovingRow& r, size_t i, Half h, ElementHeader** children) {
        return {moving_image(h == Half::kLit ? r.lit : r.day, r.at, flags_of(h, r.flags, r.day_flags, r.lit_flags),
                             r.x, r.y, r.x.still ? nullptr : x_of(i), y_of(i, h), G, children),
                {r.x.value, r.y.value, show_of<L>(r, h)}};
    }
};

}  // namespace kv::kit
