// Guarded switches, the whole-gauge area that rests them, and spring-loaded
// cells.
#pragma once

#include "framework/controls/pictures/icons.h"
#include "framework/named_var.h"

namespace kv::kit {

// A guarded switch flips: the inverse goes to the cover's named variable, then
// the cell. A switch whose cell is not connected changes nothing, its cover
// included.
inline void flip_guarded(IntCell* c, NamedVar* cover) {
    const int32_t next = c->get() == 0 ? 1 : 0;
    if (!c->connected()) return;
    cover->set(next);
    c->set(next);
}

// Guarded switches: a switch picture under a guard picture, a guard latch, and
// one area that opens the guard when the pointer moves over it and flips the
// switch on a click while the guard is open. The whole-gauge area closes the
// guards (rest()). `open` is the latch value that means open; the latch starts
// closed.
struct GuardStyle {
    uint32_t bitmap_frames;
    int32_t open_day, open_night;  // frames while open or while the switch is on; -1 none
    NightTest closed_night;        // which lighting levels show the closed night frame
};
struct GuardedRow {
    IntCell* cell;
    NamedVar* cover;
    Tip tip;
    uint32_t guard_bitmap;
    GuardStyle guard;
    Point guard_at;
    SwitchArt art;
    Point switch_at;
    Box area;
    int32_t open;
};
struct GuardData {
    IntCell* cell;
    const int32_t* latch;
    int32_t open;
    GuardStyle style;
};
template <const Lighting& L>
double KV_CALL guard_frame(ElementHeader* e) {
    const GuardData& d = icon_data<GuardData>(e);
    const int32_t level = L.cell->get();
    const bool night = night_by(level, L.test);
    apply_look(e, kSelfLitAtNight, night);
    if (*d.latch == d.open || d.cell->get() != 0) return night ? d.style.open_night : d.style.open_day;
    return night_by(level, d.style.closed_night) ? 1.0 : 0.0;
}
// One guard latch per row: a move over the row's area opens it, the
// whole-gauge area closes them all (rest()). A row's `open` is the latch value
// that means open; every latch starts closed.
template <const auto& R>
struct GuardLatches {
    static constexpr size_t N = std::size(R);
    static constinit inline std::array<int32_t, N> latches =
        per_row<int32_t>(R, [](const auto& r, size_t) { return r.open ? 0 : 1; });
    // Whether this event is a click that finds the guard open (a move opens it).
    static bool click_while_open(size_t i, uint32_t flags) {
        if (flags & kEvMove) latches[i] = R[i].open;
        return (flags & kEvClick) && latches[i] == R[i].open;
    }
    static void rest() {
        for (size_t i = 0; i < N; ++i) latches[i] = R[i].open ? 0 : 1;
    }
};

template <const auto& R, GaugeHeader* G, const Lighting& L>
struct GuardedSwitches : RowAreas<R, GuardedSwitches<R, G, L>>, GuardLatches<R> {
    using GuardLatches<R>::N;
    using GuardLatches<R>::latches;
    using Family<R>::tooltips;

    using SwitchRecord = Bound<IconElement, SwitchData>;
    using GuardRecord = Bound<IconElement, GuardData>;
    static constinit inline std::array<SwitchRecord, N> switches = per_row<SwitchRecord>(R, [](const GuardedRow& r, size_t) {
        return SwitchRecord{switch_icon<L>(r.art, r.switch_at, G), switch_data(r.cell, r.art)};
    });
    static constinit inline std::array<GuardRecord, N> guards = per_row<GuardRecord>(R, [](const GuardedRow& r, size_t i) {
        return GuardRecord{icon(r.guard_bitmap, r.guard_at.x, r.guard_at.y, r.guard.bitmap_frames, 0x83, guard_frame<L>, G),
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

    static constexpr AreaSpec area_of(const GuardedRow& r) { return {r.area, kCursorHand, kMoveClick}; }
    static void act(size_t i, uint32_t flags) {
        if (GuardLatches<R>::click_while_open(i, flags)) flip_guarded(R[i].cell, R[i].cover);
    }
};

// Guarded switches drawn as one picture of guard and switch together: frames
// closed, open, on (switch on, guard open), then the same at night. A click
// while the guard is open toggles the cell.
struct GuardedPictureRow {
    IntCell* cell;
    Tip tip;
    uint32_t bitmap;
    Point at;
    Box area;
    int32_t open;        // the latch value that means open
    Lighting frames;     // whose level picks the night frames (+3)
};
struct GuardedPictureData {
    IntCell* cell;
    const int32_t* latch;
    int32_t open;
    Lighting frames;
};
// Row I's frame callback: its cells, latch and lighting are constants.
template <const auto& R, size_t I, const Lighting& L>
struct GuardedRowPicture {
    static constexpr const GuardedPictureRow& r = R[I];
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        apply_look(e, kSelfLitAtNight, is_night<L>());
        const int32_t state = r.cell->get() != 0 ? 2 : (GuardLatches<R>::latches[I] == r.open ? 1 : 0);
        return state + (night_by(r.frames.cell->get(), r.frames.test) ? 3 : 0);
    }
    static double KV_CALL callback(ElementHeader* e) {
        return connected_or_cold<GuardedRowPicture>(e, L.cell, r.cell, r.frames.cell);
    }
};
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct GuardedPictures : RowAreas<R, GuardedPictures<R, G, L>>, GuardLatches<R> {
    using GuardLatches<R>::latches;
    using Family<R>::tooltips;
    using Record = Bound<IconElement, GuardedPictureData>;
    static constinit inline std::array<Record, std::size(R)> records = per_row<Record>(R, [](const GuardedPictureRow& r, size_t i) {
        const ElementValueCallback frame =
            row_callback<std::size(R)>([](auto k) { return &GuardedRowPicture<R, k, L>::callback; }, i);
        return Record{icon(r.bitmap, r.at.x, r.at.y, 6, 0x83, frame, G), {r.cell, &latches[i], r.open, r.frames}};
    });
    static constexpr auto elements() { return headers(records); }
    static constexpr AreaSpec area_of(const GuardedPictureRow& r) { return {r.area, kCursorHand, kMoveClick}; }
    static void act(size_t i, uint32_t flags) {
        if (GuardLatches<R>::click_while_open(i, flags)) R[i].cell->toggle();
    }
};

// The whole-gauge area: every move rests each listed family (guards close,
// spring-loaded switches return); a click does nothing. Most panels' area
// takes moves and clicks; `MoveOnlyArea` takes moves alone.
template <Box Whole, uint32_t Events, class... Rest>
struct WholeGaugeAreaOf {
    static int32_t KV_CALL act(const MousePoint*, uint32_t flags) {
        if (flags & kEvMove) (Rest::rest(), ...);
        return 1;
    }
    static constexpr std::array<ElementHeader*, 0> elements() { return {}; }
    static constexpr std::array<MouseRect, 0> tooltips() { return {}; }
    static constexpr auto areas() { return area(Whole, kCursorArrow, Events, act); }
};
template <Box Whole, class... Rest>
using WholeGaugeArea = WholeGaugeAreaOf<Whole, kMoveClick, Rest...>;
template <Box Whole, class... Rest>
using MoveOnlyArea = WholeGaugeAreaOf<Whole, kEvMove, Rest...>;

// Spring-loaded cells that a whole-gauge move returns to 0: a constexpr array
// of cells.
template <const auto& Cells>
struct RestCells {
    static void rest() {
        for (IntCell* c : Cells) c->set(0);
    }
};

}  // namespace kv::kit
