// Step knobs and the click areas of the main panels (knobs.h holds the
// knobs whose angle the module keeps).
//
// A step knob is a needle whose angle is a double cell (the knob's rotation
// in degrees, turning at most 6 degrees an update) with two areas side by
// side: the left one (cursor 2) sets the knob's decrease request to 1, the
// right one (cursor 1) its increase request, on the click and on every
// repeat while the button is held. A pulse button sets its request to 1 on
// each click. Neither ever writes 0: the systems model consumes requests.
#pragma once

#include "framework/controls/areas/buttons.h"
#include "framework/controls/moving/shaped_needles.h"

namespace kv::kit {

inline constexpr int32_t kKnobTurnLimit = 6;

// A step knob's picture: a day/lit pair, or (with ShapedNeedles<..., false>)
// a single needle self-lit at night.
constexpr ShapedRow step_knob(RealCell* angle, NeedleArt day, NeedleArt lit, Point at) {
    return {.cell = angle, .shape = kAsRead, .day = day, .lit = lit, .at = at, .turn_limit = kKnobTurnLimit};
}
constexpr ShapedRow step_knob(RealCell* angle, NeedleArt art, Point at) { return step_knob(angle, art, {}, at); }

// The step and pulse areas of a panel are PulseButtons rows (buttons.h).
constexpr PulseRow step_down(IntCell* request, Box area) { return {request, area, kCursorDown, kClickRepeat}; }
constexpr PulseRow step_up(IntCell* request, Box area) { return {request, area, kCursorUp, kClickRepeat}; }
constexpr PulseRow pulse(IntCell* request, Box area) { return {request, area, kCursorHand, kClickOnly}; }

// A press-and-hold button (the kit's HoldButtons): `value` while held, 0 on
// release, leave or a delivery without the click bit. `kClickBitValue` is the
// value of the buttons that write the event flags masked with the click bit.
inline constexpr int32_t kClickBitValue = static_cast<int32_t>(kEvClick);
constexpr HoldRow hold(IntCell* cell, Box area, int32_t value = 1) {
    return {cell, {}, area, value, kPressHold, kCursorHand};
}

// Click areas that cycle a mode cell: at `top` or above it goes back to 0,
// below it counts up by one. A cell that cannot be connected stays as it is.
struct CycleRow {
    IntCell* cell;
    Box area;
    int32_t top;
};
inline void cycle(IntCell* c, int32_t top) {
    if (c->get() >= top)
        c->set(0);
    else
        c->pre_increment();
}
template <const auto& R>
struct CycleAreas : RowAreas<R, CycleAreas<R>> {
    static constexpr AreaSpec area_of(const CycleRow& r) { return {r.area, kCursorHand, kClickOnly}; }
    static void act(size_t i, uint32_t) { cycle(R[i].cell, R[i].top); }
};

}  // namespace kv::kit
