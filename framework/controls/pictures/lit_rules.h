// How pictures follow the lighting, and the pictures built on it.
//
//   day/lit pair      the day half hidden at night, the lit half (self-lit in
//                     its image flags) hidden by day: looks kDayHalf and
//                     kLitHalf (lighting.h); one half is the other's only
//                     child, the lit half unless the row is `lit_first`
//   self-lit at night one picture, the self-lit bit set at night: look
//                     kSelfLitAtNight (lighting.h)
//   day/night face    two frames, day and night art, self-lit at night
//                     (LitFaces)
//   night face        a day static with a one-frame night icon (NightFaces)
//   level overlay     a whole-panel icon showing frame level - 1, nothing by
//                     day (level_overlay)
//
// and the warning light: one frame shown while its flag is set (a lit face
// is a light on the lighting cell at level 1).
//
// Night is the family's lighting (a template argument) unless a row carries
// its own rule (`light`, a LitRule: its cell, the levels at which the day
// half hides and those at which the lit half shows). An unconnected lighting
// cell reads 0: day.
//
// Every picture family here may carry the rest of its instrument: a row's
// `below` is the child list hung under its last element (the inner half of a
// pair), so an instrument is its first row with the others drawn over it.
#pragma once

#include "framework/controls/pictures/icons.h"
#include "framework/controls/core/cells.h"
#include "framework/controls/core/lighting.h"
#include "framework/controls/core/lists.h"

