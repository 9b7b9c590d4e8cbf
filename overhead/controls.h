// The control families of the overhead gauges.
//
// A family is a class template over a static table of rows, one row per control,
// and the gauge the controls belong to. From its rows it lays out, at compile
// time, the element records (a kv::Bound record: the host's record followed by
// the cells and constants its one shared update callback reads), its tooltip
// parents and its action areas, each area with a mouse callback generated for
// its row. A gauge then lists its families: their elements in drawing order,
// their tooltips, and their areas in the order the host should see them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "framework/bound.h"
#include "framework/module_entry.h"
#include "framework/named_var.h"
#include "overhead/cells.h"

namespace kvpanel {

using kv::ElementHeader;
using kv::GaugeHeader;
using kv::MouseRect;

struct Point {
    int32_t x, y;
};
struct Box {
    int32_t x, y, w, h;
};
// A tooltip parent; a row without text has none of its own.
struct Tip {
    const char* text = nullptr;
    Box box{};
};

// ------------------------------------------------------------------ lighting

inline constexpr kv::IntCell* kNight = cell("iNightVar");

// Most pictures count the lighting level as night when it is above 0; a few
// choose their night frame whenever it is not 0.
enum class NightTest : uint8_t { kAboveZero, kNonZero };
inline bool is_night(NightTest test) {
    const int32_t level = kNight->get();
    return test == NightTest::kNonZero ? level != 0 : level > 0;
}

// How a picture follows the lighting: drawn self-lit at night, or the day or
// the lit half of a day/lit pair.
enum class Look : uint8_t { kSelfLitAtNight, kDay, kLit };

// Applies the look to the element's own flags; returns whether it is night.
inline bool apply_look(ElementHeader* e, Look look) {
    const bool night = is_night(NightTest::kAboveZero);
    switch (look) {
        case Look::kSelfLitAtNight: kv::set_flag(e, kv::kSelfLit, night); break;
        case Look::kDay: kv::set_flag(e, kv::kHidden, night); break;
        case Look::kLit: kv::set_flag(e, kv::kHidden, !night); break;
    }
    return night;
}

// ------------------------------------------------------------ list building

template <class T, size_t... N>
constexpr std::array<T, (N + ... + 0)> concat(const std::array<T, N>&... parts) {
    std::array<T, (N + ... + 0)> out{};
    size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + at), at += N), ...);
    return out;
}

// One value per row, made by `make(row, index)`.
template <class T, class Row, size_t N, class F>
constexpr std::array<T, N> per_row(const Row (&rows)[N], F make) {
    std::array<T, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = make(rows[i], i);
    return out;
}

// `make(std::integral_constant<size_t, I>)` for each row I, joined; for areas,
// whose callbacks are instantiated per row.
template <size_t N, class F>
constexpr auto for_rows(F make) {
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return concat(make(std::integral_constant<size_t, I>{})...);
    }(std::make_index_sequence<N>{});
}

template <class Record, size_t N>
constexpr std::array<ElementHeader*, N> headers(std::array<Record, N>& records) {
    std::array<ElementHeader*, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = &records[i].record.header;
    return out;
}

constexpr std::array<MouseRect, 1> area(Box b, int32_t cursor, uint32_t events, kv::MouseCallback callback) {
    return {kv::mouse_child(b.x, b.y, b.w, b.h, cursor, events, callback)};
}

// The tooltip parents of the rows that have one.
template <const auto& R>
constexpr auto tooltips_of() {
    constexpr size_t n = [] {
        size_t k = 0;
        for (const auto& r : R) k += r.tip.text != nullptr;
        return k;
    }();
    std::array<MouseRect, 3 * n> out{};
    size_t at = 0;
    for (const auto& r : R) {
        if (!r.tip.text) continue;
        const kv::TooltipBox t = kv::tooltip_box(r.tip.text, r.tip.box.x, r.tip.box.y, r.tip.box.w, r.tip.box.h);
        out[at++] = t.parent;
        out[at++] = t.tooltip;
        out[at++] = t.end;
    }
    return out;
}

// What a family offers when it has no elements or no areas of its own.
template <const auto& R>
struct Family {
    static constexpr size_t N = std::size(R);
    static constexpr auto tooltips() { return tooltips_of<R>(); }
    static constexpr std::array<ElementHeader*, 0> elements() { return {}; }
    static constexpr std::array<MouseRect, 0> areas() { return {}; }
};

