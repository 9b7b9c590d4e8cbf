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
//   main_panels.h  rows the two main panels share, lit-first pairs, L5 faces
//   gear.h      the landing gear lights, handle, handle light and ring
#pragma once

#include "framework/controls/angles.h"
#include "framework/controls/buttons.h"
#include "framework/controls/cells.h"
#include "framework/controls/chains.h"
#include "framework/controls/counters.h"
#include "framework/controls/drums.h"
#include "framework/controls/gear.h"
#include "framework/controls/icons.h"
#include "framework/controls/knobs.h"
#include "framework/controls/levels.h"
#include "framework/controls/levers.h"
#include "framework/controls/lighting.h"
#include "framework/controls/lists.h"
#include "framework/controls/lit_rules.h"
#include "framework/controls/live_tips.h"
#include "framework/controls/main_panels.h"
#include "framework/controls/mirrors.h"
#include "framework/controls/moving_images.h"
#include "framework/controls/needles.h"
#include "framework/controls/off_dials.h"
#include "framework/controls/panel_services.h"
#include "framework/controls/positions.h"
#include "framework/controls/readings.h"
#include "framework/controls/shaped_needles.h"
#include "framework/controls/shapes.h"
#include "framework/controls/sliders.h"
#include "framework/controls/sprites.h"
#include "framework/controls/step_knobs.h"
#include "framework/controls/switches.h"
#include "framework/controls/tooltips.h"
#include "framework/controls/twins.h"
#include "framework/controls/twin_drums.h"
#include "framework/controls/twin_sprites.h"
#include "framework/controls/flags.h"
#include "framework/controls/parameters.h"
