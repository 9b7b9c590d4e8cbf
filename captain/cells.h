// The shared cells of korvan_left's gauge `Main`, in connect order.
#pragma once

#include <string_view>

#include "framework/controls/core/cells.h"

namespace kvleft {

using kv::kit::CellGroup;
using kv::kit::named;

// A call such as knob(2) supplies f002MainVar, b002Sw1MainVar and b002Sw2MainVar, the turn value
// and the two step buttons. Control 10 has a picture that does not turn, so its two buttons are
// named by hand below.
constexpr auto knob = kv::kit::main_knob;
// Both ends of the range are included: flags(30, 32) gives b030MainVar, b031MainVar and
// b032MainVar, while flags(28, 28) gives one cell.
constexpr auto flags = kv::kit::main_flags;
// One call gives two cells: toggle(34) stands for b034MainVar, which the switch picture reads, and
// b034SwMainVar, which a click pulses.
constexpr auto toggle = kv::kit::main_toggle;

// The lookups below search this table, so a cell the panel uses has to be listed here, by name or
// through a helper. The runs entry builds i037MainVar, b037Sw1MainVar and b037Sw2MainVar.
inline constexpr CellGroup kCellGroups[] = {
    named("iNightVar"), named("bChartVar"), named("fCompassHdgVar"), named("iTrimModeVar"),
    knob(2), named("bApLampOffSwVar"), named("f071MainVar"), knob(5), knob(6),
    named("b010Sw1MainVar"), named("b010Sw2MainVar"),
    knob(14), named("b014SwMainVar"), knob(16), named("b017SwMainVar"), knob(20),
    flags(24, 25), flags(28, 28), flags(30, 32), toggle(34), toggle(35), toggle(36),
    kv::kit::runs(37, 37, "Main", {'i', ""}, {'b', "Sw1"}, {'b', "Sw2"}), flags(38, 39),
    named("b029_1MainVar"), named("b029_2MainVar"), named("b029_3MainVar"), named("b029_4MainVar"),
    named("f015Main1Var"), named("f015Main2Var"), named("f015Main3Var"), named("f015Main4Var"),
    named("f013MainVar"), named("f013Main1Var"), named("b013MainVar"), named("f021MainVar"), named("f018MainVar"),
    named("f019Main1Var"), named("f019Main2Var"), named("b027MainVar"), named("b027MainSwVar"),
    named("f011Main1Var"), named("f011Main2Var"), named("f011Main3Var"), named("f011Main4Var"),
    named("f012Main1Var"), named("f012Main2Var"), named("f012Main3Var"), named("f012Main4Var"), named("b012MainVar"),
    named("f007MainVar"), named("f008MainVar"),
    named("f004Main1Var"), named("f004Main2Var"), named("f004Main3Var"), named("f004Main4Var"), named("f004Main5Var"),
    named("f004Main6Var"), named("b004Main1Var"), named("b004Main2Var"),
    named("bAgdOffVar"), named("bAgdOffPitchVar"), named("bAgdOffBankVar"), named("f003MainVar"),
    named("f001Main1Var"), named("f001Main2Var"), named("f001Main3Var"), named("f001Main4Var"), named("f001Main5Var"),
    named("f009Main1Var"), named("f009Main2Var"),
    named("fElevatorTrimVar"), named("fRudderTrimVar"), named("fAileronTrimVar"),
};

using Cells = kv::kit::CellTable<kCellGroups>;

// The integer cell (`b`, `i`) of that name.
constexpr kv::IntCell* cell(std::string_view name) { return Cells::cell(name); }
// The double cell (`f` and the double flags) of that name.
constexpr kv::RealCell* real(std::string_view name) { return Cells::real(name); }

}  // namespace kvleft