// A family drawn as one icon a row: Derived::icon_of(row) is the record the host
// sees, Derived::data_of(row) what its callback reads behind it.
template <const auto& R, class Derived, class Data, class Base = Family<R>>
struct IconRecords : Base {
    using Record = kv::Bound<kv::IconElement, Data>;
    static constinit inline std::array<Record, std::size(R)> records = per_row<Record>(
        R, [](const auto& r, size_t) { return Record{Derived::icon_of(r), Derived::data_of(r)}; });
    static constexpr auto elements() { return headers(records); }
};

// One action area a row: Derived::area_of(row) gives its box, cursor and
// events, Derived::act(i, flags) what the pointer does there. Each row gets a
// mouse callback of its own, since the host tells a callback nothing but the
// point and the event.
struct AreaSpec {
    Box box;
    int32_t cursor;
    uint32_t events;
};
template <const auto& R, class Derived, class Base = Family<R>>
struct RowAreas : Base {
    template <size_t I>
    static int32_t KV_CALL handle(const kv::MousePoint*, uint32_t flags) {
        Derived::act(I, flags);
        return 1;
    }
    static constexpr auto areas() {
        return for_rows<std::size(R)>([](auto i) {
            const AreaSpec a = Derived::area_of(R[i]);
            return area(a.box, a.cursor, a.events, handle<i>);
        });
    }
};

// A gauge's root child list: the families' elements in drawing order, then null.
template <class... F>
constexpr auto element_list() {
    return concat(F::elements()..., std::array<ElementHeader*, 1>{nullptr});
}
template <class... F>
constexpr auto tooltips() {
    return concat(std::array<MouseRect, 0>{}, F::tooltips()...);
}
template <class... F>
constexpr auto areas() {
    return concat(std::array<MouseRect, 0>{}, F::areas()...);
}
// The whole list: the outer parent (the whole gauge) around tooltip parents,
// then action areas.
template <size_t T, size_t A>
constexpr auto mouse_list(const std::array<MouseRect, T>& tips, const std::array<MouseRect, A>& acts) {
    return concat(std::array{kv::mouse_parent(0, 0, 0, 0)}, tips, acts,
                  std::array{kv::mouse_end_parent(), kv::mouse_end()});
}

// --------------------------------------------------------------- callbacks

template <class Data>
Data& icon_data(ElementHeader* e) {
    return kv::bound_data<kv::IconElement, Data>(e);
}
template <class Data>
Data& needle_data(ElementHeader* e) {
    return kv::bound_data<kv::NeedleElement, Data>(e);
}

struct CellRef {
    kv::IntCell* cell;
};

// One-frame lamp: lit while its cell is non-zero.
inline double KV_CALL lamp_frame(ElementHeader* e) {
    return icon_data<CellRef>(e).cell->get() != 0 ? 0.0 : -1.0;
}

struct OverlayData {
    NightTest test;
};
inline double KV_CALL overlay_frame(ElementHeader* e) {
    return is_night(icon_data<OverlayData>(e).test) ? 0.0 : -1.0;
}

// Switch pictures. The six-frame switch bitmap holds off, on and centre by day
// and the same three at night; the bus-tie switch's four frames off and on.
enum class SwitchLook : uint8_t { kTwoWay, kThreeWay, kBusTie };
struct SwitchData {
    kv::IntCell* cell;
    SwitchLook look;
};
inline double KV_CALL switch_frame(ElementHeader* e) {
    const SwitchData& d = icon_data<SwitchData>(e);
    const int32_t v = d.cell->get();
    const bool night = apply_look(e, Look::kSelfLitAtNight);
    int32_t frame = v != 0 ? 1 : 0;
    if (d.look == SwitchLook::kThreeWay) {
        if (v < -1 || v > 1) return -1.0;  // no such position: nothing drawn
        frame = v == -1 ? 0 : v == 1 ? 1 : 2;
    }
    return frame + (night ? (d.look == SwitchLook::kBusTie ? 2 : 3) : 0);
}
constexpr uint32_t switch_bitmap(SwitchLook look) { return look == SwitchLook::kBusTie ? 1117 : 1111; }
constexpr uint32_t switch_frames(SwitchLook look) { return look == SwitchLook::kBusTie ? 4 : 6; }

