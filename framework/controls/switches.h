// Guarded switches, the whole-gauge area that rests them, and spring-loaded
// cells.
#pragma once

#include "framework/controls/icons.h"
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
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct GuardedSwitches : RowAreas<R, GuardedSwitches<R, G, L>> {
    static constexpr size_t N = std::size(R);
    static constinit inline std::array<int32_t, N> latches =
        per_row<int32_t>(R, [](const GuardedRow& r, size_t) { return r.open ? 0 : 1; });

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
        if (flags & kEvMove) latches[i] = R[i].open;
        if ((flags & kEvClick) && latches[i] == R[i].open) flip_guarded(R[i].cell, R[i].cover);
    }
    static void rest() {
        for (size_t i = 0; i < N; ++i) latches[i] = R[i].open ? 0 : 1;
    }
};

// The whole-gauge area: every move rests each listed family (guards close,
// spring-loaded switches return); a click does nothing.
template <Box Whole, class... Rest>
struct WholeGaugeArea {
    static int32_t KV_CALL act(const MousePoint*, uint32_t flags) {
        if (flags & kEvMove) (Rest::rest(), ...);
        return 1;
    }
    static constexpr std::array<ElementHeader*, 0> elements() { return {}; }
    static constexpr std::array<MouseRect, 0> tooltips() { return {}; }
    static constexpr auto areas() { return area(Whole, kCursorArrow, kMoveClick, act); }
};

// Spring-loaded cells that a whole-gauge move returns to 0: a constexpr array
// of cells.
template <const auto& Cells>
struct RestCells {
    static void rest() {
        for (IntCell* c : Cells) c->set(0);
    }
};

}  // namespace kv::kit
