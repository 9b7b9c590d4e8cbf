// Turn knobs: a day and lit needle pair showing an integer cell as the knob's
// angle in degrees (NeedlePairs rows of CellPairRow without dial points). Their
// step areas are StepButtons rows taking click and repeat (buttons.h): one step
// per click and per repeat while the button is held, up to the knob's stops.
#pragma once

#include "framework/controls/positions.h"

namespace kv::kit {

using KnobRow = CellPairRow;

}  // namespace kv::kit
