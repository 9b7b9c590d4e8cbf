// The control kit: every panel of every module is written with these
// families. Start with README.md beside this file: its map lists every
// family, and each folder's README the families in that folder.
//
//   core/         cell tables, lighting, value shapes, lists, gauge services
//   pictures/     icons, faces, lights and switch pictures
//   moving/       needles, moving images, sprites, sliders, counters, levers
//   areas/        buttons, guarded switches, knobs: what takes the pointer
//   tooltips/     tooltip parents with live numbers and texts
//   instruments/  whole instruments built from the others
#pragma once

#include "framework/controls/areas/buttons.h"
#include "framework/controls/core/cells.h"
#include "framework/controls/instruments/chains.h"
#include "framework/controls/moving/counters.h"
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
#include "framework/controls/moving/choices.h"
#include "framework/controls/moving/moving_images.h"
#include "framework/controls/moving/needles.h"
#include "framework/controls/instruments/off_dials.h"
#include "framework/controls/core/services.h"
#include "framework/controls/pictures/positions.h"
#include "framework/controls/moving/shaped_needles.h"
#include "framework/controls/core/shapes.h"
#include "framework/controls/moving/sliders.h"
#include "framework/controls/moving/sprites.h"
#include "framework/controls/areas/step_knobs.h"
#include "framework/controls/areas/switches.h"