namespace kv::kit {

// Which element of a row a record is.
enum class Half { kDay, kLit, kSingle };

// Row i's callback for its half h where each row and half has its own:
// `make(k, half)` is row k's for that half (an std::integral_constant of the
// row's index and of the half), as for row_callback. Only the halves a family
// draws are made: day and lit of pairs, single of single pictures.
template <size_t N, bool Paired, class F>
constexpr ElementValueCallback half_callback(F make, size_t i, Half h) {
    const auto of = [&](auto half) { return row_callback<N>([&](auto k) { return make(k, half); }, i); };
    if constexpr (Paired)
        return h == Half::kDay ? of(std::integral_constant<Half, Half::kDay>{})
                               : of(std::integral_constant<Half, Half::kLit>{});
    else
        return of(std::integral_constant<Half, Half::kSingle>{});
}

// A row's look as a single picture (kNoLook for rows without one), its own
// lighting rule (none: the family's), and whether its lit half is the
// parent of its day half.
constexpr Look single_look(const auto& r) {
    if constexpr (requires { r.look; }) return r.look;
    else return kNoLook;
}
constexpr LitRule rule_of(const auto& r) {
    if constexpr (requires { r.light; }) return r.light;
    else return {};
}
constexpr bool lit_parent(const auto& r) {
    if constexpr (requires { r.lit_first; }) return r.lit_first;
    else return false;
}
// A pair row drawn lit half first, the day half its child.
template <class Row>
constexpr Row lit_first(Row row) {
    row.lit_first = true;
    return row;
}

// The look and the image flags of a record by its half; a single picture
// takes its row's.
constexpr Look look_of(Half h, Look single) {
    return h == Half::kDay ? kDayHalf : (h == Half::kLit ? kLitHalf : single);
}
constexpr uint32_t flags_of(Half h, uint32_t single, uint32_t day = 0x83, uint32_t lit = 0x87) {
    return h == Half::kDay ? day : (h == Half::kLit ? lit : single);
}

// What the record of a row's half applies: its look, by the row's own rule
// or else the family's lighting L (the day half hides at the rule's
// day_hides levels, the lit half and a single picture's look show at its
// lit_shows levels). Nothing for a look that moves no bit.
template <const Lighting& L>
constexpr Show show_of(const auto& r, Half h) {
    const LitRule own = rule_of(r);
    const LitRule rule = own.level != nullptr ? own : LitRule{L.cell, L.test, L.test};
    const Look look = look_of(h, single_look(r));
    if (look.bit == 0 || rule.level == nullptr) return {};
    return {rule.level, h == Half::kDay ? rule.day_hides : rule.lit_shows, look};
}

// look_then_connected for a body whose look is its show (Body::show, a
// constant): the value alone where there is nothing to show.
template <class Body, class... Cells>
[[gnu::always_inline]] inline double shown_then_connected(ElementHeader* e, const Cells*... cells) {
    constexpr const Show& S = Body::show;
    if constexpr (S.level != nullptr) {
        struct Shown : Body {
            [[gnu::always_inline]] static void look(ElementHeader* e) { apply_show<S>(e); }
        };
        return look_then_connected<Shown>(e, S.level, cells...);
    } else {
        return connected_or_cold<AfterLook<Body>>(e, cells...);
    }
}

// The records of a family whose rows are day/lit pairs or single pictures.
// Derived::make(row, i, half, children) makes one record with the data
// behind it (a Bound_). Of a pair, one half is the other's only child (the
// lit half, or the day half where the row is `lit_first`) and carries the
// row's `below`; a single picture carries it itself.
template <const auto& R, class Derived, class Bound_, class Base = Family<R>>
struct PairRecords : Base {
    static constexpr Half outer_half(const auto& r) { return lit_parent(r) ? Half::kLit : Half::kDay; }
    static constexpr Half inner_half(const auto& r) { return lit_parent(r) ? Half::kDay : Half::kLit; }
    static constinit inline std::array<Bound_, std::size(R)> inner = per_row<Bound_>(
        R, [](const auto& r, size_t i) { return Derived::make(r, i, inner_half(r), r.below); });
    static constinit inline std::array<std::array<ElementHeader*, 2>, std::size(R)> inner_lists =
        per_row<std::array<ElementHeader*, 2>>(R, [](const auto&, size_t i) {
            return std::array<ElementHeader*, 2>{&inner[i].record.header, nullptr};
        });
    static constinit inline std::array<Bound_, std::size(R)> first = per_row<Bound_>(
        R, [](const auto& r, size_t i) { return Derived::make(r, i, outer_half(r), inner_lists[i].data()); });
    static constexpr auto elements() { return headers(first); }
};
template <const auto& R, class Derived, class Bound_, class Base = Family<R>>
struct SingleRecords : Base {
    static constinit inline std::array<Bound_, std::size(R)> first = per_row<Bound_>(
        R, [](const auto& r, size_t i) { return Derived::make(r, i, Half::kSingle, r.below); });
    static constexpr auto elements() { return headers(first); }
};
template <bool Paired, const auto& R, class Derived, class Bound_>
using TwinRecords = std::conditional_t<Paired, PairRecords<R, Derived, Bound_>, SingleRecords<R, Derived, Bound_>>;

// A row with the rest of its instrument hung under it.
template <class Row>
constexpr Row carrying(Row row, ElementHeader** rest) {
    row.below = rest;
    return row;
}

// ------------------------------------------------------- the level overlay

// The overlay's frame: level - 1, the last frame above the top level,
// nothing at level 0 or below.
template <const Lighting& L, int32_t Frames>
double KV_CALL level_overlay_frame(ElementHeader*) {
    const int32_t level = L.cell->get();
    if (level <= 0) return -1.0;
    return level >= Frames ? Frames - 1 : level - 1;
}
template <const Lighting& L, int32_t Frames>
constexpr IconElement level_overlay(uint32_t bitmap, GaugeHeader* g, ElementHeader** children) {
    return icon(bitmap, 0, 0, Frames, 0x7, level_overlay_frame<L, Frames>, g, children);
}

// ---------------------------------------------------------- day/night faces

// Faces: two frames, day and night art, self-lit at night. A face with a
// `gate` draws nothing while the gate is clear or cannot be connected.
struct FaceData {
    FlagCell gate;
};
template <const Lighting& L>
double KV_CALL gated_face_frame(ElementHeader* e) {
    const double frame = day_night_frame<L>(e);
    return flag_set(icon_data<FaceData>(e).gate) ? frame : -1.0;
}
struct LitFaceRow {
    uint32_t bitmap;
    Point at;
    uint32_t flags = 0x83;
    ElementHeader** below = nullptr;
    FlagCell gate = {};
};
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct LitFaces : IconRecords<R, LitFaces<R, G, L>, FaceData> {
    static constexpr IconElement icon_of(const LitFaceRow& r) {
        return icon(r.bitmap, r.at.x, r.at.y, 2, r.flags, has_cell(r.gate) ? gated_face_frame<L> : day_night_frame<L>, G,
                    r.below);
    }
    static constexpr FaceData data_of(const LitFaceRow& r) { return {r.gate}; }
};

// ------------------------------------------------------ warning lights

// One frame shown while the flag is set; nothing while it is clear or
// cannot be connected. `look` is kNoLook for lights whose image flags are
// self-lit already, kSelfLitAtNight for flags that light up at night; pairs
// are day/lit pairs. A light without a cell never shows.
//
// A lit face, drawn at lighting level 1 only, is a light on the lighting
// cell: `lit_face`.
struct LightData {
    FlagCell cell;
    Show show;
};
struct LightRow {
    FlagCell cell;
    uint32_t bitmap;
    Point at;
    uint32_t flags = 0x7;
    Look look = kNoLook;
    ElementHeader** below = nullptr;
    uint32_t lit = 0;  // the lit twin of a pair
    uint32_t day_flags = 0x83, lit_flags = 0x87;  // the halves of a pair
    LitRule light = {};
    bool lit_first = false;
};
constexpr LightRow lit_face(IntCell* level, uint32_t bitmap, Point at = {0, 0}, uint32_t flags = 0x87) {
    return {.cell = flag_at_one(level), .bitmap = bitmap, .at = at, .flags = flags};
}
// The frame of one row known when compiling (R[I]) and one half of it: its
// flag and show are constants.
template <const auto& R, size_t I, const Lighting& L, Half H>
struct LightRowFrame {
    static constexpr const LightRow& r = R[I];
    static constexpr Show show = show_of<L>(r, H);
    static constexpr bool kLoadedValue = true;  // 0 or -1
    [[gnu::always_inline]] static double value(ElementHeader*) {
        if constexpr (!has_cell(r.cell)) return -1.0;
        else return flag_set(r.cell) ? 0.0 : -1.0;
    }
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        apply_show<show>(e);
        return value(e);
    }
    static double KV_CALL callback(ElementHeader* e) {
        return shown_then_connected<LightRowFrame>(e, r.cell.integer, r.cell.real);
    }
};
template <const auto& R, GaugeHeader* G, const Lighting& L, bool Paired = false>
struct WarningLights : TwinRecords<Paired, R, WarningLights<R, G, L, Paired>, Bound<IconElement, LightData>> {
    static constexpr ElementValueCallback frame_of(size_t i, Half h) {
        return half_callback<std::size(R), Paired>(
            [](auto k, auto half) { return &LightRowFrame<R, k, L, half>::callback; }, i, h);
    }
    static constexpr Bound<IconElement, LightData> make(const LightRow& r, size_t i, Half h, ElementHeader** children) {
        return {icon(h == Half::kLit ? r.lit : r.bitmap, r.at.x, r.at.y, 1,
                     flags_of(h, r.flags, r.day_flags, r.lit_flags), frame_of(i, h), G, children),
                {r.cell, show_of<L>(r, h)}};
    }
};

