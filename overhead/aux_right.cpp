// aux_right: the hydraulic and brake panel. Pressure gauges, the accelerometer
// with its memory pointers, pump and brake switches, warning lamps mirrored
// into named variables, the guarded antiskid switch whose warning lamp follows
// it, and a three-position selector.
#include "overhead/panel.h"

namespace kvpanel {
namespace {

// The role defaults to "Sw", as in "f002SwAuxVar". Cells that share a number differ only by role:
// aux('f', 24, 24, "MaxSw") spells "f024MaxSwAuxVar".
constexpr CellGroup aux(char letter, int first, int last, const char* role = "Sw") {
    return kv::kit::run(letter, first, last, role, "Aux");
}
// Runs follow the numbers 1 to 27 and break wherever the letter changes, because a run has a
// single letter. Number 24 appears in four runs: the measured value, its two memory pointers and
// the reset request.
constexpr CellGroup kAuxGroups[] = {
    aux('b', 1, 1),  aux('f', 2, 4),  aux('b', 5, 7),  aux('f', 8, 8),         aux('b', 9, 14),
    aux('f', 15, 15), aux('b', 16, 21), aux('f', 22, 24), aux('f', 24, 24, "MaxSw"), aux('f', 24, 24, "MinSw"),
    aux('b', 24, 24, "ResSw"), aux('b', 25, 26), aux('s', 27, 27),
};
using AuxCells = kv::kit::CellTable<kAuxGroups>;
// Cells lettered b and s hold integers and are looked up here; the f cells are doubles and need
// aux_real(). The tables below are constexpr, so their lookups run at compile time.
constexpr kv::IntCell* aux_cell(std::string_view name) { return AuxCells::cell(name); }
constexpr kv::RealCell* aux_real(std::string_view name) { return AuxCells::real(name); }

// One variable for each row of kMirroredLamps, matched by number: hs009 goes with cell b009. The
// rows are constexpr and store these addresses, so the variables need static storage.
kv::NamedVar g_hs006("hs006SwAuxVar", "bool");
kv::NamedVar g_hs009("hs009SwAuxVar", "bool");
kv::NamedVar g_hs010("hs010SwAuxVar", "bool");
kv::NamedVar g_hs014("hs014SwAuxVar", "bool");
kv::NamedVar g_hs016("hs016SwAuxVar", "bool");
kv::NamedVar g_hs017("hs017SwAuxVar", "bool");
kv::NamedVar g_hs020("hs020SwAuxVar", "bool");

// The point is the corner of the tooltip box, in panel coordinates. From {75, 47} the box reaches
// {155, 127}, which takes in every point of the first pressure dial.
constexpr Tip tip80(const char* text, Point at) { return {text, {at.x, at.y, 80, 80}}; }
constexpr Tip tip30(const char* text, Point at) { return {text, {at.x, at.y, 30, 30}}; }

// ------------------------------------------------------------- gauges

constexpr NeedleArt kPressureNeedle = {1006, {4, 4}};
// A cell's value is looked up on its dial unscaled, so 1 on the first dial points at {150, 91},
// right of the pivot. Points run clockwise from 0 at the upper right, round the bottom, to 4 at
// the upper left. Pivot, points and tooltip are all panel coordinates, so moving a dial means
// shifting all three together.
constexpr MeterRow kPressures[] = {
    {aux_real("f002SwAuxVar"), tip80("Brakes System Pressure", {75, 47}), kPressureNeedle, {115, 84},
     {{126, 50, 0}, {150, 91, 1}, {113, 121, 2}, {79, 90, 3}, {101, 50, 4}}},
    {aux_real("f003SwAuxVar"), tip80("Emergency Brakes System Pressure", {75, 164}), kPressureNeedle, {116, 202},
     {{128, 166, 0}, {151, 209, 1}, {114, 239, 2}, {79, 208, 3}, {102, 168, 4}}},
    {aux_real("f004SwAuxVar"), tip80("Auxillary System Pressure", {194, 47}), kPressureNeedle, {235, 84},
     {{247, 50, 0}, {269, 91, 1}, {234, 121, 2}, {198, 91, 3}, {221, 50, 4}}},
    {aux_real("f008SwAuxVar"), tip80("Utility System Pressure", {335, 40}), kPressureNeedle, {376, 82},
     {{388, 47, 0}, {411, 89, 1}, {375, 119, 2}, {339, 88, 3}, {362, 48, 4}}},
    {aux_real("f015SwAuxVar"), tip80("Booster System Pressure", {452, 40}), kPressureNeedle, {492, 82},
     {{504, 46, 0}, {527, 89, 1}, {491, 119, 2}, {456, 88, 3}, {478, 47, 4}}},
    {aux_real("f022SwAuxVar"), tip80("Rudder Boost Utility System Pressure", {575, 47}), kPressureNeedle, {615, 84},
     {{627, 49, 0}, {650, 91, 1}, {614, 121, 2}, {579, 91, 3}, {601, 50, 4}}},
    {aux_real("f023SwAuxVar"), tip80("Rudder Boost Booster System Pressure", {575, 165}), kPressureNeedle, {615, 202},
     {{627, 167, 0}, {650, 209, 1}, {614, 239, 2}, {578, 209, 3}, {601, 168, 4}}},
};

// The accelerometer: the current value and the two memory pointers on one
// dial, turning at once.
constexpr Dial kAccelerometerDial = {{844, 69, -2}, {820, 103, -1}, {778, 101, 0}, {757, 64, 1},
                                     {778, 26, 2},  {821, 24, 3},   {846, 58, 4}};
// Unlike the pressure dials, this scale starts below zero: -2 lies at {844, 69} and 4 at {846,
// 58}, almost a full turn later. Just the first row has tooltip text, so three needles on one
// pivot produce a single tooltip.
constexpr MeterRow kAccelerometer[] = {
    {aux_real("f024SwAuxVar"), {"Accelerometer", {757, 19, 90, 90}}, {1004, {4, 4}}, {802, 63}, kAccelerometerDial, 0},
    {aux_real("f024MaxSwAuxVar"), {}, {1005, {4, 4}}, {802, 63}, kAccelerometerDial, 0},
    {aux_real("f024MinSwAuxVar"), {}, {1005, {4, 4}}, {802, 63}, kAccelerometerDial, 0},
};
// A click sets the request cell to 1 and does nothing else here; the pointers keep showing
// whatever their own cells hold.
constexpr PushRow kAccelerometerReset[] = {
    {aux_cell("b024ResSwAuxVar"), {}, {748, 96, 23, 23}},
};

// ------------------------------------------------------------ switches

// Pump and brake switches: off and on by day, then while the panel lighting
// is not 0; self-lit above 0.
constexpr PositionArt kAuxToggle = {1015, 4, 0, 0, {0, 1}, 0, 2, kNightNonZero, kSelfLitAtNight};
// The click box starts at the picture's corner, while the tooltip box has a corner of its own. For
// b001 the clicks cover x 23 to 40 and y 148 to 189, and the tooltip x 17 to 47 and y 156 to 186.
constexpr PositionIconRow toggle(std::string_view name, const char* text, Point parent, Point at) {
    return {aux_cell(name), tip30(text, parent), at, &kAuxToggle, {at.x, at.y, 17, 41}};
}
// b013 and b021 share their text but are separate cells: the first sits below the switches of
// engines 1 and 2, the second below those of 3 and 4.
constexpr PositionIconRow kSwitches[] = {
    toggle("b001SwAuxVar", "Brake Pressure Selector Switch", {17, 156}, {23, 148}),
    toggle("b005SwAuxVar", "Aux Pump Switch", {204, 161}, {209, 154}),
    toggle("b011SwAuxVar", "Engine 1 Pump Switch", {334, 198}, {340, 190}),
    toggle("b012SwAuxVar", "Engine 2 Pump Switch", {392, 198}, {396, 190}),
    toggle("b013SwAuxVar", "Suction Boost Pump Switch", {348, 246}, {353, 238}),
    toggle("b018SwAuxVar", "Engine 3 Pump Switch", {450, 198}, {454, 190}),
    toggle("b019SwAuxVar", "Engine 4 Pump Switch", {508, 198}, {513, 190}),
    toggle("b021SwAuxVar", "Suction Boost Pump Switch", {494, 246}, {498, 238}),
};

// --------------------------------------------------------------- lamps

// The antiskid warning lamp copies the antiskid switch into its cell first.
constexpr MirrorRow kMirroredLamps[] = {
    {aux_cell("b009SwAuxVar"), &g_hs009, tip30("Engine 1 Pump Pressure Warning Light", {334, 132}), 1007, {334, 133}},
    {aux_cell("b010SwAuxVar"), &g_hs010, tip30("Engine 2 Pump Pressure Warning Light", {389, 132}), 1007, {390, 133}},
    {aux_cell("b016SwAuxVar"), &g_hs016, tip30("Engine 3 Pump Pressure Warning Light", {455, 132}), 1007, {454, 133}},
    {aux_cell("b017SwAuxVar"), &g_hs017, tip30("Engine 4 Pump Pressure Warning Light", {509, 132}), 1007, {508, 133}},
    {aux_cell("b014SwAuxVar"), &g_hs014, tip30("Suction Boost Pump Pressure Warning Light", {392, 244}), 1007, {391, 245}},
    {aux_cell("b020SwAuxVar"), &g_hs020, tip30("Suction Boost Pump Pressure Warning Light", {454, 244}), 1007, {453, 244}},
    {aux_cell("b006SwAuxVar"), &g_hs006, tip30("Antiskid Inoperative Warning Light", {203, 222}), 1007, {204, 223},
     aux_cell("b007SwAuxVar")},
};
constexpr LampRow kOxygenLamp[] = {
    {aux_cell("b025SwAuxVar"), {"Oxygen Quantity Warning Light", {866, 9, 58, 27}}, 1008, {867, 10}},
};
// The click area beside the oxygen lamp requests through the one connected
// cell no other control uses.
constexpr PushRow kOxygenArea[] = {
    {aux_cell("b026SwAuxVar"), {}, {870, 45, 46, 42}},
};

// The antiskid off switch under its guard, one picture; the latch reads 0 while open.
constexpr GuardedPictureRow kAntiskid[] = {
    {aux_cell("b007SwAuxVar"), {"Antiskid Off Switch", {265, 170, 40, 100}}, 1009, {265, 167}, {265, 167, 41, 102}, 0,
     kNightNonZero},
};

// The three-position selector: one area per position, and its pointer pair.
constexpr SetRow kSelectorAreas[] = {
    set_area(aux_cell("s027SwAuxVar"), {761, 165, 43, 83}, -1),
    set_area(aux_cell("s027SwAuxVar"), {804, 165, 43, 83}, 0),
    set_area(aux_cell("s027SwAuxVar"), {847, 165, 43, 83}, 1),
};
// Each point lies inside the click area that sets its value, so the pointer turns towards the spot
// clicked: {783, 210} falls in the area from x 761 to 804, which sets -1.
constexpr PositionDialRow kSelectorPointer[] = {
    {aux_cell("s027SwAuxVar"), {}, {{1002, {4, 4}}, {1003, {4, 4}}}, {831, 283}, {{783, 210, -1}, {824, 192, 0}, {869, 211, 1}}},
};

using Overlay = NightOverlay<1001, &g_aux_right, kNightNonZero, 0x87>;
using Pressures = Needles<kPressures, &g_aux_right, kNight>;
using Accelerometer = Needles<kAccelerometer, &g_aux_right, kNight>;
using Reset = PushButtons<kAccelerometerReset>;
using Switches = PositionToggles<kSwitches, &g_aux_right, kNight>;
using MirrorLamps = MirroredLamps<kMirroredLamps, &g_aux_right>;
using OxygenLamp = Lamps<kOxygenLamp, &g_aux_right>;
using OxygenArea = PushButtons<kOxygenArea>;
using Antiskid = GuardedPictures<kAntiskid, &g_aux_right, kNight>;
using Selector = SetButtons<kSelectorAreas>;
using SelectorPointer = NeedlePairs<kSelectorPointer, &g_aux_right, kNight>;
using PanelArea = MoveOnlyArea<Box{0, 0, 938, 306}, Antiskid>;

// Drawing order: the lit overlay comes first so that needles, switches and lamps appear over it.
// Families that only take clicks have no elements and are left out.
constinit auto g_children = element_list<Overlay, Pressures, Accelerometer, SelectorPointer, Switches, MirrorLamps,
                                         OxygenLamp, Antiskid>();
// PanelArea spans the panel and overlaps every other area, so its place at the head of the areas
// matters. Pressures, the accelerometer and the lamps appear only among the tooltips because they
// take no clicks.
constexpr auto kMouse =
    mouse_list(tooltips<Pressures, Accelerometer, Switches, MirrorLamps, OxygenLamp, Antiskid>(),
               areas<PanelArea, Selector, Antiskid, Switches, OxygenArea, Reset>());

// The background picture is the root, and the control pictures hang from it through g_children; a
// family missing from that list is not drawn.
constexpr auto kBackground =
    std::tuple{drawn(kv::static_image(1000, 0, 0, 0x3, &g_aux_right, g_children.data()))};
using Background = Chain<kBackground, &g_aux_right>;

// iNightVar belongs to the panel's shared table and not to kAuxGroups, so AuxCells::connect does
// not cover it, although the night pictures here depend on it.
constexpr kv::GaugeCallback kServices = services<ConnectWhenConnected<&AuxCells::connect>>;

}  // namespace

// Defined outside the unnamed namespace to match the declaration that the templates above already
// use for its address.
GaugeHeader g_aux_right = kv::gauge_header("aux_right", Background::list(), 600, kMouse.data(), kServices);

}  // namespace kvpanel
