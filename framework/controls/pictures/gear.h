// The landing gear panel's pictures: the gear position lights, the handle
// with its light, and the ring drawn at one of two places.
//
// A position cell outside 0 .. positions - 1 (a systems model writing a
// value the art has no frame for) shows position 0, the rest state, as an
// unconnected cell does.
#pragma once

#include <cstdint>

#include "framework/controls/pictures/icons.h"
#include "framework/controls/pictures/lit_rules.h"

namespace kv::kit {

struct GearData {
    IntCell* position;
    IntCell* light;     // the handle light's on cell, the ring's position
    int32_t positions;  // frames per lighting
};
inline int32_t position_or_rest(int32_t v, int32_t positions) {
    return static_cast<uint32_t>(v) < static_cast<uint32_t>(positions) ? v : 0;
}

// Gear lights: one frame per position, self-lit at night.
template <const Lighting& L>
double KV_CALL gear_light_frame(ElementHeader* e) {
    const GearData& d = icon_data<GearData>(e);
    apply_look(e, kSelfLitAtNight, is_night<L>());
    return position_or_rest(d.position->get(), d.positions);
}
// The handle: its positions by day, then the same at night.
template <const Lighting& L>
double KV_CALL gear_handle_frame(ElementHeader* e) {
    const GearData& d = icon_data<GearData>(e);
    const bool night = is_night<L>();
    apply_look(e, kSelfLitAtNight, night);
    return position_or_rest(d.position->get(), d.positions) + (night ? d.positions : 0);
}
// The handle light: the handle's position, drawn only while its light cell
// is non-zero (nothing while it cannot be connected).
inline double KV_CALL handle_light_frame(ElementHeader* e) {
    const GearData& d = icon_data<GearData>(e);
    if (d.light->get() == 0) return -1.0;
    return position_or_rest(d.position->get(), d.positions);
}
// The ring at one of its places: a day and a night frame, drawn while
// the ring cell is set (`Set`) or while it is 0 (an unconnected cell reads 0).
template <const Lighting& L, bool Set>
double KV_CALL ring_frame(ElementHeader* e) {
    const GearData& d = icon_data<GearData>(e);
    const bool night = is_night<L>();
    apply_look(e, kSelfLitAtNight, night);
    if ((d.light->get() != 0) != Set) return -1.0;
    return night ? 1.0 : 0.0;
}

// Which picture of the gear panel a row is, where rows of several kinds
// form one chain (chains.h): the ring at its first or its second place.
enum class GearPart : uint8_t { kLight, kHandle, kHandleLight, kRingIn, kRingOut };

// `position` for lights, the handle and its light; `light` for the handle
// light's cell and the ring's position cell.
struct GearRow {
    IntCell* position;
    IntCell* light;
    uint32_t bitmap;
    Point at;
    uint32_t frames;
    uint32_t flags;
    ElementHeader** below = nullptr;
    GearPart part = GearPart::kLight;  // read by chains only
};
template <const auto& R, GaugeHeader* G, ElementValueCallback Frame, int32_t PerFrame = 1>
struct GearIcons : IconRecords<R, GearIcons<R, G, Frame, PerFrame>, GearData> {
    static constexpr IconElement icon_of(const GearRow& r) {
        return icon(r.bitmap, r.at.x, r.at.y, r.frames, r.flags, Frame, G, r.below);
    }
    static constexpr GearData data_of(const GearRow& r) {
        return {r.position, r.light, static_cast<int32_t>(r.frames) / PerFrame};
    }
};
template <const auto& R, GaugeHeader* G, const Lighting& L>
using GearLights = GearIcons<R, G, gear_light_frame<L>>;
template <const auto& R, GaugeHeader* G, const Lighting& L>
using GearHandles = GearIcons<R, G, gear_handle_frame<L>, 2>;
template <const auto& R, GaugeHeader* G>
using HandleLights = GearIcons<R, G, handle_light_frame>;
template <const auto& R, GaugeHeader* G, const Lighting& L, bool Set>
using RingPictures = GearIcons<R, G, ring_frame<L, Set>>;

// The family of one row by its part.
template <const Lighting& L>
constexpr ElementValueCallback gear_frame(GearPart p) {
    switch (p) {
        case GearPart::kHandle: return gear_handle_frame<L>;
        case GearPart::kHandleLight: return handle_light_frame;
        case GearPart::kRingIn: return ring_frame<L, false>;
        case GearPart::kRingOut: return ring_frame<L, true>;
        default: return gear_light_frame<L>;
    }
}
template <const auto& R, GaugeHeader* G, const Lighting& L>
using GearParts = GearIcons<R, G, gear_frame<L>(R[0].part), R[0].part == GearPart::kHandle ? 2 : 1>;

}  // namespace kv::kit
