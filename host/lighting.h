// Which shared cells light the gauges, and what each holds at a lighting
// level: the one rule the tools, the dump, the cost driver, the picture
// generator and the contract share.
//
// The level: 0 day, 1 night, 2 night with the second panel-light setting.
// iNightVar takes the level itself; a flag cell (`b...`) whose name holds
// "Night" (bWheelNightVar, bNightSwRudVar ...) is on at levels 1 and 2.
#pragma once

#include <string>

namespace kvhost {

constexpr int kMaxLightingLevel = 2;

bool is_lighting_cell(const std::string& name);
// What lighting cell `name` holds at `level` (0 .. kMaxLightingLevel).
double lighting_value(const std::string& name, int level);

}  // namespace kvhost