// A needle value from a double cell, scaled; a value that is not a number (or
// not finite) shows the scale's 0.
struct ScaledData {
    kv::RealCell* cell;
    double scale;
    Look look;
};
inline double KV_CALL scaled_value(ElementHeader* e) {
    const ScaledData& d = needle_data<ScaledData>(e);
    apply_look(e, d.look);
    const double v = d.cell->get() * d.scale;
    return std::isfinite(v) ? v : 0.0;
}

// A selector knob: the angle of the cell's position, -1 for any other value.
struct SelectorData {
    kv::IntCell* cell;
    int32_t max;
    double angles[7];
    Look look;
};
inline double KV_CALL selector_angle(ElementHeader* e) {
    const SelectorData& d = needle_data<SelectorData>(e);
    apply_look(e, d.look);
    const int32_t v = d.cell->get();
    return (v >= 0 && v <= d.max) ? d.angles[v] : -1.0;
}

// A valve pointer: one angle while the cell is non-zero, another while it is 0.
struct ValveData {
    kv::IntCell* cell;
    double on, off;
    Look look;
};
inline double KV_CALL valve_angle(ElementHeader* e) {
    const ValveData& d = needle_data<ValveData>(e);
    apply_look(e, d.look);
    return d.cell->get() != 0 ? d.on : d.off;
}

// ------------------------------------------------------------- mouse actions

// A two-way step: moves the cell one position towards `limit` unless it is
// there or beyond, then pulses the request cell (also at the end stop).
inline void step(kv::IntCell* c, int32_t direction, int32_t limit, kv::IntCell* pulse) {
    const int32_t v = c->get();
    if (direction < 0 && v > limit) c->pre_decrement();
    if (direction > 0 && v < limit) c->pre_increment();
    if (pulse) pulse->set(1);
}

// A guarded switch flips: the inverse goes to the named variable, then the cell.
// A switch whose cell is not connected changes nothing, its cover included.
inline void flip_guarded(kv::IntCell* c, kv::NamedVar* cover) {
    const int32_t next = c->get() == 0 ? 1 : 0;
    if (!c->connected()) return;
    cover->set(next);
    c->set(next);
}

// ================================================================== families

// The whole-panel lit overlay: drawn at night.
template <uint32_t Bitmap, NightTest Test, GaugeHeader* G>
struct NightOverlay {
    using Record = kv::Bound<kv::IconElement, OverlayData>;
    static constinit inline Record record = {kv::icon(Bitmap, 0, 0, 1, 0x7, overlay_frame, G), {Test}};
    static constexpr std::array<ElementHeader*, 1> elements() { return {&record.record.header}; }
    static constexpr std::array<MouseRect, 0> tooltips() { return {}; }
    static constexpr std::array<MouseRect, 0> areas() { return {}; }
};

// Tooltip parents that stand for a group of controls.
struct TipRow {
    Tip tip;
};
template <const auto& R>
struct Tooltips : Family<R> {};

// Icons that show one cell through a frame callback: lamps, button faces.
struct CellIconRow {
    kv::IntCell* cell;
    Tip tip;
    uint32_t bitmap;
    Point at;
};
template <const auto& R, GaugeHeader* G, uint32_t Frames, uint32_t Flags, kv::ElementValueCallback Frame>
struct CellIcons : IconRecords<R, CellIcons<R, G, Frames, Flags, Frame>, CellRef> {
    static constexpr kv::IconElement icon_of(const CellIconRow& r) {
        return kv::icon(r.bitmap, r.at.x, r.at.y, Frames, Flags, Frame, G);
    }
    static constexpr CellRef data_of(const CellIconRow& r) { return {r.cell}; }
};

// Lamps: one self-lit frame while the cell is non-zero.
using LampRow = CellIconRow;
template <const auto& R, GaugeHeader* G>
using Lamps = CellIcons<R, G, 1, 0x87, lamp_frame>;

// Two-position switches: the switch picture and a click that toggles the cell.
struct ToggleRow {
    kv::IntCell* cell;
    Tip tip;
    Point at;
    Box area;
};
template <const auto& R, GaugeHeader* G>
struct Toggles : RowAreas<R, Toggles<R, G>, IconRecords<R, Toggles<R, G>, SwitchData>> {
    static constexpr kv::IconElement icon_of(const ToggleRow& r) {
        return kv::icon(1111, r.at.x, r.at.y, 6, 0x83, switch_frame, G);
    }
    static constexpr SwitchData data_of(const ToggleRow& r) { return {r.cell, SwitchLook::kTwoWay}; }
    static constexpr AreaSpec area_of(const ToggleRow& r) { return {r.area, kv::kCursorHand, kv::kClickOnly}; }
    static void act(size_t i, uint32_t) { R[i].cell->toggle(); }
};

