// Needle families: dial tables, single needles and day/lit pairs, meters on a
// dial, rotary selectors with their step areas, two-angle valve pointers.
#pragma once

#include <initializer_list>
#include <type_traits>

#include "framework/controls/areas/buttons.h"
#include "framework/controls/core/lighting.h"
#include "framework/controls/core/lists.h"
#include "framework/convert.h"

namespace kv::kit {

struct DialPoint {
    int32_t x, y;
    double value;
};
// Dial points in order of increasing clockwise angle, 2 to 15 of them.
struct Dial {
    DialPoint points[15] = {};
    uint32_t count = 0;
    constexpr Dial() = default;
    constexpr Dial(std::initializer_list<DialPoint> list) {
        if (list.size() < 2 || list.size() > 15) throw "a dial holds 2 to 15 points";
        for (const DialPoint& p : list) points[count++] = p;
    }
};
// A dial written as offsets from its needle's pivot.
constexpr Dial around(Point pivot, Dial offsets) {
    for (uint32_t k = 0; k < offsets.count; ++k) {
        offsets.points[k].x += pivot.x;
        offsets.points[k].y += pivot.y;
    }
    return offsets;
}

// A needle bitmap and the pivot inside it.
struct NeedleArt {
    uint32_t bitmap;
    Point pivot;
};
// The day and the lit bitmap of a pair.
struct PairArt {
    NeedleArt day, lit;
};

// A dial's points as the host reads them, the host's working word zero.
constexpr std::array<NonlinearityPoint, 15> points_of(const Dial& d) {
    std::array<NonlinearityPoint, 15> t{};
    for (uint32_t k = 0; k < d.count; ++k) t[k] = {d.points[k].x, d.points[k].y, d.points[k].value, 0.0};
    return t;
}

// The dial tables of a family's rows, as writable static data: the host keeps
// a working word in every point.
template <const auto& R>
struct DialTables {
    using Table = std::array<NonlinearityPoint, 15>;
    static constinit inline std::array<Table, std::size(R)> tables =
        per_row<Table>(R, [](const auto& r, size_t) { return points_of(r.dial); });
};

// What a row's needle is, apart from its art, look and callback.
struct NeedleShape {
    Point pivot;
    const Dial* dial;  // or null (the row's `dial` member decides)
    int32_t turn_limit;
};

// A row's needle callback made for that row alone: the data behind the
// record (R[I].data(K)) known when compiling, read as constants by the row
// type's body, Row::body<L>(e, data); the cells the data names are checked
// once (connected_or_cold).
template <const auto& R, size_t I, const Lighting& L, Look K>
struct RowNeedle {
    using Row = std::remove_cvref_t<decltype(R[0])>;
    static constexpr auto d = R[I].data(K);
    static constexpr bool kLoadedValue = requires { requires Row::kLoadedValue; };
    [[gnu::always_inline]] static double run(ElementHeader* e) { return Row::template body<L>(e, d); }
    static double KV_CALL callback(ElementHeader* e) {
        return [e]<size_t... C>(std::index_sequence<C...>) {
            return connected_or_cold<RowNeedle>(e, L.cell, d.cells()[C]...);
        }(std::make_index_sequence<d.cells().size()>{});
    }
};

// A row type names its callback for a lighting, Row::callback<L>, or its body
// (Row::body<L>), which gets a callback of each row's own.
template <const auto& R, GaugeHeader* G, const Lighting& L, Look K>
constexpr NeedleElement needle_of(size_t i, const NeedleArt& art, uint32_t flags, ElementHeader** children) {
    using Row = std::remove_cvref_t<decltype(R[0])>;
    ElementValueCallback callback = nullptr;
    if constexpr (requires { &Row::template body<L>; })
        callback = row_callback<std::size(R)>([](auto k) { return &RowNeedle<R, k, L, K>::callback; }, i);
    else
        callback = Row::template callback<L>;
    const NeedleShape s = R[i].shape();
    // A row with dial points has a table; one whose dial is empty has none (no
    // pointer tests: they are not constant expressions in every build).
    NonlinearityPoint* table = nullptr;
    uint32_t entries = 0;
    if constexpr (requires { R[0].dial; }) {
        entries = R[i].dial.count;
        if (entries > 0) table = DialTables<R>::tables[i].data();
    }
    return needle(art.bitmap, s.pivot.x, s.pivot.y, art.pivot.x, art.pivot.y, flags, callback, G, table, entries,
                  s.turn_limit, children);
}

// Single needles drawn self-lit at night.
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct Needles : Family<R> {
    using Data = decltype(R[0].data(kDayHalf));
    using Record = Bound<NeedleElement, Data>;
    static constinit inline std::array<Record, std::size(R)> records = per_row<Record>(R, [](const auto& r, size_t i) {
        return Record{needle_of<R, G, L, kSelfLitAtNight>(i, r.art, 0x83, nullptr), r.data(kSelfLitAtNight)};
    });
    static constexpr auto elements() { return headers(records); }
};

// Day and lit needle pairs: the lit needle is the day needle's only child.
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct NeedlePairs : Family<R> {
    static constexpr size_t N = std::size(R);
    using Data = decltype(R[0].data(kDayHalf));
    using Record = Bound<NeedleElement, Data>;
    static constinit inline std::array<Record, N> lit = per_row<Record>(R, [](const auto& r, size_t i) {
        return Record{needle_of<R, G, L, kLitHalf>(i, r.art().lit, 0x87, nullptr), r.data(kLitHalf)};
    });
    static constinit inline std::array<std::array<ElementHeader*, 2>, N> lit_lists =
        per_row<std::array<ElementHeader*, 2>>(R, [](const auto&, size_t i) {
            return std::array<ElementHeader*, 2>{&lit[i].record.header, nullptr};
        });
    static constinit inline std::array<Record, N> day = per_row<Record>(R, [](const auto& r, size_t i) {
        return Record{needle_of<R, G, L, kDayHalf>(i, r.art().day, 0x83, lit_lists[i].data()), r.data(kDayHalf)};
    });
    static constexpr auto elements() { return headers(day); }
};

// ------------------------------------------------------------------ meters

// A needle value from a double cell, scaled; a value that is not finite shows
// the scale's 0.
struct ScaledData {
    RealCell* cell;
    double scale;
    Look look;
    constexpr std::array<const CellBase*, 1> cells() const { return {cell}; }
};
template <const Lighting& L>
[[gnu::always_inline]] inline double scaled_body(ElementHeader* e, const ScaledData& d) {
    // The value first: its cell's pointer is then free before the look.
    const double v = finite_or_zero(d.cell->get() * d.scale);
    apply_look(e, d.look, is_night<L>());
    return v;
}
template <const Lighting& L>
double KV_CALL scaled_value(ElementHeader* e) {
    return scaled_body<L>(e, needle_data<ScaledData>(e));
}

// Meters: a double cell on a dial, turning at most 15 degrees per update (or
// by the row's own limit; 0: at once).
struct MeterRow {
    RealCell* cell;
    Tip tip;
    NeedleArt art;
    Point pivot;
    Dial dial;
    int32_t turn_limit = 15;
    template <const Lighting& L>
    static constexpr ElementValueCallback callback = scaled_value<L>;
    template <const Lighting& L>
    [[gnu::always_inline]] static double body(ElementHeader* e, const ScaledData& d) { return scaled_body<L>(e, d); }
    constexpr NeedleShape shape() const { return {pivot, &dial, turn_limit}; }
    constexpr ScaledData data(Look look) const { return {cell, 1.0, look}; }
};

// Scaled pairs: the cell times `scale` on the dial, no turn limit.
struct ScaledPairRow {
    RealCell* cell;
    Tip tip;
    PairArt pair;
    double scale;
    Point pivot;
    Dial dial;
    template <const Lighting& L>
    static constexpr ElementValueCallback callback = scaled_value<L>;
    template <const Lighting& L>
    [[gnu::always_inline]] static double body(ElementHeader* e, const ScaledData& d) { return scaled_body<L>(e, d); }
    constexpr PairArt art() const { return pair; }
    constexpr NeedleShape shape() const { return {pivot, &dial, 0}; }
    constexpr ScaledData data(Look look) const { return {cell, scale, look}; }
};

// A needle value that is an integer cell as it stands: a position on a dial,
// or the angle of a knob; 0 while the cell cannot be connected.
struct CellValueData {
    IntCell* cell;
    Look look;
    constexpr std::array<const CellBase*, 1> cells() const { return {cell}; }
};
template <const Lighting& L>
[[gnu::always_inline]] inline double cell_value_body(ElementHeader* e, const CellValueData& d) {
    apply_look(e, d.look, is_night<L>());
    return d.cell->get();
}
template <const Lighting& L>
double KV_CALL cell_value(ElementHeader* e) {
    return cell_value_body<L>(e, needle_data<CellValueData>(e));
}

// --------------------------------------------------------------- selectors

// A selector knob: the angle of the cell's position, -1 for any other value.
struct SelectorData {
    IntCell* cell;
    int32_t max;
    double angles[7];
    Look look;
    constexpr std::array<const CellBase*, 1> cells() const { return {cell}; }
};
template <const Lighting& L>
[[gnu::always_inline]] inline double selector_body(ElementHeader* e, const SelectorData& d) {
    apply_look(e, d.look, is_night<L>());
    const int32_t v = d.cell->get();
    return static_cast<uint32_t>(v) <= static_cast<uint32_t>(d.max) ? d.angles[v] : -1.0;
}
template <const Lighting& L>
double KV_CALL selector_angle(ElementHeader* e) {
    return selector_body<L>(e, needle_data<SelectorData>(e));
}

// Rotary selectors: a knob pair showing the position's angle and two click
// areas, the left one stepping down (and pulsing the decrease request), the
// right one up (pulsing the increase request).
struct SelectorRow {
    IntCell* cell;
    IntCell* decrease;
    IntCell* increase;
    Tip tip;
    int32_t max;
    double angles[7];
    PairArt knob;
    Point pivot;
    Box left, right;
    template <const Lighting& L>
    static constexpr ElementValueCallback callback = selector_angle<L>;
    static constexpr bool kLoadedValue = true;  // an angle from the row
    template <const Lighting& L>
    [[gnu::always_inline]] static double body(ElementHeader* e, const SelectorData& d) { return selector_body<L>(e, d); }
    constexpr PairArt art() const { return knob; }
    constexpr NeedleShape shape() const { return {pivot, nullptr, 0}; }
    constexpr SelectorData data(Look look) const {
        SelectorData d{cell, max, {}, look};
        for (int k = 0; k < 7; ++k) d.angles[k] = angles[k];
        return d;
    }
};
// A selector with one angle per position 0, 1, ...
constexpr SelectorRow selector(IntCell* cell, IntCell* decrease, IntCell* increase, Tip tip,
                               std::initializer_list<double> angles, PairArt knob, Point pivot, Box left, Box right) {
    if (angles.size() < 2 || angles.size() > 7) throw "a selector has 2 to 7 positions";
    SelectorRow r{cell, decrease, increase, tip, static_cast<int32_t>(angles.size()) - 1, {}, knob, pivot, left, right};
    int k = 0;
    for (double a : angles) r.angles[k++] = a;
    return r;
}
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct Selectors : NeedlePairs<R, G, L> {
    template <size_t I>
    static int32_t KV_CALL left(const MousePoint*, uint32_t) {
        step(R[I].cell, -1, 0, R[I].decrease);
        return 1;
    }
    template <size_t I>
    static int32_t KV_CALL right(const MousePoint*, uint32_t) {
        step(R[I].cell, +1, R[I].max, R[I].increase);
        return 1;
    }
    static constexpr auto areas() {
        return for_rows<std::size(R)>([](auto i) {
            return concat(area(R[i].left, kCursorDown, kClickOnly, left<i>),
                          area(R[i].right, kCursorUp, kClickOnly, right<i>));
        });
    }
};

// ------------------------------------------------------------------ valves

// A valve pointer: one angle while the cell is non-zero, another while it is 0.
struct ValveData {
    IntCell* cell;
    double on, off;
    Look look;
    constexpr std::array<const CellBase*, 1> cells() const { return {cell}; }
};
template <const Lighting& L>
[[gnu::always_inline]] inline double valve_body(ElementHeader* e, const ValveData& d) {
    apply_look(e, d.look, is_night<L>());
    return d.cell->get() != 0 ? d.on : d.off;
}
template <const Lighting& L>
double KV_CALL valve_angle(ElementHeader* e) {
    return valve_body<L>(e, needle_data<ValveData>(e));
}

// Valve pointers: a pair turning between two angles and a click anywhere on
// the valve that toggles the cell.
struct ValveRow {
    IntCell* cell;
    Tip tip;
    PairArt pair;
    double on, off;  // angles
    Point pivot;
    Box area;
    template <const Lighting& L>
    static constexpr ElementValueCallback callback = valve_angle<L>;
    static constexpr bool kLoadedValue = true;  // an angle from the row
    template <const Lighting& L>
    [[gnu::always_inline]] static double body(ElementHeader* e, const ValveData& d) { return valve_body<L>(e, d); }
    constexpr PairArt art() const { return pair; }
    constexpr NeedleShape shape() const { return {pivot, nullptr, 0}; }
    constexpr ValveData data(Look look) const { return {cell, on, off, look}; }
};
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct Valves : RowAreas<R, Valves<R, G, L>, NeedlePairs<R, G, L>> {
    static constexpr AreaSpec area_of(const ValveRow& r) { return {r.area, kCursorHand, kClickOnly}; }
    static void act(size_t i, uint32_t) { R[i].cell->toggle(); }
};

}  // namespace kv::kit
