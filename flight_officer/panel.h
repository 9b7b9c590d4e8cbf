// korvan_right: the flight officer's main panel, gauge `Main`. Its header,
// lighting and the control kit.
#pragma once

#include "flight_officer/cells.h"
#include "framework/controls/kit.h"
#include "framework/module_entry.h"

namespace kvright {

using namespace kv::kit;
using kv::ElementHeader;
using kv::GaugeHeader;
using kv::IntCell;
using kv::RealCell;

extern kv::GaugeHeader g_main;

// The panel lighting: levels 1 and 2 are night.
inline constexpr Lighting kNight = {cell("iNightVar"), kAboveZero};

}  // namespace kvright