// Switch pictures without an area of their own (their areas are separate rows).
struct SwitchIconRow {
    kv::IntCell* cell;
    Tip tip;
    Point at;
    SwitchLook look;
};
template <const auto& R, GaugeHeader* G>
struct SwitchIcons : IconRecords<R, SwitchIcons<R, G>, SwitchData> {
    static constexpr kv::IconElement icon_of(const SwitchIconRow& r) {
        return kv::icon(switch_bitmap(r.look), r.at.x, r.at.y, switch_frames(r.look), 0x83, switch_frame, G);
    }
    static constexpr SwitchData data_of(const SwitchIconRow& r) { return {r.cell, r.look}; }
};

// Guarded switches: a switch picture under a guard picture, a guard latch, and
// one area that opens the guard when the pointer moves over it and flips the
// switch on a click while the guard is open. The whole-gauge area closes the
// guards (close()). `open` is the latch value that means open; the latch starts
// closed.
struct GuardStyle {
    uint32_t bitmap_frames;
    int32_t open_day, open_night;  // frames while open or while the switch is on; -1 none
    NightTest closed_night;        // which lighting levels show the closed night frame
};
struct GuardedRow {
    kv::IntCell* cell;
    kv::NamedVar* cover;
    Tip tip;
    uint32_t guard_bitmap;
    GuardStyle guard;
    Point guard_at;
    SwitchLook look;
    Point switch_at;
    Box area;
    int32_t open;
};
struct GuardData {
    kv::IntCell* cell;
    const int32_t* latch;
    int32_t open;
    GuardStyle style;
};
inline double KV_CALL guard_frame(ElementHeader* e) {
    const GuardData& d = icon_data<GuardData>(e);
    const bool night = apply_look(e, Look::kSelfLitAtNight);
    if (*d.latch == d.open || d.cell->get() != 0) return night ? d.style.open_night : d.style.open_day;
    return is_night(d.style.closed_night) ? 1.0 : 0.0;
}
template <const auto& R, GaugeHeader* G>
struct GuardedSwitches : RowAreas<R, GuardedSwitches<R, G>> {
    static constexpr size_t N = std::size(R);
    static constinit inline std::array<int32_t, N> latches =
        per_row<int32_t>(R, [](const GuardedRow& r, size_t) { return r.open ? 0 : 1; });

    using SwitchRecord = kv::Bound<kv::IconElement, SwitchData>;
    using GuardRecord = kv::Bound<kv::IconElement, GuardData>;
    static constinit inline std::array<SwitchRecord, N> switches = per_row<SwitchRecord>(R, [](const GuardedRow& r, size_t) {
        return SwitchRecord{kv::icon(switch_bitmap(r.look), r.switch_at.x, r.switch_at.y, switch_frames(r.look), 0x83,
                                     switch_frame, G),
                            {r.cell, r.look}};
    });
    static constinit inline std::array<GuardRecord, N> guards = per_row<GuardRecord>(R, [](const GuardedRow& r, size_t i) {
        return GuardRecord{kv::icon(r.guard_bitmap, r.guard_at.x, r.guard_at.y, r.guard.bitmap_frames, 0x83, guard_frame, G),
                           {r.cell, &latches[i], r.open, r.guard}};
    });
    // Each guard lies over its switch.
    static constexpr auto elements() {
        std::array<ElementHeader*, 2 * N> out{};
        for (size_t i = 0; i < N; ++i) {
            out[2 * i] = &switches[i].record.header;
            out[2 * i + 1] = &guards[i].record.header;
        }
        return out;
    }

    static constexpr AreaSpec area_of(const GuardedRow& r) { return {r.area, kv::kCursorHand, kv::kMoveClick}; }
    static void act(size_t i, uint32_t flags) {
        if (flags & kv::kEvMove) latches[i] = R[i].open;
        if ((flags & kv::kEvClick) && latches[i] == R[i].open) flip_guarded(R[i].cell, R[i].cover);
    }
    static void rest() {
        for (size_t i = 0; i < N; ++i) latches[i] = R[i].open ? 0 : 1;
    }
};

