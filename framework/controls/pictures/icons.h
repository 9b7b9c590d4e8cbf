// Icon families: lamps, lit overlays, cell icons, switch pictures with their
// toggles, button faces and pull handles.
#pragma once

#include "framework/controls/core/lighting.h"
#include "framework/controls/core/lists.h"

namespace kv::kit {

struct CellRef {
    IntCell* cell;
    constexpr std::array<const CellBase*, 1> cells() const { return {cell}; }
};

// A whole-panel lit overlay: one self-lit frame, drawn at night.
template <const Lighting& L>
double KV_CALL night_only_frame(ElementHeader*) {
    return is_night<L>() ? 0.0 : -1.0;
}
template <uint32_t Bitmap, GaugeHeader* G, const Lighting& L, uint32_t Flags = 0x7>
struct NightOverlay {
    static constinit inline IconElement record = icon(Bitmap, 0, 0, 1, Flags, night_only_frame<L>, G);
    static constexpr std::array<ElementHeader*, 1> elements() { return {&record.header}; }
    static constexpr std::array<MouseRect, 0> tooltips() { return {}; }
    static constexpr std::array<MouseRect, 0> areas() { return {}; }
};

// A picture with a day frame (0) and a night frame (1), drawn self-lit at
// night.
template <const Lighting& L>
[[gnu::always_inline]] inline double day_night_body(ElementHeader* e) {
    // One test for both the look and the frame.
    if (is_night<L>()) {
        apply_look(e, kSelfLitAtNight, true);
        return 1.0;
    }
    apply_look(e, kSelfLitAtNight, false);
    return 0.0;
}
template <const Lighting& L>
struct DayNight {
    static constexpr bool kLoadedValue = true;
    [[gnu::always_inline]] static double run(ElementHeader* e) { return day_night_body<L>(e); }
};
template <const Lighting& L>
double KV_CALL day_night_frame(ElementHeader* e) {
    return connected_or_cold<DayNight<L>>(e, L.cell);
}
template <const Lighting& L>
constexpr IconElement day_night_icon(uint32_t bitmap, Point at, GaugeHeader* g) {
    return icon(bitmap, at.x, at.y, 2, 0x83, day_night_frame<L>, g);
}

// Icons that show one cell through a frame callback: lamps, button faces.
struct CellIconRow {
    IntCell* cell;
    Tip tip;
    uint32_t bitmap;
    Point at;
};
template <const auto& R, GaugeHeader* G, uint32_t Frames, uint32_t Flags, ElementValueCallback Frame>
struct CellIcons : IconRecords<R, CellIcons<R, G, Frames, Flags, Frame>, CellRef> {
    static constexpr IconElement icon_of(const CellIconRow& r) {
        return icon(r.bitmap, r.at.x, r.at.y, Frames, Flags, Frame, G);
    }
    static constexpr CellRef data_of(const CellIconRow& r) { return {r.cell}; }
};

// Lamps: one self-lit frame while the cell is non-zero. Each row has a
// callback of its own, its cell read as a constant.
using LampRow = CellIconRow;
template <const auto& R, size_t I>
struct RowLamp {
    static constexpr IntCell* cell = R[I].cell;
    static constexpr bool kLoadedValue = true;  // 0 or -1
    [[gnu::always_inline]] static double run(ElementHeader*) { return cell->get() != 0 ? 0.0 : -1.0; }
    static double KV_CALL callback(ElementHeader* e) { return connected_or_cold<RowLamp>(e, cell); }
};
template <const auto& R, GaugeHeader* G>
struct Lamps : IconRecords<R, Lamps<R, G>, CellRef> {
    static constexpr IconElement icon_of(const CellIconRow& r) {
        const size_t i = static_cast<size_t>(&r - R);
        return icon(r.bitmap, r.at.x, r.at.y, 1, 0x87,
                    row_callback<std::size(R)>([](auto k) { return &RowLamp<R, k>::callback; }, i), G);
    }
    static constexpr CellRef data_of(const CellIconRow& r) { return {r.cell}; }
};

// State lights: an icon of N frames showing its integer cell's value; a value
// outside 0 .. N - 1 shows frame 0, as an unconnected cell does.
template <uint32_t Frames>
double KV_CALL state_frame(ElementHeader* e) {
    const int32_t v = icon_data<CellRef>(e).cell->get();
    return static_cast<uint32_t>(v) < Frames ? static_cast<double>(v) : 0.0;
}
template <const auto& R, GaugeHeader* G, uint32_t Frames>
using StateLights = CellIcons<R, G, Frames, 0x87, state_frame<Frames>>;

// ------------------------------------------------------------ switch pictures

// A switch bitmap: its positions by day, then the same at night. Two
// positions: off, on (any non-zero value). Three: -1, 1, centre; a value
// outside -1..1 draws nothing.
struct SwitchArt {
    uint32_t bitmap;
    uint32_t frames;     // twice the positions drawn
    int32_t positions;   // 2 or 3
};
struct SwitchData {
    IntCell* cell;
    int32_t night_offset;  // frames / 2
};
template <int Positions, const Lighting& L>
[[gnu::always_inline]] inline double switch_body(ElementHeader* e, const SwitchData& d) {
    const int32_t v = d.cell->get();
    const bool night = is_night<L>();
    apply_look(e, kSelfLitAtNight, night);
    const int32_t shift = d.night_offset & (0 - static_cast<int32_t>(night));
    if constexpr (Positions == 3) {
        static constexpr int32_t kFrame[3] = {0, 2, 1};  // static: a local array is copied to the stack each call
        const uint32_t k = static_cast<uint32_t>(v) + 1u;
        if (k > 2u) return -1.0;  // no such position: nothing drawn
        return kFrame[k] + shift;
    } else {
        return (v != 0) + shift;
    }
}
template <int Positions, const Lighting& L>
double KV_CALL switch_frame(ElementHeader* e) {
    return switch_body<Positions, L>(e, icon_data<SwitchData>(e));
}
// The same for row I of a family alone: its data (Derived::data_of) known
// when compiling.
template <class Derived, const auto& R, size_t I, int Positions, const Lighting& L>
struct RowSwitch {
    static constexpr SwitchData d = Derived::data_of(R[I]);
    [[gnu::always_inline]] static double run(ElementHeader* e) { return switch_body<Positions, L>(e, d); }
    static double KV_CALL callback(ElementHeader* e) { return connected_or_cold<RowSwitch>(e, d.cell, L.cell); }
};
template <const Lighting& L>
constexpr IconElement switch_icon(SwitchArt art, Point at, GaugeHeader* g) {
    return icon(art.bitmap, at.x, at.y, art.frames, 0x83,
                art.positions == 3 ? switch_frame<3, L> : switch_frame<2, L>, g);
}
// A switch picture with the callback of its row alone.
template <class Derived, const auto& R, const Lighting& L>
constexpr IconElement row_switch_icon(const auto& r, SwitchArt art, GaugeHeader* g) {
    const size_t i = static_cast<size_t>(&r - R);
    return icon(art.bitmap, r.at.x, r.at.y, art.frames, 0x83,
                art.positions == 3
                    ? row_callback<std::size(R)>([](auto k) { return &RowSwitch<Derived, R, k, 3, L>::callback; }, i)
                    : row_callback<std::size(R)>([](auto k) { return &RowSwitch<Derived, R, k, 2, L>::callback; }, i),
                g);
}
constexpr SwitchData switch_data(IntCell* cell, SwitchArt art) {
    return {cell, static_cast<int32_t>(art.frames / 2)};
}

// Two-position switches: the switch picture and a click that toggles the cell.
struct ToggleRow {
    IntCell* cell;
    Tip tip;
    Point at;
    Box area;
};
template <const auto& R, GaugeHeader* G, const Lighting& L, const SwitchArt& Art>
struct Toggles : RowAreas<R, Toggles<R, G, L, Art>, IconRecords<R, Toggles<R, G, L, Art>, SwitchData>> {
    static constexpr IconElement icon_of(const ToggleRow& r) { return row_switch_icon<Toggles, R, L>(r, Art, G); }
    static constexpr SwitchData data_of(const ToggleRow& r) { return switch_data(r.cell, Art); }
    static constexpr AreaSpec area_of(const ToggleRow& r) { return {r.area, kCursorHand, kClickOnly}; }
    static void act(size_t i, uint32_t) { R[i].cell->toggle(); }
};

// Switch pictures without an area of their own (their areas are other rows).
struct SwitchIconRow {
    IntCell* cell;
    Tip tip;
    Point at;
    SwitchArt art;
};
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct SwitchIcons : IconRecords<R, SwitchIcons<R, G, L>, SwitchData> {
    static constexpr IconElement icon_of(const SwitchIconRow& r) { return row_switch_icon<SwitchIcons, R, L>(r, r.art, G); }
    static constexpr SwitchData data_of(const SwitchIconRow& r) { return switch_data(r.cell, r.art); }
};

// ----------------------------------------------------- buttons and handles

// Button faces: two frames, day and night (by `Frame`'s test), drawn
// self-lit at night (by L); not drawn while the button is held in (cell
// non-zero).
template <const Lighting& L, NightTest Frame>
double KV_CALL face_frame(ElementHeader* e) {
    const CellRef& d = icon_data<CellRef>(e);
    const int32_t level = L.cell->get();
    apply_look(e, kSelfLitAtNight, night_by(level, L.test));
    if (d.cell->get() != 0) return -1.0;
    return night_by(level, Frame) ? 1.0 : 0.0;
}
using FaceRow = CellIconRow;
template <const auto& R, GaugeHeader* G, const Lighting& L, NightTest Frame>
using ButtonFaces = CellIcons<R, G, 2, 0x83, face_frame<L, Frame>>;

// Pull handles (fire emergency handles): pulled out or in, warning light on or
// off, six frames: in, in at night, in and lit, out, out at night, out and
// lit. A click requests the pull.
struct HandleData {
    IntCell* out;
    IntCell* light;
};
template <const Lighting& L>
double KV_CALL handle_frame(ElementHeader* e) {
    const HandleData& d = icon_data<HandleData>(e);
    const int32_t out = d.out->get() != 0 ? 1 : 0;
    if (d.light->get() != 0) {
        set_flag(e, kSelfLit, true);
        return out ? 5.0 : 2.0;
    }
    const bool night = is_night<L>();
    apply_look(e, kSelfLitAtNight, night);
    return 3.0 * out + (night ? 1.0 : 0.0);
}
struct HandleRow {
    IntCell* pull;
    IntCell* out;
    IntCell* light;
    Tip tip;
    uint32_t bitmap;
    Point at;
    Box area;
};
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct PullHandles : RowAreas<R, PullHandles<R, G, L>, IconRecords<R, PullHandles<R, G, L>, HandleData>> {
    static constexpr IconElement icon_of(const HandleRow& r) {
        return icon(r.bitmap, r.at.x, r.at.y, 6, 0x83, handle_frame<L>, G);
    }
    static constexpr HandleData data_of(const HandleRow& r) { return {r.out, r.light}; }
    static constexpr AreaSpec area_of(const HandleRow& r) { return {r.area, kCursorHand, kClickOnly}; }
    static void act(size_t i, uint32_t) { R[i].pull->set(1); }
};

}  // namespace kv::kit
