// Turn knobs: a day and lit needle pair showing an integer cell as the knob's
// angle in degrees (NeedlePairs rows). Their step areas are StepButtons rows
// taking click and repeat (buttons.h): one step per click and per repeat while
// the button is held, up to the knob's stops.
#pragma once

#include "framework/controls/needles.h"

namespace kv::kit {

struct KnobRow {
    IntCell* cell;
    Tip tip;
    PairArt pair;
    Point pivot;
    template <const Lighting& L>
    static constexpr ElementValueCallback callback = cell_value<L>;
    constexpr PairArt art() const { return pair; }
    constexpr NeedleShape shape() const { return {pivot, nullptr, 0}; }
    constexpr CellValueData data(Look look) const { return {cell, look}; }
};

}  // namespace kv::kit