// The whole-gauge area: every move rests each listed family (guards close,
// spring-loaded switches return); a click does nothing.
template <class... Rest>
struct WholeGaugeArea {
    static int32_t KV_CALL act(const kv::MousePoint*, uint32_t flags) {
        if (flags & kv::kEvMove) (Rest::rest(), ...);
        return 1;
    }
    static constexpr std::array<ElementHeader*, 0> elements() { return {}; }
    static constexpr std::array<MouseRect, 0> tooltips() { return {}; }
    static constexpr auto areas() { return area({0, 0, 1600, 1200}, kv::kCursorArrow, kv::kMoveClick, act); }
};

// Spring-loaded cells that a whole-gauge move returns to 0.
template <kv::IntCell*... C>
struct RestCells {
    static void rest() { (C->set(0), ...); }
};

// Press-and-hold areas: `value` while the button is held, 0 on any delivery
// without the click bit (release, leave, a bare repeat).
struct HoldRow {
    kv::IntCell* cell;
    Tip tip;
    Box area;
    int32_t value;
    uint32_t events;
    int32_t cursor;
};
template <const auto& R>
struct HoldButtons : RowAreas<R, HoldButtons<R>> {
    static constexpr AreaSpec area_of(const HoldRow& r) { return {r.area, r.cursor, r.events}; }
    static void act(size_t i, uint32_t flags) { R[i].cell->set((flags & kv::kEvClick) ? R[i].value : 0); }
};

// Click areas that set a request cell to 1; the systems model clears it.
struct PushRow {
    kv::IntCell* cell;
    Tip tip;
    Box area;
};
template <const auto& R>
struct PushButtons : RowAreas<R, PushButtons<R>> {
    static constexpr AreaSpec area_of(const PushRow& r) { return {r.area, kv::kCursorHand, kv::kClickOnly}; }
    static void act(size_t i, uint32_t) { R[i].cell->set(1); }
};

// Click areas that step a multi-position cell one way (see step()).
struct StepRow {
    kv::IntCell* cell;
    Tip tip;
    Box area;
    int32_t cursor;
    int32_t direction;
    int32_t limit;
    kv::IntCell* pulse;  // or null
};
template <const auto& R>
struct StepButtons : RowAreas<R, StepButtons<R>> {
    static constexpr AreaSpec area_of(const StepRow& r) { return {r.area, r.cursor, kv::kClickOnly}; }
    static void act(size_t i, uint32_t) { step(R[i].cell, R[i].direction, R[i].limit, R[i].pulse); }
};

// ------------------------------------------------------------------ needles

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
// A needle bitmap and the pivot inside it.
struct NeedleArt {
    uint32_t bitmap;
    Point pivot;
};
struct PairArt {
    NeedleArt day, lit;
};

// The dial tables of a family's rows, as writable static data: the host keeps
// a working word in every point.
template <const auto& R>
struct DialTables {
    using Table = std::array<kv::NonlinearityPoint, 15>;
    static constinit inline std::array<Table, std::size(R)> tables = per_row<Table>(R, [](const auto& r, size_t) {
        Table t{};
        for (uint32_t k = 0; k < r.dial.count; ++k) t[k] = {r.dial.points[k].x, r.dial.points[k].y, r.dial.points[k].value, 0.0};
        return t;
    });
};

// What a row's needle is, apart from its art and look.
struct NeedleShape {
    Point pivot;
    const Dial* dial;  // or null
    int32_t turn_limit;
    kv::ElementValueCallback value;
};

template <const auto& R, GaugeHeader* G>
constexpr kv::NeedleElement needle_of(size_t i, const NeedleArt& art, uint32_t flags, ElementHeader** children) {
    const NeedleShape s = R[i].shape();
    kv::NonlinearityPoint* table = nullptr;
    if constexpr (requires { R[0].dial; }) table = DialTables<R>::tables[i].data();
    return kv::needle(art.bitmap, s.pivot.x, s.pivot.y, art.pivot.x, art.pivot.y, flags, s.value, G, table,
                      s.dial ? s.dial->count : 0, s.turn_limit, children);
}

