// korvan_left: the captain's main panel, one gauge `Main`.
//
// Under the day background lies the night overlay and under it one subtree
// per instrument or control, drawn in order; within an instrument the first
// row carries the others, drawn over it, and the lit half of a day/lit pair
// is its day half's child. Then the tooltips and the action areas.
#include "captain/panel.h"

namespace kvleft {
namespace {

// ------------------------------------------------------ standby attitude

constexpr SpriteRow kStandbyBall[] = {
    {.y = sprite_axis(real("f009Main2Var"), clamped(-40, 40), 1.333),
     .rotation = sprite_axis(real("f009Main1Var"), kAsRead, -1.0),
     .texture_scale = 1.5, .day = 1070, .lit = 1073, .at = {501, 919}, .centre = {544, 962}},
};
constexpr ShapedRow kStandbyBank[] = {
    {.cell = real("f009Main1Var"), .shape = kAsRead, .day = {1072, {4, -28}}, .lit = {1075, {4, -28}}, .at = {544, 962}},
};
constexpr LitFaceRow kStandbyOverlay[] = {{1068, {510, 957}}};
using StandbyBall = Sprites<kStandbyBall, &g_main, kNight>;
using StandbyBank = ShapedNeedles<kStandbyBank, &g_main, kNight>;
using StandbyOverlay = LitFaces<kStandbyOverlay, &g_main, kNight>;
constinit auto g_standby_parts = element_list<StandbyBall, StandbyBank, StandbyOverlay>();
constexpr LitFaceRow kStandbyFace[] = {{1066, {501, 919}, 0x83, g_standby_parts.data()}};
using StandbyAttitude = LitFaces<kStandbyFace, &g_main, kNight>;

// ------------------------------------------------------------- attitude

constexpr SpriteRow kBall[] = {
    {.y = sprite_axis(real("f001Main2Var"), clamped(-50, 50), 1.333),
     .rotation = sprite_axis(real("f001Main1Var"), kAsRead, -1.0),
     .texture_scale = 1.0, .day = 1049, .lit = 1058, .at = {685, 755}, .centre = {746, 815}},
};
constexpr ShapedRow kBank[] = {
    {.cell = real("f001Main1Var"), .shape = kAsRead, .day = {1056, {5, 57}}, .lit = {1065, {5, 57}}, .at = {746, 815}},
};
constexpr MovingRow kBars[] = {
    {{0, 1, fixed(0.5)}, {-1, 1, from(real("f001Main5Var"))}, 1054, 1063, {686, 755}},  // horizontal bar
    {{-1, 1, from(real("f001Main4Var"))}, {0, 1, fixed(0.5)}, 1052, 1061, {686, 755}},  // vertical bar
};
constexpr LitFaceRow kAttitudeOverlay[] = {{1046, {701, 812}}};
constexpr SliderRow kSidePointer[] = {{1.0, from(real("f001Main3Var")), 30, 1051, 1060, {656, 814}}};
constexpr LightRow kAttitudeFlags[] = {
    {cell("bAgdOffVar"), 1253, {672, 830}, 0x83, kL2},
    {cell("bAgdOffPitchVar"), 1254, {653, 807}, 0x83, kL2},
    {cell("bAgdOffBankVar"), 1255, {740, 735}, 0x83, kL2},
};
using AttitudeFlags = WarningLights<kAttitudeFlags, &g_main, kNight>;
constinit auto g_attitude_flags = element_list<AttitudeFlags>();
constexpr ShapedRow kBottomPointer[] = {
    {.cell = real("f003MainVar"), .shape = clamped(-1, 1), .day = {1048, {-138, 5}}, .lit = {1057, {-138, 5}},
     .at = {746, 755}, .dial = {{767, 906, 1}, {746, 906, 0}, {725, 906, -1}}, .turn_limit = 6,
     .below = g_attitude_flags.data()},
};
using Ball = Sprites<kBall, &g_main, kNight>;
using Bank = ShapedNeedles<kBank, &g_main, kNight>;
using Bars = MovingImages<kBars, &g_main, kNight>;
using AttitudeOverlay = LitFaces<kAttitudeOverlay, &g_main, kNight>;
using SidePointer = DisplaySliders<kSidePointer, &g_main, kNight>;
using BottomPointer = ShapedNeedles<kBottomPointer, &g_main, kNight>;
constinit auto g_attitude_parts = element_list<Ball, Bank, Bars, AttitudeOverlay, SidePointer, BottomPointer>();
constexpr LitFaceRow kAttitudeFace[] = {{1044, {686, 755}, 0x83, g_attitude_parts.data()}};
using Attitude = LitFaces<kAttitudeFace, &g_main, kNight>;

// -------------------------------------------------------------- altimeter

// A = f019Main1Var feet, P = f019Main2Var hundredths of inHg.
constexpr Shape kAltHundreds = {.lo = 0, .mod = 1000, .scale = 0.01};
constexpr Shape kAltThousands = {.lo = 0, .mod = 10000, .scale = 0.001, .floored = true};
constexpr Shape kAltSymbol = {.lo = 0, .scale = 0.0001, .floored = true, .symbol = true};
constexpr Shape kAltPointer = {.mod = 1000, .floor_mod = true, .scale = 0.36, .offset = -90};
constexpr MovingRow kAltimeterDrums[] = {
    drum(real("f019Main2Var"), digit(10), 0, 9, 1092, 1108, {968, 820}),
    drum(real("f019Main2Var"), digit(100), 0, 9, 1094, 1110, {961, 820}),
    drum(real("f019Main2Var"), digit(1000, true), 0, 9, 1096, 1112, {954, 820}),
    drum(real("f019Main1Var"), kAltHundreds, 10.5, -0.28, 1084, 1100, {924, 792}),
    drum(real("f019Main1Var"), kAltThousands, 9, 0, 1086, 1102, {912, 798}),
    drum(real("f019Main1Var"), kAltSymbol, 11, 0, 1088, 1104, {898, 798}),
};
constexpr ShapedRow kAltimeterPointer[] = {
    {.cell = real("f019Main1Var"), .shape = kAltPointer, .day = {1083, {53, 4}}, .lit = {1099, {53, 4}}, .at = {942, 806}},
};
using AltimeterDrums = MovingImages<kAltimeterDrums, &g_main, kNight>;
using AltimeterPointer = ShapedNeedles<kAltimeterPointer, &g_main, kNight>;
constinit auto g_altimeter_parts = element_list<AltimeterDrums, AltimeterPointer>();
constexpr MovingRow kPressureUnits[] = {
    carrying(drum(real("f019Main2Var"), digit(1), 0, 9, 1090, 1106, {975, 820}), g_altimeter_parts.data()),
};
using Altimeter = MovingImages<kPressureUnits, &g_main, kNight>;

// ---------------------------------------------------------- radar altimeter

constexpr Dial kRadarDial = {{387, 1022, 0}, {325, 948, 100}, {408, 899, 200},
                             {427, 912, 500}, {448, 947, 1000}, {427, 1007, 5000}};
constexpr ShapedRow kRadarIndex[] = {
    {.cell = real("f013Main1Var"), .shape = kAsRead, .day = {1249, {0, 4}}, .at = {384, 957}, .dial = kRadarDial},
};
constexpr ShapedRow kRadarPointer[] = {
    {.cell = real("f013MainVar"), .shape = clamped(0, 5000), .day = {1145, {10, 11}}, .lit = {1148, {10, 11}},
     .at = {384, 957}, .dial = kRadarDial, .turn_limit = 6},
};
using RadarIndex = ShapedNeedles<kRadarIndex, &g_main, kNight, false>;
using RadarPointer = ShapedNeedles<kRadarPointer, &g_main, kNight>;
constinit auto g_radar_parts = element_list<RadarIndex, RadarPointer>();
constexpr LightRow kRadarFlag[] = {{cell("b013MainVar"), 1146, {374, 981}, 0x3, kNoLook, g_radar_parts.data()}};
using RadarAltimeter = WarningLights<kRadarFlag, &g_main, kNight>;

// --------------------------------------------------------------- airspeed

// The short needle covers 0 to 600 knots and lies over the long one, which
// turns once per 100 knots.
constexpr ShapedRow kAirspeedShort[] = {
    {.cell = real("f018MainVar"), .shape = clamped(0, 600), .day = {1078, {16, 9}}, .lit = {1081, {16, 9}},
     .at = {548, 805}, .dial = {{548, 770, 0}, {527, 834, 600}}},
};
using AirspeedShort = ShapedNeedles<kAirspeedShort, &g_main, kNight>;
constinit auto g_airspeed_short = element_list<AirspeedShort>();
constexpr ShapedRow kAirspeedLong[] = {
    {.cell = real("f018MainVar"), .shape = {.lo = 0, .hi = 600, .mod = 100}, .day = {1077, {24, 6}},
     .lit = {1080, {24, 6}}, .at = {548, 805},
     .dial = {{548, 747, 0}, {603, 788, 20}, {581, 851, 40}, {516, 850, 60}, {494, 790, 80}, {548, 747, 100}},
     .below = g_airspeed_short.data()},
};
using Airspeed = ShapedNeedles<kAirspeedLong, &g_main, kNight>;

// ------------------------------------------------------ vertical velocity

constexpr ShapedRow kVerticalSpeed[] = {
    {.cell = real("f021MainVar"), .shape = clamped(-6000, 6000), .day = {1150, {23, 5}}, .lit = {1152, {23, 5}},
     .at = {939, 961},
     .dial = {{996, 966, -6000}, {984, 994, -4000}, {947, 1017, -2000}, {910, 1010, -1000}, {893, 994, -500},
              {880, 961, 0}, {890, 926, 500}, {909, 909, 1000}, {948, 904, 2000}, {987, 927, 4000},
              {996, 956, 6000}},
     .turn_limit = 6},
};
using VerticalSpeed = ShapedNeedles<kVerticalSpeed, &g_main, kNight>;

// ---------------------------------------------------------------- knobs

// The knob at the standby indicator's lower right corner does not turn.
constexpr LitFaceRow kStandbyKnob[] = {{1009, {588, 1005}, 0x3}};
using StandbyKnob = LitFaces<kStandbyKnob, &g_main, kNight>;
constexpr ShapedRow kRadarKnob[] = {step_knob(real("f014MainVar"), {1011, {12, 12}}, {317, 1012})};
using RadarKnob = ShapedNeedles<kRadarKnob, &g_main, kNight, false>;
constexpr ShapedRow kAltimeterKnob[] = {
    step_knob(real("f020MainVar"), {1017, {11, 12}}, {1018, {11, 12}}, {886, 866}),
};
using AltimeterKnob = ShapedNeedles<kAltimeterKnob, &g_main, kNight>;

// ------------------------------------------------------------- tooltips

// The trim indicator's tooltip by its mode; any other mode shows no text.
constexpr const char* kTrimTexts[] = {"Elevator Trim Indicator", "Rudder Trim Indicator", "Aileron Trim Indicator"};

constexpr FormatTipRow kTips[] = {
    plain_tip("Door Open Warning Light", {242, 715, 80, 44}),
    plain_tip("Chronometer", {367, 755, 90, 90}),
    format_tip("Airspeed Indicator: %1!1.0f! Kt", {489, 747, 120, 120}, number_arg(real("f018MainVar"))),
    plain_tip("Standby Attitude Indicator", {486, 905, 120, 120}),
    format_tip("Radar Altimeter: %1!1.0f! Feet", {324, 899, 120, 120},
               number_arg(real("f013MainVar"), clamped(0, 5000))),
    plain_tip("Radio Magnetic Indicator", {330, 1053, 120, 120}),
    plain_tip("Dual Radio Magnetic Indicator", {487, 1056, 120, 120}),
    format_tip("Vertical Velocity Indicator: %1!1.0f! FPM", {884, 901, 120, 120}, number_arg(real("f021MainVar"))),
    plain_tip("Attitude Indicator", {688, 756, 120, 120}),
    format_tip("Altitude Indicator: Alt: %1!1.0f! Feet, Pressure: %2!1.2f! InHg", {885, 748, 120, 120},
               number_arg(real("f019Main1Var")), number_arg(real("f019Main2Var"), {.floored = true, .post = 0.01})),
    format_tip("Horizontal Situation Indicator: Hdg: %1!1.0f! Deg", {688, 975, 120, 120},
               number_arg(real("f004Main1Var"), kNegated)),
    plain_tip("Master Fire Warning Light", {1041, 707, 70, 37}),
    plain_tip("Electronic Fuel Correction Panel", {785, 1163, 162, 39}),
    plain_tip("Autopilot Off Light", {664, 1153, 75, 40}),
    plain_tip("Selcal Panel", {240, 1140, 60, 60}),
    plain_tip("Marker Beacon Panel", {988, 1137, 120, 40}),
    format_tip("%1!1s!", {1021, 960, 85, 78}, text_arg(cell("iTrimModeVar"), kTrimTexts)),
    plain_tip("Engine Low Oil Quantity Warning Light", {1130, 1139, 50, 50}),
    format_tip("Magnetic Compass: Hdg: %1!1.0f! Deg", {1062, 25, 90, 65}, number_arg(real("fCompassHdgVar"))),
};
using Tips = FormatTips<kTips>;

// ---------------------------------------------------------- action areas

constexpr CycleRow kTrimMode[] = {{cell("iTrimModeVar"), {1026, 962, 70, 70}, 2}};
constexpr PulseRow kKnobSteps[] = {
    step_down(cell("b002Sw1MainVar"), {810, 880, 20, 40}),
    step_up(cell("b002Sw2MainVar"), {830, 880, 20, 40}),
    step_down(cell("b005Sw1MainVar"), {652, 1085, 17, 35}),
    step_up(cell("b005Sw2MainVar"), {669, 1085, 17, 35}),
    step_down(cell("b006Sw1MainVar"), {813, 1083, 17, 35}),
    step_up(cell("b006Sw2MainVar"), {830, 1083, 17, 35}),
    step_down(cell("b010Sw1MainVar"), {588, 1005, 14, 28}),
    step_up(cell("b010Sw2MainVar"), {602, 1005, 14, 28}),
    step_up(cell("b014Sw2MainVar"), {324, 996, 12, 36}),
    step_down(cell("b014Sw1MainVar"), {300, 996, 12, 36}),
};
constexpr HoldRow kRadarPush[] = {hold(cell("b014SwMainVar"), {312, 996, 12, 36}, kClickBitValue)};
constexpr PulseRow kClockAndAltimeter[] = {
    step_down(cell("b016Sw1MainVar"), {353, 827, 13, 26}),
    step_up(cell("b016Sw2MainVar"), {366, 827, 13, 26}),
    pulse(cell("b017SwMainVar"), {435, 750, 20, 20}),
    step_down(cell("b020Sw1MainVar"), {876, 855, 11, 24}),
    step_up(cell("b020Sw2MainVar"), {887, 855, 11, 24}),
};
constexpr HoldRow kSelcal[] = {hold(cell("b027MainSwVar"), {243, 1158, 35, 35})};
constexpr PulseRow kSwitchesAndLamp[] = {
    pulse(cell("b034SwMainVar"), {975, 1043, 15, 52}),
    pulse(cell("b035SwMainVar"), {1030, 1050, 13, 51}),
    pulse(cell("b036SwMainVar"), {1061, 752, 15, 49}),
    step_down(cell("b037Sw1MainVar"), {1033, 847, 35, 69}),
    step_up(cell("b037Sw2MainVar"), {1068, 847, 35, 69}),
    pulse(cell("bApLampOffSwVar"), {669, 1156, 68, 37}),
};
using TrimMode = CycleAreas<kTrimMode>;
using KnobSteps = PulseAreas<kKnobSteps>;
using RadarPush = HoldButtons<kRadarPush>;
using ClockAndAltimeter = PulseAreas<kClockAndAltimeter>;
using Selcal = HoldButtons<kSelcal>;
using SwitchesAndLamp = PulseAreas<kSwitchesAndLamp>;

// ----------------------------------------------------------------- gauge

constinit auto g_subtrees = element_list<StandbyAttitude, Attitude, Altimeter, RadarAltimeter, Airspeed,
                                         VerticalSpeed, StandbyKnob, RadarKnob, AltimeterKnob>();
static_assert(g_subtrees.size() - 1 <= 120, "a child list holds at most 120 elements");

constexpr auto kMouse = mouse_list(tooltips<Tips>(), areas<TrimMode, KnobSteps, RadarPush, ClockAndAltimeter, Selcal,
                                                           SwitchesAndLamp>());

constinit kv::IconElement g_overlay = level_overlay<kNight, 2>(1001, &g_main, g_subtrees.data());
constinit ElementHeader* g_overlay_list[2] = {&g_overlay.header, nullptr};
constinit kv::StaticImageElement g_background = kv::static_image(1000, 0, 0, 0x3, &g_main, g_overlay_list);
constinit kv::RootList g_root = {&g_background.header, nullptr};

// Windows 10030, 10031, 10032, 11000 and the flight officer's companion close
// when this panel opens; its own companion, 11005, opens with it.
constexpr uint32_t kClosedOnOpen[] = {10030, 10031, 10032, 11000, 11006};
constexpr PanelWindows kWindows = panel_windows(kClosedOnOpen, 11005);
using Services = MainPanelServices<Cells, kWindows>;

}  // namespace

GaugeHeader g_main = kv::gauge_header("Main", g_root, 1600, kMouse.data(), Services::callback);

}  // namespace kvleft

KV_MODULE(&kvleft::g_main)
