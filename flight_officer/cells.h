// The shared cells of korvan_right's gauge `Main`, in connect order.
#pragma once

#include <string_view>

#include "framework/controls/core/cells.h"

namespace kvright {

using kv::kit::CellGroup;
using kv::kit::main_flags;
using kv::kit::main_knob;
using kv::kit::main_toggle;
using kv::kit::named;

// Builds at compile time the table of shared cells through which the panel gets its readings and
// passes on its clicks. `named` adds one cell, while a numbered helper stands for a set:
// main_knob(2) covers f002MainVar, b002Sw1MainVar and b002Sw2MainVar. CellTable takes the whole
// array as a template argument; cell() and real() then look a name up in it and return a pointer,
// which the panel's constexpr rows store as a constant. A name therefore needs an entry here
// before a row can use it, and the lookup has to match its kind, since some `b` names are double
// flags reached through real().
inline constexpr CellGroup kCellGroups[] = {
    named("iNightVar"), main_knob(2), main_knob(5), main_knob(6),
    named("f013MainVar"), named("f013Main1Var"), named("b013MainVar"),
    named("f014MainVar"), kv::kit::runs(14, 14, "Main", {'b', "Sw"}, {'b', "Sw1"}, {'b', "Sw2"}),
    named("f015Main1Var"), named("f015Main2Var"), named("f015Main3Var"), named("f015Main4Var"),
    main_knob(16), named("b017SwMainVar"), main_knob(20), named("f021MainVar"), main_toggle(36),
    kv::kit::runs(37, 37, "Main", {'i', ""}, {'b', "Sw1"}, {'b', "Sw2"}),
    named("i059MainVar"), named("b059SwMainVar"), named("b059LtMainVar"), named("b063SwMainVar"),
    named("b064SwMainVar"), named("f070MainVar"), named("f071MainVar"), main_toggle(72), main_flags(73, 77),
    main_flags(79, 84), main_toggle(85), main_flags(86, 87), named("i086SwMainVar"), named("i087SwMainVar"),
    named("f003MainVar"),
    named("f001Main1Var"), named("f001Main2Var"), named("f001Main3Var"), named("f001Main4Var"), named("f001Main5Var"),
    named("bAgdOffVar"), named("bAgdOffPitchVar"), named("bAgdOffBankVar"), named("f007MainVar"), named("f008MainVar"),
    named("f004Main1Var"), named("f004Main2Var"), named("f004Main3Var"), named("f004Main4Var"), named("f004Main5Var"),
    named("f004Main6Var"), named("b004Main1Var"), named("b004Main2Var"),
    named("f018MainVar"), named("f019Main1Var"), named("f019Main2Var"),
    named("f078Main1Var"), named("f078Main2Var"), named("f078Main3Var"), named("f078Main4Var"),
    named("f012Main1Var"), named("f012Main2Var"), named("f012Main3Var"), named("f012Main4Var"), named("b012MainVar"),
    named("fNyNeedleVar"), named("iGearLightLVar"), named("iGearLightRVar"), named("iGearLightNVar"),
    named("bRingPosVar"),
};

using Cells = kv::kit::CellTable<kCellGroups>;

// The integer cell (`b`, `i`) of that name.
constexpr kv::IntCell* cell(std::string_view name) { return Cells::cell(name); }
// The double cell (`f` and the double flags) of that name.
constexpr kv::RealCell* real(std::string_view name) { return Cells::real(name); }

}  // namespace kvright