// Single needles drawn self-lit at night.
template <const auto& R, GaugeHeader* G>
struct Needles : Family<R> {
    using Data = decltype(R[0].data(Look::kDay));
    using Record = kv::Bound<kv::NeedleElement, Data>;
    static constinit inline std::array<Record, std::size(R)> records = per_row<Record>(R, [](const auto& r, size_t i) {
        return Record{needle_of<R, G>(i, r.art, 0x83, nullptr), r.data(Look::kSelfLitAtNight)};
    });
    static constexpr auto elements() { return headers(records); }
};

// Day and lit needle pairs: the lit needle is the day needle's only child.
template <const auto& R, GaugeHeader* G>
struct NeedlePairs : Family<R> {
    static constexpr size_t N = std::size(R);
    using Data = decltype(R[0].data(Look::kDay));
    using Record = kv::Bound<kv::NeedleElement, Data>;
    static constinit inline std::array<Record, N> lit = per_row<Record>(R, [](const auto& r, size_t i) {
        return Record{needle_of<R, G>(i, r.art().lit, 0x87, nullptr), r.data(Look::kLit)};
    });
    static constinit inline std::array<std::array<ElementHeader*, 2>, N> lit_lists =
        per_row<std::array<ElementHeader*, 2>>(R, [](const auto&, size_t i) {
            return std::array<ElementHeader*, 2>{&lit[i].record.header, nullptr};
        });
    static constinit inline std::array<Record, N> day = per_row<Record>(R, [](const auto& r, size_t i) {
        return Record{needle_of<R, G>(i, r.art().day, 0x83, lit_lists[i].data()), r.data(Look::kDay)};
    });
    static constexpr auto elements() { return headers(day); }
};

// Meters: a double cell on a dial, turning at most 15 degrees per update.
struct MeterRow {
    kv::RealCell* cell;
    Tip tip;
    NeedleArt art;
    Point pivot;
    Dial dial;
    constexpr NeedleShape shape() const { return {pivot, &dial, 15, scaled_value}; }
    constexpr ScaledData data(Look look) const { return {cell, 1.0, look}; }
};

// Fuel quantity pairs: the cell times 100 on the dial, no turn limit.
inline constexpr PairArt kQuantityArt = {{1177, {4, 4}}, {1178, {4, 4}}};
struct QuantityRow {
    kv::RealCell* cell;
    Tip tip;
    Point pivot;
    Dial dial;
    constexpr PairArt art() const { return kQuantityArt; }
    constexpr NeedleShape shape() const { return {pivot, &dial, 0, scaled_value}; }
    constexpr ScaledData data(Look look) const { return {cell, 100.0, look}; }
};
template <const auto& R, GaugeHeader* G>
using Quantities = NeedlePairs<R, G>;

// Rotary selectors: a knob pair showing the position's angle and two click
// areas, the left one stepping down (and pulsing "Sw1"), the right one up
// (pulsing "Sw2").
struct SelectorRow {
    kv::IntCell* cell;
    kv::IntCell* decrease;
    kv::IntCell* increase;
    Tip tip;
    int32_t max;
    double angles[7];
    PairArt knob;
    Point pivot;
    Box left, right;
    constexpr PairArt art() const { return knob; }
    constexpr NeedleShape shape() const { return {pivot, nullptr, 0, selector_angle}; }
    constexpr SelectorData data(Look look) const {
        SelectorData d{cell, max, {}, look};
        for (int k = 0; k < 7; ++k) d.angles[k] = angles[k];
        return d;
    }
};
// A selector of cell `name` with one angle per position 0, 1, ...
constexpr SelectorRow selector(std::string_view name, Tip tip, std::initializer_list<double> angles, PairArt knob,
                               Point pivot, Box left, Box right) {
    if (angles.size() < 2 || angles.size() > 7) throw "a selector has 2 to 7 positions";
    SelectorRow r{cell(name), sibling(name, 'b', "Sw1"), sibling(name, 'b', "Sw2"), tip,
                  static_cast<int32_t>(angles.size()) - 1, {}, knob, pivot, left, right};
    int k = 0;
    for (double a : angles) r.angles[k++] = a;
    return r;
}
template <const auto& R, GaugeHeader* G>
struct Selectors : NeedlePairs<R, G> {
    template <size_t I>
    static int32_t KV_CALL left(const kv::MousePoint*, uint32_t) {
        step(R[I].cell, -1, 0, R[I].decrease);
        return 1;
    }
    template <size_t I>
    static int32_t KV_CALL right(const kv::MousePoint*, uint32_t) {
        step(R[I].cell, +1, R[I].max, R[I].increase);
        return 1;
    }
    static constexpr auto areas() {
        return for_rows<std::size(R)>([](auto i) {
            return concat(area(R[i].left, kv::kCursorDown, kv::kClickOnly, left<i>),
                          area(R[i].right, kv::kCursorUp, kv::kClickOnly, right<i>));
        });
    }
};

