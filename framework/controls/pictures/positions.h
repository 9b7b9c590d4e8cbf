// Multi-position controls: pictures that show a cell's position, three-position
// switches that publish each step in a named variable, spring-loaded switches,
// click areas that set or toggle a cell, dial pointers on an integer cell, and
// the copy of named-variable positions back into cells.
#pragma once

#include "framework/controls/core/lighting.h"
#include "framework/controls/core/lists.h"
#include "framework/controls/moving/needles.h"
#include "framework/named_var.h"

namespace kv::kit {

// How a cell's position picks a frame. Positions low .. low + count - 1 each
// have a frame (any other value draws nothing); with count 0 the picture has
// two states, off (0) and on (any other value). The night adds an offset, by
// the level of `frames`; `look` says how the picture follows the panel
// lighting of its family (kNoLook: not at all).
struct PositionArt {
    uint32_t bitmap;
    uint32_t frames;
    int32_t low;
    uint32_t count;
    int32_t frame[3];  // per position, or off and on
    int32_t day, night;
    Lighting lit;
    Look look;
};
struct PositionData {
    IntCell* cell;
    const PositionArt* art;
};
template <const Lighting& L>
double KV_CALL position_frame(ElementHeader* e) {
    const PositionData& d = icon_data<PositionData>(e);
    const PositionArt& a = *d.art;
    apply_look(e, a.look, is_night<L>());
    const int32_t v = d.cell->get();
    const uint32_t k = a.count ? static_cast<uint32_t>(v) - static_cast<uint32_t>(a.low) : uint32_t{v != 0};
    if (k >= (a.count ? a.count : 2u)) return -1.0;
    return a.frame[k] + (night_by(a.lit.cell->get(), a.lit.test) ? a.night : a.day);
}
// The same for one row known when compiling: its cell and art are constants,
// and every frame it can show, by position and by day or night, is worked out
// when compiling. The look is written first, then the position and the
// frames' lighting are read.
template <const auto& R, size_t I, const Lighting& L>
struct PositionRowFrame {
    static constexpr const PositionArt& a = *R[I].art;
    static constexpr uint32_t kStates = a.count ? a.count : 2u;
    // Position k's frame by day and at night.
    static constexpr std::array<double, kStates> kDay = [] {
        std::array<double, kStates> t{};
        for (uint32_t k = 0; k < kStates; ++k) t[k] = a.frame[k] + a.day;
        return t;
    }();
    static constexpr std::array<double, kStates> kNight = [] {
        std::array<double, kStates> t{};
        for (uint32_t k = 0; k < kStates; ++k) t[k] = a.frame[k] + a.night;
        return t;
    }();
    static constexpr bool kLoadedValue = true;  // a frame from kDay or kNight
    [[gnu::always_inline]] static void look(ElementHeader* e) { apply_look(e, a.look, is_night<L>()); }
    [[gnu::always_inline]] static double value(ElementHeader*) {
        const int32_t v = R[I].cell->get();
        const uint32_t k = a.count ? static_cast<uint32_t>(v) - static_cast<uint32_t>(a.low) : uint32_t{v != 0};
        if (k >= kStates) [[unlikely]]
            return -1.0;
        if constexpr (a.day == a.night) return kDay[k];  // the lighting picks nothing
        else return night_branch(a.lit) ? kNight[k] : kDay[k];
    }
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        look(e);
        return value(e);
    }
    static double KV_CALL callback(ElementHeader* e) {
        return look_then_connected<PositionRowFrame>(e, L.cell, R[I].cell, a.lit.cell);
    }
};

struct PositionIconRow {
    IntCell* cell;
    Tip tip;
    Point at;
    const PositionArt* art;
    Box area{};  // PositionToggles: the click area
};
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct PositionIcons : IconRecords<R, PositionIcons<R, G, L>, PositionData> {
    static constexpr IconElement icon_of(const PositionIconRow& r) {
        if (r.art->count > 3) throw "a position picture has at most three positions";
        const size_t i = static_cast<size_t>(&r - R);
        return icon(r.art->bitmap, r.at.x, r.at.y, r.art->frames, 0x83,
                    row_callback<std::size(R)>([](auto k) { return &PositionRowFrame<R, k, L>::callback; }, i), G);
    }
    static constexpr PositionData data_of(const PositionIconRow& r) { return {r.cell, r.art}; }
};
// Position pictures of two-state switches with a click area that toggles the
// cell.
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct PositionToggles : RowAreas<R, PositionToggles<R, G, L>, PositionIcons<R, G, L>> {
    static constexpr AreaSpec area_of(const PositionIconRow& r) { return {r.area, kCursorHand, kClickOnly}; }
    static void act(size_t i, uint32_t) { R[i].cell->toggle(); }
};

