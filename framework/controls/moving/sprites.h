// Sprites: a texture (bitmap id) seen through its window (id + 1), shifted
// along x and y and turned about a centre on the gauge: attitude balls,
// compass cards, deviation bars. Day/lit pairs or single. Each axis is a
// value source or absent (no callback); the look rides on the first axis
// present of y, x and rotation.
#pragma once

#include "framework/controls/pictures/lit_rules.h"
#include "framework/controls/core/shapes.h"

namespace kv::kit {

// One sprite axis: its value (none: no callback) and the binding's scale.
struct SpriteAxis {
    Source value = {};
    double scale = 0;
    bool present = false;
};
constexpr SpriteAxis sprite_axis(RealCell* cell, Shape shape, double scale) { return {from(cell, shape), scale, true}; }

struct SpriteData {
    Source x, y, rotation;
    Show show;
};

struct SpriteRow {
    SpriteAxis x = {}, y = {}, rotation = {};
    float texture_scale;
    uint32_t day;
    uint32_t lit;  // unused by single sprites
    Point at;      // the window's place
    Point centre;  // the centre of rotation on the gauge
    uint32_t flags = 0x83;
    Look look = kSelfLitAtNight;
    ElementHeader** below = nullptr;
    uint32_t day_flags = 0x83, lit_flags = 0x87;  // the halves of a pair
    LitRule light = {};
    bool lit_first = false;
};

enum class SpriteAxisKind { kX, kY, kRotation };
constexpr const SpriteAxis& axis_of(const SpriteRow& r, SpriteAxisKind a) {
    return a == SpriteAxisKind::kX ? r.x : (a == SpriteAxisKind::kY ? r.y : r.rotation);
}
constexpr SpriteAxisKind look_axis(const SpriteRow& r) {
    return r.y.present ? SpriteAxisKind::kY : (r.x.present ? SpriteAxisKind::kX : SpriteAxisKind::kRotation);
}

// The callback of axis A of one row known when compiling (R[I]) and one half
// of it: its source and show are constants.
template <const auto& R, size_t I, const Lighting& L, Half H, SpriteAxisKind A>
struct SpriteRowAxis {
    static constexpr Show show =
        look_axis(R[I]) == A ? show_of<L>(R[I], H) : Show{};
    static constexpr Source source() { return axis_of(R[I], A).value; }
    [[gnu::always_inline]] static double value(ElementHeader*) { return read_fixed([] { return source(); }); }
    [[gnu::always_inline]] static bool short_value(ElementHeader*, double& v) {
        return read_short([] { return source(); }, v);
    }
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        apply_show<show>(e);
        return value(e);
    }
    static double KV_CALL callback(ElementHeader* e) {
        return shown_then_connected<SpriteRowAxis>(e, source().cell, source().int_cell);
    }
};

template <const auto& R, GaugeHeader* G, const Lighting& L, bool Paired = true>
struct Sprites : TwinRecords<Paired, R, Sprites<R, G, L, Paired>, Bound<SpriteElement, SpriteData>> {
    using Record = Bound<SpriteElement, SpriteData>;
    template <SpriteAxisKind A>
    static constexpr kv::SpriteAxis axis(const SpriteRow& r, size_t i, Half h) {
        const ElementValueCallback callback = half_callback<std::size(R), Paired>(
            [](auto k, auto half) { return &SpriteRowAxis<R, k, L, half, A>::callback; }, i, h);
        const SpriteAxis& a = axis_of(r, A);
        return {a.present ? callback : nullptr, a.present ? a.scale : 0.0};
    }
    static constexpr Record make(const SpriteRow& r, size_t i, Half h, ElementHeader** children) {
        return {sprite(h == Half::kLit ? r.lit : r.day, r.at.x, r.at.y, r.centre.x, r.centre.y,
                       flags_of(h, r.flags, r.day_flags, r.lit_flags), G, r.texture_scale,
                       axis<SpriteAxisKind::kX>(r, i, h), axis<SpriteAxisKind::kY>(r, i, h),
                       axis<SpriteAxisKind::kRotation>(r, i, h), children),
                {r.x.value, r.y.value, r.rotation.value, show_of<L>(r, h)}};
    }
};

}  // namespace kv::kit
