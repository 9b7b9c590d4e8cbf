// korvan_panel's overhead gauges: their headers, lighting and the pictures
// and row shapes both panels share.
#pragma once

#include <string_view>

#include "framework/controls/kit.h"
#include "framework/module_entry.h"
#include "overhead/cells.h"

namespace kvpanel {

using namespace kv::kit;
using kv::ElementHeader;
using kv::GaugeHeader;

extern kv::GaugeHeader g_aux_right;  // hydraulics and brakes
extern kv::GaugeHeader g_flaps;      // flap lever
extern kv::GaugeHeader g_rud;        // engine control quadrant
extern kv::GaugeHeader g_ap;         // autopilot control panel
extern kv::GaugeHeader g_oh_dn;      // lower overhead panel: fuel, start, boosters, fire
extern kv::GaugeHeader g_oh_up;      // upper overhead panel: electrics, auxiliary power

// The panel lighting, one cell for the whole module (oh_up and ap connect it):
// most pictures count a level above 0 as night; a few choose their night frame
// whenever it is not 0.
inline constexpr Lighting kNight = {cell("iNightVar"), kAboveZero};
inline constexpr Lighting kNightNonZero = {cell("iNightVar"), kNonZero};

// The whole-gauge move area of both panels.
inline constexpr Box kWholePanel = {0, 0, 1600, 1200};

// Switch pictures: off, on and centre by day and at night; the bus-tie switch
// off and on.
inline constexpr SwitchArt kTwoWay = {1111, 6, 2};
inline constexpr SwitchArt kThreeWay = {1111, 6, 3};
inline constexpr SwitchArt kBusTie = {1117, 4, 2};

// A selector of position cell `name` ("i108SwOhUpVar") with its "Sw1" and
// "Sw2" requests, one angle per position 0, 1, ...
constexpr SelectorRow selector(std::string_view name, Tip tip, std::initializer_list<double> angles, PairArt knob,
                               Point pivot, Box left, Box right) {
    return kv::kit::selector(cell(name), sibling(name, 'b', "Sw1"), sibling(name, 'b', "Sw2"), tip, angles, knob,
                             pivot, left, right);
}

// The fire handle of pull cell `name` ("b228SwOhDnVar") with its "HorSw" and
// "LitSw" cells.
constexpr HandleRow handle(std::string_view name, Tip tip, uint32_t bitmap, Point at, Point area_at) {
    return {cell(name), sibling(name, 'b', "HorSw"), sibling(name, 'b', "LitSw"), tip, bitmap, at,
            {area_at.x, area_at.y, 182, 58}};
}

}  // namespace kvpanel
