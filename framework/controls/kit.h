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
//   chains.h    instruments drawn as a column of elements, each over the last
//   angles.h    needles without a table whose value is the angle
//   counters.h  floor-rule remainders and digits; digit counters with
//               leading-zero blanking and decimal points
//   drums.h     digit strips behind windows (moving images)
//   readings.h  value shapes shared by callbacks and tooltip numbers
//   tooltips.h  format tooltips with number arguments
//   knobs.h     knobs turning an angle the module keeps, with repeats, and
//               turn knob pictures (their areas: StepButtons with repeat)
//   shapes.h    value shaping as data: clamp, remainder, scale, floor
//   lit_rules.h main-panel lighting rules: day/lit pairs, self-lit, faces,
//               the level overlay; warning lights
//   shaped_needles.h  needles showing a shaped double cell
//   moving_images.h  moving images from shaped cells: counter drums, bars,
//               strip cards
//   sprites.h   sprites: attitude balls, deviation bars
//   sliders.h   display sliders
//   step_knobs.h  step knobs, pulse, hold and cycle areas
//   live_tips.h tooltips with live numbers (shaped) and texts
//   panel_services.h  a main panel's gauge callback: connect once, windows
//   off_dials.h chained dial pointers that hide while their instrument is off
//   levels.h    one frame per lighting level, the redraw countdown
//   levers.h    lever pictures on simulator variables, lever key events, scales
//   positions.h position pictures, three-position and spring-loaded switches
//   mirrors.h   lamps mirrored into named variables
//   twins.h, twin_readings.h, twin_sprites.h, twin_drums.h, flags.h,
//   parameters.h  (namespace kit::twins) day/lit twins with the lighting
//               rule as a row parameter (equal to 1, above 0, a negative
//               level hiding both), shaped readings, sprites, drums,
//               warning flags, gauges showing what their parameter text names
//   main_panels.h  rows the two main panels share, lit-first pairs, night faces
//   gear.h      the landing gear lights, handle, handle light and ring
#pragma once

#include "framework/controls/moving/angles.h"
#include "framework/controls/areas/buttons.h"
#include "framework/controls/core/cells.h"
#include "framework/controls/instruments/chains.h"
#include "framework/controls/moving/counters.h"
#include "framework/controls/moving/drums.h"
#include "framework/controls/pictures/gear.h"
#include "framework/controls/pictures/icons.h"
#include "framework/controls/areas/knobs.h"
#include "framework/controls/pictures/levels.h"
#include "framework/controls/moving/levers.h"
#include "framework/controls/core/lighting.h"
#include "framework/controls/core/lists.h"
#include "framework/controls/pictures/lit_rules.h"
#include "framework/controls/tooltips/live_tips.h"
#include "framework/controls/instruments/main_panels.h"
#include "framework/controls/pictures/mirrors.h"
#include "framework/controls/moving/moving_images.h"
#include "framework/controls/moving/needles.h"
#include "framework/controls/instruments/off_dials.h"
#include "framework/controls/core/services.h"
#include "framework/controls/pictures/positions.h"
#include "framework/controls/core/readings.h"
#include "framework/controls/moving/shaped_needles.h"
#include "framework/controls/core/shapes.h"
#include "framework/controls/moving/sliders.h"
#include "framework/controls/moving/sprites.h"
#include "framework/controls/areas/step_knobs.h"
#include "framework/controls/areas/switches.h"
#include "framework/controls/tooltips/tooltips.h"
#include "framework/controls/twins/twins.h"
#include "framework/controls/twins/twin_drums.h"
#include "framework/controls/twins/twin_sprites.h"
#include "framework/controls/twins/flags.h"
#include "framework/controls/twins/parameters.h"