// Crossfeed and bypass valve pointers: a pair turning between two angles and a
// click that toggles the cell.
inline constexpr PairArt kValveArt = {{1094, {25, 25}}, {1095, {25, 25}}};
enum class Valve : uint8_t { kCrossfeed, kBypass };
struct ValveRow {
    kv::IntCell* cell;
    Tip tip;
    Valve kind;
    Point pivot;
    Point area_at;
    constexpr PairArt art() const { return kValveArt; }
    constexpr NeedleShape shape() const { return {pivot, nullptr, 0, valve_angle}; }
    constexpr ValveData data(Look look) const {
        return kind == Valve::kCrossfeed ? ValveData{cell, 0.0, -90.0, look} : ValveData{cell, -90.0, 0.0, look};
    }
};
template <const auto& R, GaugeHeader* G>
struct Valves : RowAreas<R, Valves<R, G>, NeedlePairs<R, G>> {
    static constexpr AreaSpec area_of(const ValveRow& r) {
        return {{r.area_at.x, r.area_at.y, 66, 66}, kv::kCursorHand, kv::kClickOnly};
    }
    static void act(size_t i, uint32_t) { R[i].cell->toggle(); }
};

// ----------------------------------------------------- buttons and handles

// Starter button faces: not drawn while the button is held in (cell non-zero).
inline double KV_CALL face_frame(ElementHeader* e) {
    const CellRef& d = icon_data<CellRef>(e);
    apply_look(e, Look::kSelfLitAtNight);
    if (d.cell->get() != 0) return -1.0;
    return is_night(NightTest::kNonZero) ? 1.0 : 0.0;
}
using FaceRow = CellIconRow;
template <const auto& R, GaugeHeader* G>
using ButtonFaces = CellIcons<R, G, 2, 0x83, face_frame>;

// Fire emergency handles: pulled out ("Hor") or in, warning light ("Lit") on or
// off; a click requests the pull ("Sw").
struct HandleData {
    kv::IntCell* out;
    kv::IntCell* light;
};
inline double KV_CALL handle_frame(ElementHeader* e) {
    const HandleData& d = icon_data<HandleData>(e);
    const int32_t out = d.out->get() != 0 ? 1 : 0;
    if (d.light->get() != 0) {
        kv::set_flag(e, kv::kSelfLit, true);
        return out ? 5.0 : 2.0;
    }
    const bool night = apply_look(e, Look::kSelfLitAtNight);
    return 3.0 * out + (night ? 1.0 : 0.0);
}
struct HandleRow {
    kv::IntCell* pull;
    kv::IntCell* out;
    kv::IntCell* light;
    Tip tip;
    uint32_t bitmap;
    Point at;
    Box area;
};
// The handle of pull cell `name` ("b228SwOhDnVar") with its "HorSw" and "LitSw" cells.
constexpr HandleRow handle(std::string_view name, Tip tip, uint32_t bitmap, Point at, Point area_at) {
    return {cell(name), sibling(name, 'b', "HorSw"), sibling(name, 'b', "LitSw"), tip, bitmap, at,
            {area_at.x, area_at.y, 182, 58}};
}
template <const auto& R, GaugeHeader* G>
struct FireHandles : RowAreas<R, FireHandles<R, G>, IconRecords<R, FireHandles<R, G>, HandleData>> {
    static constexpr kv::IconElement icon_of(const HandleRow& r) {
        return kv::icon(r.bitmap, r.at.x, r.at.y, 6, 0x83, handle_frame, G);
    }
    static constexpr HandleData data_of(const HandleRow& r) { return {r.out, r.light}; }
    static constexpr AreaSpec area_of(const HandleRow& r) { return {r.area, kv::kCursorHand, kv::kClickOnly}; }
    static void act(size_t i, uint32_t) { R[i].pull->set(1); }
};

}  // namespace kvpanel
