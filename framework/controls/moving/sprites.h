// Sprites: a texture (bitmap id) seen through its window (id + 1), shifted
// along x and y and turned about a centre on the gauge: attitude balls,
// deviation bars. Day/lit pairs or single. The x and y callbacks
// carry the look; the rotation callback only turns.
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
    Look look;
};
template <const Lighting& L>
inline constexpr ElementValueCallback sprite_x = lit_source_value<SpriteElement, SpriteData, &SpriteData::x, L>;
template <const Lighting& L>
inline constexpr ElementValueCallback sprite_y = lit_source_value<SpriteElement, SpriteData, &SpriteData::y, L>;
inline constexpr ElementValueCallback sprite_rotation = source_value<SpriteElement, SpriteData, &SpriteData::rotation>;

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
};

template <const Lighting& L>
constexpr SpriteElement sprite(const SpriteRow& r, uint32_t bitmap, uint32_t flags, GaugeHeader* g,
                               ElementHeader** children) {
    SpriteElement s{};
    s.header = header(kSprite, bitmap, r.at.x, r.at.y, flags, g, children, r.centre.x, r.centre.y);
    s.x.scale = r.x.scale;
    s.y.scale = r.y.scale;
    s.rotation.scale = r.rotation.scale;
    s.texture_scale_x = r.texture_scale;
    s.texture_scale_y = r.texture_scale;
    s.x_callback = r.x.present ? sprite_x<L> : nullptr;
    s.y_callback = r.y.present ? sprite_y<L> : nullptr;
    s.rotation_callback = sprite_rotation;
    return s;
}

template <const auto& R, GaugeHeader* G, const Lighting& L, bool Paired = true>
struct Sprites : TwinRecords<Paired, R, Sprites<R, G, L, Paired>, Bound<SpriteElement, SpriteData>> {
    using Record = Bound<SpriteElement, SpriteData>;
    static constexpr Record make(const SpriteRow& r, size_t, Half h, ElementHeader** children) {
        return {sprite<L>(r, h == Half::kLit ? r.lit : r.day, flags_of(h, r.flags), G, children),
                {r.x.value, r.y.value, r.rotation.value, look_of(h, r.look)}};
    }
};

}  // namespace kv::kit
