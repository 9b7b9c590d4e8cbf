// The control kit: every panel of every module is written with these
// families. Start with README.md beside this file.
//
//   cells.h     a module's cell table: names in connect order, cells by name
//   lighting.h  night tests and how a picture follows the lighting
//   lists.h     rows, record arrays, element and mouse lists from families
//   icons.h     lamps, lit overlays, cell icons, switch pictures and toggles,
//               button faces, pull handles
//   switches.h  guarded switches, the whole-gauge area, spring-loaded cells
//   buttons.h   press-and-hold, push and step areas
//   needles.h   dials, needles and day/lit pairs, meters, selectors, valves
//   readings.h  display arithmetic on a double cell as data (clamp, scale, remainder)
//   twins.h     day/lit twins with the lighting rule as a row parameter, lit
//               faces, shaped needles, pointer sliders
//   sprites.h   textures turning behind a window (attitude balls, cards)
//   drums.h     moving images (counter drums, bars)
//   flags.h     warning flags and single lamps on integer or double flag cells
//   parameters.h  gauges that show what their parameter text names
#pragma once

#include "framework/controls/buttons.h"
#include "framework/controls/cells.h"
#include "framework/controls/drums.h"
#include "framework/controls/flags.h"
#include "framework/controls/icons.h"
#include "framework/controls/lighting.h"
#include "framework/controls/lists.h"
#include "framework/controls/needles.h"
#include "framework/controls/parameters.h"
#include "framework/controls/readings.h"
#include "framework/controls/sprites.h"
#include "framework/controls/switches.h"
#include "framework/controls/twins.h"
