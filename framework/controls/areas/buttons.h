// Click areas without pictures of their own: press-and-hold buttons, push
// (request) buttons and two-way steps.
#pragma once

#include "framework/controls/core/lists.h"
#include "framework/shared_cell.h"

namespace kv::kit {

// A two-way step: moves the cell one position towards `limit` unless it is
// there or beyond, then pulses the request cell (also at the end stop).
inline void step(IntCell* c, int32_t direction, int32_t limit, IntCell* pulse) {
    const int32_t v = c->get();
    if (direction < 0 && v > limit) c->pre_decrement();
    if (direction > 0 && v < limit) c->pre_increment();
    if (pulse) pulse->set(1);
}

// Press-and-hold areas: `value` while the button is held, 0 on any delivery
// without the click bit (release, leave, a bare repeat).
struct HoldRow {
    IntCell* cell;
    Tip tip;
    Box area;
    int32_t value;
    uint32_t events;
    int32_t cursor;
};
template <const auto& R>
struct HoldButtons : RowAreas<R, HoldButtons<R>> {
    static constexpr AreaSpec area_of(const HoldRow& r) { return {r.area, r.cursor, r.events}; }
    static void act(size_t i, uint32_t flags) { R[i].cell->set((flags & kEvClick) ? R[i].value : 0); }
};

// Click areas that set a request cell to 1; the systems model clears it.
struct PushRow {
    IntCell* cell;
    Tip tip;
    Box area;
};
template <const auto& R>
struct PushButtons : RowAreas<R, PushButtons<R>> {
    static constexpr AreaSpec area_of(const PushRow& r) { return {r.area, kCursorHand, kClickOnly}; }
    static void act(size_t i, uint32_t) { R[i].cell->set(1); }
};

// Two-way pulse areas (one half of a knob or rocker): set the request cell
// to 1 on the click and on every repeat while held (or, with `events` =
// kClickOnly, on each click only).
struct PulseRow {
    IntCell* cell;
    Box area;
    int32_t cursor;
    uint32_t events = kClickRepeat;
};
template <const auto& R>
struct PulseButtons : RowAreas<R, PulseButtons<R>> {
    static constexpr AreaSpec area_of(const PulseRow& r) { return {r.area, r.cursor, r.events}; }
    static void act(size_t i, uint32_t) { R[i].cell->set(1); }
};

// Click areas that step a multi-position cell one way (see step()).
struct StepRow {
    IntCell* cell;
    Tip tip;
    Box area;
    int32_t cursor;
    int32_t direction;
    int32_t limit;
    IntCell* pulse;  // or null
    uint32_t events = kClickOnly;  // kClickRepeat: a turn knob, one step per click and per repeat while held
};
template <const auto& R>
struct StepButtons : RowAreas<R, StepButtons<R>> {
    static constexpr AreaSpec area_of(const StepRow& r) { return {r.area, r.cursor, r.events}; }
    static void act(size_t i, uint32_t) { step(R[i].cell, R[i].direction, R[i].limit, R[i].pulse); }
};

}  // namespace kv::kit
