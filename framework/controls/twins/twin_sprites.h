// Sprites: a texture turning and shifting behind its window (bitmap + 1), such
// as an attitude ball, a compass card or a deviation bar. Each axis is a
// shaped reading or absent; one axis' callback applies the row's lighting
// rule.
//
//   {twin(1002, 1012), kLitAtOne, {91, 88}, {205, 203}, 0.5f,
//    kNoAxis, {Source{ball, clamped(-50, 50)}, 1.333}, {Source{bank}, -1.0}, kApplyOnY}
#pragma once

#include "framework/controls/twins/twins.h"

namespace kv::kit::twins {

struct SpriteAxisRow {
    bool moves = false;
    Source value = {};
    double scale = 0.0;
    constexpr SpriteAxisRow() = default;
    constexpr SpriteAxisRow(Source v, double s) : moves(true), value(v), scale(s) {}
};
inline constexpr SpriteAxisRow kNoAxis = {};

enum SpriteAxisIndex : int { kApplyOnX = 0, kApplyOnY = 1, kApplyOnRotation = 2 };

struct SpriteData {
    Source axes[3];
    int rule_axis;
    Show show;
};
// The callback of axis A for one row known when compiling and one half of
// it: its reading of axis A and its show are constants.
template <const auto& R, size_t I, int A, Half H>
struct RowSpriteAxis {
    static constexpr Show show = show_of(R[I].rule, H);
    static constexpr bool kShows = R[I].rule_axis == A && show.level != nullptr;
    static constexpr Source reading() { return (A == 0 ? R[I].x : (A == 1 ? R[I].y : R[I].rotation)).value; }
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        if constexpr (kShows) apply_show_fixed<show>(e);
        return value(e);
    }
    [[gnu::always_inline]] static double value(ElementHeader*) { return read_fixed([] { return reading(); }); }
    [[gnu::always_inline]] static bool short_value(ElementHeader*, double& v) { return read_short([] { return reading(); }, v); }
    [[gnu::always_inline]] static bool short_run(ElementHeader* e, double& v) {
        if constexpr (kShows) apply_show_fixed<show>(e);
        return short_value(e, v);
    }
    static double KV_CALL callback(ElementHeader* e) {
        if constexpr (kShows) return shown_then_connected<RowSpriteAxis>(e, reading().cell);
        else return connected_or_cold<RowSpriteAxis>(e, reading().cell);
    }
};

struct SpriteRow {
    Twin art;
    LitRule rule;
    Point at;      // the window's place
    Point centre;  // centre of rotation, gauge coordinates
    float texture_scale;
    SpriteAxisRow x, y, rotation;
    int rule_axis = kApplyOnRotation;
};

template <const auto& R, GaugeHeader* G, Pairing P>
struct Sprites : TwinRecords<R, Sprites<R, G, P>, SpriteElement, SpriteData, P> {
    template <int A>
    static constexpr kv::SpriteAxis axis(const SpriteAxisRow& a, size_t i, Half h) {
        const ElementValueCallback callback =
            h == Half::kDay ? row_callback<std::size(R)>([](auto k) { return &RowSpriteAxis<R, k, A, Half::kDay>::callback; }, i)
                            : row_callback<std::size(R)>([](auto k) { return &RowSpriteAxis<R, k, A, Half::kLit>::callback; }, i);
        return {a.moves ? callback : nullptr, a.moves ? a.scale : 0.0};
    }
    static constexpr SpriteElement record_of(const SpriteRow& r, Half h, ElementHeader** children) {
        const size_t i = static_cast<size_t>(&r - R);
        return sprite(r.art.bitmap(h), r.at.x, r.at.y, r.centre.x, r.centre.y, r.art.flags(h), G, r.texture_scale,
                      axis<0>(r.x, i, h), axis<1>(r.y, i, h), axis<2>(r.rotation, i, h), children);
    }
    static constexpr SpriteData data_of(const SpriteRow& r, Half h) {
        return {{r.x.value, r.y.value, r.rotation.value}, r.rule_axis, show_of(r.rule, h)};
    }
};

}  // namespace kv::kit::twins
