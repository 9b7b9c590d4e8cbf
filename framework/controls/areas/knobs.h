// Turning knobs: a knob whose picture shows an angle the module keeps, under a
// tooltip parent that also holds the knob's two halves. Each delivery to a half
// (the click and every repeat while held) pulses that half's request cell and
// turns the angle one step that way, kept in 0 <= angle < 360. The pictures
// are needles reading `angle(i)` (a ShapedRow's `held`, shaped_needles.h).
#pragma once

#include "framework/controls/pictures/positions.h"
#include "framework/controls/tooltips/live_tips.h"

namespace kv::kit {

struct TurnKnobRow {
    IntCell* down;  // request of the left half
    IntCell* up;    // request of the right half
    LiveTipRow tip;
    Box left, right;  // relative to the tooltip parent
    double step;      // degrees per delivery
};

constexpr const LiveTipRow& live_of(const TurnKnobRow& r) { return r.tip; }

template <const auto& R>
struct TurnKnobs {
    static constexpr size_t N = std::size(R);
    // Each knob's angle, 0 at load; it lives as long as the module.
    static constinit inline std::array<double, N> angles{};
    static constexpr const double* angle(size_t i) { return &angles[i]; }

    static void turn(size_t i, IntCell* request, double by) {
        request->set(1);
        double a = angles[i] + by;
        if (a < 0.0) a += 360.0;
        if (a >= 360.0) a -= 360.0;
        angles[i] = a;
    }
    template <size_t I>
    static int32_t KV_CALL left(const MousePoint*, uint32_t) {
        turn(I, R[I].down, -R[I].step);
        return 1;
    }
    template <size_t I>
    static int32_t KV_CALL right(const MousePoint*, uint32_t) {
        turn(I, R[I].up, R[I].step);
        return 1;
    }
    // Parent, tooltip, both halves, end of parent.
    static constexpr auto areas() {
        return for_rows<N>([](auto i) {
            const TurnKnobRow& r = R[i];
            const Box& b = r.tip.tip.box;
            return std::array{mouse_parent(b.x, b.y, b.w, b.h), TipArgs<R>::tooltip(i),
                              area(r.left, kCursorDown, kClickRepeat, left<i>)[0],
                              area(r.right, kCursorUp, kClickRepeat, right<i>)[0], mouse_end_parent()};
        });
    }
    static constexpr std::array<ElementHeader*, 0> elements() { return {}; }
    static constexpr std::array<MouseRect, 0> tooltips() { return {}; }
};

// Turn knob pictures: a day and lit needle pair showing an integer cell as the
// knob's angle in degrees (NeedlePairs rows of CellPairRow without dial
// points). Their step areas are StepButtons rows taking click and repeat
// (buttons.h): one step per click and per repeat while held, up to the stops.
using KnobRow = CellPairRow;

}  // namespace kv::kit