// Three-position switches with a named variable: a click on one half moves the
// cell one position towards `limit` unless it is there (or beyond), and then
// writes `direction` (1 up, -1 down) to the switch's named variable. At the
// stop nothing is written.
struct NamedStepRow {
    IntCell* cell;
    NamedVar* step;
    Box area;
    int32_t cursor;
    int32_t direction;
    int32_t limit;
};
template <const auto& R>
struct NamedSteps : RowAreas<R, NamedSteps<R>> {
    static constexpr AreaSpec area_of(const NamedStepRow& r) { return {r.area, r.cursor, kClickOnly}; }
    static void act(size_t i, uint32_t) {
        const NamedStepRow& r = R[i];
        const int32_t v = r.cell->get();
        if (r.direction > 0 ? v >= r.limit : v <= r.limit) return;
        if (r.direction > 0)
            r.cell->post_increment();
        else
            r.cell->post_decrement();
        r.step->set(r.direction);
    }
};

// Positions read back: each cell takes the value of its named variable where
// they differ (an unresolvable name reads 0).
struct PositionCopyRow {
    IntCell* cell;
    NamedVar* position;
};
template <size_t N>
void copy_positions(const PositionCopyRow (&rows)[N]) {
    for (const PositionCopyRow& r : rows) {
        const int32_t p = r.position->get();
        if (r.cell->get() != p) r.cell->set(p);
    }
}

// Spring-loaded switches: each half holds the cell at its value while the
// button is pressed or dragged, and the release returns it to 0.
struct SpringRow {
    IntCell* cell;
    Box area;
    int32_t cursor;
    int32_t value;
};
template <const auto& R>
struct SpringSwitches : RowAreas<R, SpringSwitches<R>> {
    static constexpr AreaSpec area_of(const SpringRow& r) { return {r.area, r.cursor, kDragRelease}; }
    static void act(size_t i, uint32_t flags) { R[i].cell->set((flags & (kEvClick | kEvDrag)) ? R[i].value : 0); }
};

// Click areas that put a cell in a fixed position, or toggle it (1 from 0,
// else 0).
struct SetRow {
    IntCell* cell;
    Box area;
    int32_t cursor;
    bool toggle;
    int32_t value;
};
constexpr SetRow toggle_area(IntCell* cell, Box area) { return {cell, area, kCursorHand, true, 0}; }
constexpr SetRow set_area(IntCell* cell, Box area, int32_t value) { return {cell, area, kCursorHand, false, value}; }
template <const auto& R>
struct SetButtons : RowAreas<R, SetButtons<R>> {
    static constexpr AreaSpec area_of(const SetRow& r) { return {r.area, r.cursor, kClickOnly}; }
    static void act(size_t i, uint32_t) {
        if (R[i].toggle)
            R[i].cell->toggle();
        else
            R[i].cell->set(R[i].value);
    }
};

// A day and lit needle pair showing an integer cell (NeedlePairs rows): a
// position on a dial, or, without dial points, an angle (a turn knob).
struct CellPairRow {
    IntCell* cell;
    Tip tip;
    PairArt pair;
    Point pivot;
    Dial dial{};
    template <const Lighting& L>
    static constexpr ElementValueCallback callback = cell_value<L>;
    static constexpr bool kLoadedValue = true;  // the cell's integer, loaded as it stands
    template <const Lighting& L>
    [[gnu::always_inline]] static double body(ElementHeader* e, const CellValueData& d) { return cell_value_body<L>(e, d); }
    constexpr PairArt art() const { return pair; }
    constexpr NeedleShape shape() const { return {pivot, dial.count ? &dial : nullptr, 0}; }
    constexpr CellValueData data(Look look) const { return {cell, look}; }
};
using PositionDialRow = CellPairRow;

}  // namespace kv::kit