// --------------------------------------------------- position pictures

// Two-position switch pictures as day/lit pairs: frame 1 while the cell is
// non-zero, else 0 (also when it cannot be connected).
struct PairPositionData {
    IntCell* cell;
    Look look;
};
template <const Lighting& L>
double KV_CALL pair_position_frame(ElementHeader* e) {
    const PairPositionData& d = icon_data<PairPositionData>(e);
    apply_look(e, d.look, is_night<L>());
    return d.cell->get() != 0 ? 1.0 : 0.0;
}
struct PositionRow {
    IntCell* cell;
    uint32_t day, lit;
    Point at;
    uint32_t day_flags = 0x3, lit_flags = 0x7;
    ElementHeader** below = nullptr;
};
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct PositionPairs : PairRecords<R, PositionPairs<R, G, L>, Bound<IconElement, PairPositionData>> {
    static constexpr Bound<IconElement, PairPositionData> make(const PositionRow& r, size_t, Half h,
                                                           ElementHeader** children) {
        return {icon(h == Half::kLit ? r.lit : r.day, r.at.x, r.at.y, 2, flags_of(h, 0, r.day_flags, r.lit_flags),
                     pair_position_frame<L>, G, children),
                {r.cell, look_of(h, kNoLook)}};
    }
};

// ------------------------------------------------------ mode and level faces

// Icons whose frame comes from an integer cell and the lighting, self-lit at
// night: one row type, one frame rule a family.
struct CellFrameData {
    IntCell* cell;
    int32_t frames;
};
struct CellFrameRow {
    IntCell* cell;
    uint32_t bitmap;
    Point at;
    uint32_t frames;
    uint32_t flags = 0x83;
    ElementHeader** below = nullptr;
};
template <const auto& R, GaugeHeader* G, ElementValueCallback Frame>
struct CellFrameIcons : IconRecords<R, CellFrameIcons<R, G, Frame>, CellFrameData> {
    static constexpr IconElement icon_of(const CellFrameRow& r) {
        return icon(r.bitmap, r.at.x, r.at.y, r.frames, r.flags, Frame, G, r.below);
    }
    static constexpr CellFrameData data_of(const CellFrameRow& r) { return {r.cell, static_cast<int32_t>(r.frames)}; }
};

// A face with a day and a night frame per mode (the cell): frame 2 x mode +
// night. A mode outside 0 .. frames / 2 - 1 shows mode 0.
template <const Lighting& L>
double KV_CALL mode_face_frame(ElementHeader* e) {
    const CellFrameData& d = icon_data<CellFrameData>(e);
    const bool night = is_night<L>();
    apply_look(e, kSelfLitAtNight, night);
    const int32_t m = d.cell->get();
    return 2.0 * (static_cast<uint32_t>(m) < static_cast<uint32_t>(d.frames / 2) ? m : 0) + (night ? 1.0 : 0.0);
}
template <const auto& R, GaugeHeader* G, const Lighting& L>
using ModeFaces = CellFrameIcons<R, G, mode_face_frame<L>>;

// A picture with one frame per lighting level, shown while the cell is
// non-zero: frame = level, held to 0 .. frames - 1.
template <const Lighting& L>
double KV_CALL level_icon_frame(ElementHeader* e) {
    const CellFrameData& d = icon_data<CellFrameData>(e);
    const int32_t level = L.cell->get();
    apply_look(e, kSelfLitAtNight, night_by(level, L.test));
    if (d.cell->get() == 0) return -1.0;
    return level <= 0 ? 0.0 : (level >= d.frames ? d.frames - 1.0 : level);
}
template <const auto& R, GaugeHeader* G, const Lighting& L>
using LevelIcons = CellFrameIcons<R, G, level_icon_frame<L>>;

// ------------------------------------------------------- fixed pictures

// Pictures that never change: static images, and icons without a callback
// (the host draws their frame 0).
struct PictureRow {
    uint32_t bitmap;
    Point at;
    uint32_t flags;
    ElementHeader** below = nullptr;
};
template <const auto& R, GaugeHeader* G>
struct StaticPictures : Family<R> {
    static constexpr size_t N = std::size(R);
    static constinit inline std::array<StaticImageElement, N> records =
        per_row<StaticImageElement>(R, [](const PictureRow& r, size_t) {
            return static_image(r.bitmap, r.at.x, r.at.y, r.flags, G, r.below);
        });
    static constexpr auto elements() { return headers(records); }
};
template <const auto& R, GaugeHeader* G>
struct FixedIcons : Family<R> {
    static constexpr size_t N = std::size(R);
    static constinit inline std::array<IconElement, N> records = per_row<IconElement>(R, [](const PictureRow& r, size_t) {
        return icon(r.bitmap, r.at.x, r.at.y, 1, r.flags, nullptr, G, r.below);
    });
    static constexpr auto elements() { return headers(records); }
};

// ---------------------------------------------------------------- night faces

// A face: its day art as a static image and its night art as the static's
// only child, a one-frame icon drawn while the lighting is at night (also
// nothing while the lighting cell cannot be connected). `below` hangs under
// the night icon.
struct NightFaceRow {
    uint32_t day, night;
    Point at;
    uint32_t day_flags = 0x3, night_flags = 0x7;
    ElementHeader** below = nullptr;
};
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct NightFaces : Family<R> {
    static constexpr size_t N = std::size(R);
    static constinit inline std::array<IconElement, N> night =
        per_row<IconElement>(R, [](const NightFaceRow& r, size_t) {
            return icon(r.night, r.at.x, r.at.y, 1, r.night_flags, night_only_frame<L>, G, r.below);
        });
    static constinit inline std::array<std::array<ElementHeader*, 2>, N> night_lists =
        per_row<std::array<ElementHeader*, 2>>(R, [](const NightFaceRow&, size_t i) {
            return std::array<ElementHeader*, 2>{&night[i].header, nullptr};
        });
    static constinit inline std::array<StaticImageElement, N> records =
        per_row<StaticImageElement>(R, [](const NightFaceRow& r, size_t i) {
            return static_image(r.day, r.at.x, r.at.y, r.day_flags, G, night_lists[i].data());
        });
    static constexpr auto elements() { return headers(records); }
};

// ---------------------------------------------------------- lit marks

// A one-frame picture that always shows, self-lit at night.
template <const Lighting& L>
double KV_CALL lit_mark_frame(ElementHeader* e) {
    apply_look(e, kSelfLitAtNight, is_night<L>());
    return 0.0;
}
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct LitMarks : Family<R> {
    static constexpr size_t N = std::size(R);
    static constinit inline std::array<IconElement, N> records =
        per_row<IconElement>(R, [](const PictureRow& r, size_t) {
            return icon(r.bitmap, r.at.x, r.at.y, 1, r.flags, lit_mark_frame<L>, G, r.below);
        });
    static constexpr auto elements() { return headers(records); }
};

}  // namespace kv::kit
