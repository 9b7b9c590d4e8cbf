// korvan_right: the flight officer's main panel, one gauge `Main`.
//
// Built on the captain's panel: the same lighting, kit rows and value shapes
// with this panel's places, cells and bitmaps. Under the day background lies
// the night overlay and under it one subtree per instrument or control, drawn
// in order; within an instrument the first row carries the others, drawn over
// it. Faces whose night art is a one-frame overlay are NightFaces; in the
// airspeed indicator and the chronometer the lit half of each pair is the
// parent of its day half. Then the tooltips and the action areas.
#include "flight_officer/panel.h"

namespace kvright {
namespace {

// ---------------------------------------------------------------- knobs

constexpr ShapedRow kCentreKnob[] = {step_knob(real("f002MainVar"), {1003, {20, 20}}, {1004, {20, 20}}, {1043, 905})};
// The pivot {17, 18} inside the bitmap is laid on {880, 1110}, so the picture's corner falls at
// (863, 1092). That is also the corner of the step-down area in kKnobSteps, and the two click
// halves meet at the pivot's x, 880. Move all three together.
constexpr ShapedRow kHsiLeftKnob[] = {step_knob(real("f005MainVar"), {1005, {17, 18}}, {1006, {17, 18}}, {880, 1110})};
// Its corner works out at (1042 - 18, 1107 - 17) = (1024, 1090), where the area for b006Sw1MainVar
// starts.
constexpr ShapedRow kHsiRightKnob[] = {
    step_knob(real("f006MainVar"), {1007, {18, 17}}, {1008, {18, 17}}, {1042, 1107}),
};
// The corner is (508, 544). This knob is split into three click strips instead of two: step down,
// push and step up.
constexpr ShapedRow kRadarKnob[] = {step_knob(real("f014MainVar"), {1009, {11, 11}}, {1010, {11, 11}}, {519, 555})};
// With the pivot taken off, the corner is (1244, 1129), matching the first b016 area in kButtons.
constexpr ShapedRow kClockKnob[] = {step_knob(real("f016MainVar"), {1011, {11, 12}}, {1012, {11, 12}}, {1255, 1141})};
// The row names no cell, so the button looks the same while it is being clicked. Its place is
// repeated as the corner of the b017SwMainVar area.
constexpr NightFaceRow kClockButton[] = {{1013, 1014, {1328, 1056}, 0x83, 0x87}};
// The corner is (1091, 862), and the b020 click halves meet at x 1101, the pivot.
constexpr ShapedRow kAltimeterKnob[] = {
    step_knob(real("f020MainVar"), {1015, {10, 11}}, {1016, {10, 11}}, {1101, 873}),
};
using CentreKnob = ShapedNeedles<kCentreKnob, &g_main, kNight>;
using HsiLeftKnob = ShapedNeedles<kHsiLeftKnob, &g_main, kNight>;
using HsiRightKnob = ShapedNeedles<kHsiRightKnob, &g_main, kNight>;
using RadarKnob = ShapedNeedles<kRadarKnob, &g_main, kNight>;
using ClockKnob = ShapedNeedles<kClockKnob, &g_main, kNight>;
using ClockButton = NightFaces<kClockButton, &g_main, kNight>;
using AltimeterKnob = ShapedNeedles<kAltimeterKnob, &g_main, kNight>;

// ------------------------------------------------------ switches, selector

constexpr PositionRow kSwitch36[] = {{cell("b036MainVar"), 1017, 1019, {1274, 762}}};
using Switch36 = PositionPairs<kSwitch36, &g_main, kNight>;

// Each triple is a point on the panel and the cell value that turns the knob towards it. Panel y
// grows downwards, so 0 is lower left, 1 upper left, 2 upper right and 3 lower right, a clockwise
// run. All four selector rows are built from this one description and so stay aligned.
constexpr SelectorKnob kSelectorKnob = {
    cell("i037MainVar"), {1279, 890}, {35, 34}, {{1241, 911, 0}, {1243, 862, 1}, {1322, 866, 2}, {1321, 908, 3}}};
// These rows are drawn over the low day row, which is kept apart in kSelectorFirst because it has
// to carry them.
constexpr ShapedRow kSelectorRest[] = {
    selector_high_day(kSelectorKnob, 1023),
    selector_low_lit(kSelectorKnob, 1022),
    selector_high_lit(kSelectorKnob, 1024),
};
using SelectorRest = ShapedNeedles<kSelectorRest, &g_main, kNight, false>;
// The list has static storage so that its address is a constant which the constexpr row below can
// hold. constinit makes the build fail if the list would need run-time start-up code, so no
// start-up order has to be arranged.
constinit auto g_selector_parts = element_list<SelectorRest>();
// Only this row enters the gauge's list; the other three are reached through it, so Selector must
// be listed there without SelectorRest.
constexpr ShapedRow kSelectorFirst[] = {carrying(selector_low_day(kSelectorKnob, 1021), g_selector_parts.data())};
using Selector = ShapedNeedles<kSelectorFirst, &g_main, kNight, false>;

// ------------------------------------------------------ landing gear panel

// The nose light carries the ring (at its place for bRingPosVar 0, then for
// 1), the handle and the handle light, each the child of the one before;
// the left and right lights follow it.
constexpr auto kNoseGear = std::tuple{
    GearRow{cell("iGearLightNVar"), nullptr, 1269, {557, 941}, 3, 0x3, nullptr, GearPart::kLight},
    GearRow{nullptr, cell("bRingPosVar"), 1272, {523, 1056}, 2, 0x83, nullptr, GearPart::kRingIn},
    GearRow{nullptr, cell("bRingPosVar"), 1272, {515, 1072}, 2, 0x83, nullptr, GearPart::kRingOut},
    GearRow{cell("i059MainVar"), nullptr, 1025, {549, 910}, 6, 0x3, nullptr, GearPart::kHandle},
    GearRow{cell("i059MainVar"), cell("b059LtMainVar"), 1031, {549, 910}, 3, 0x7, nullptr, GearPart::kHandleLight},
};
// Both lights use the nose light's bitmap, 1269, with the same count of 3, so a change to that
// picture shows on all three wheels.
constexpr GearRow kMainGearLights[] = {
    {cell("iGearLightLVar"), nullptr, 1269, {512, 951}, 3, 0x3},  // left
    {cell("iGearLightRVar"), nullptr, 1269, {602, 950}, 3, 0x3},  // right
};
using NoseGear = Chain<kNoseGear, &g_main, kNight>;
using MainGearLights = GearLights<kMainGearLights, &g_main, kNight>;

// ------------------------------------------ nacelle overheat, further lights

constexpr LightRow kNacelleFirst[] = {{cell("b073MainVar"), 1058, {643, 705}}};
using NacelleFirst = WarningLights<kNacelleFirst, &g_main, kNight>;
// The picture follows b072MainVar, while a click pulses another cell, b072SwMainVar. Nothing in
// this panel copies one to the other, so the switch moves only once the state cell changes.
constexpr PositionRow kNacelleSwitch[] = {{cell("b072MainVar"), 1054, 1056, {628, 638}}};
using NacelleSwitch = PositionPairs<kNacelleSwitch, &g_main, kNight>;
// The bitmap number is the cell number plus 985 up to b077, but plus 984 from b079 on, because
// there is no light for 78. Work out a new row from its own side of that gap. The light for b073
// is a separate subtree so that it can come before the nacelle switch in the drawing order.
constexpr LightRow kLights[] = {
    {cell("b074MainVar"), 1059, {714, 702}},   // nacelle overheat, left to right
    {cell("b075MainVar"), 1060, {749, 703}},
    {cell("b076MainVar"), 1061, {783, 703}},
    {cell("b077MainVar"), 1062, {818, 702}},
    {cell("b079MainVar"), 1063, {444, 1095}},  // above the prop low oil quantity light
    {cell("b080MainVar"), 1064, {439, 1149}},  // prop low oil quantity
    {cell("b081MainVar"), 1065, {869, 661}},   // low altitude caution
    {cell("b082MainVar"), 1066, {873, 1163}},  // selected navigation system off
    {cell("b083MainVar"), 1067, {948, 1163}},  // copilot attitude indicator repeat
    {cell("b084MainVar"), 1068, {1029, 1164}}, // oxygen quantity low
};
using Lights = WarningLights<kLights, &g_main, kNight>;
// State and click are split here as well: b085MainVar is shown and b085SwMainVar is pulsed, over
// an area with the same corner.
constexpr PositionRow kSwitch85[] = {{cell("b085MainVar"), 1069, 1071, {1271, 976}}};
using Switch85 = PositionPairs<kSwitch85, &g_main, kNight>;
// Two lamps share one bitmap and differ only in cell and place. Each lies inside its button in
// kSelcalButtons: (1423, 833) is 6 across and 7 down from the corner (1417, 826).
constexpr LightRow kSelcalLights[] = {
    {cell("b086MainVar"), 1274, {1423, 833}},
    {cell("b087MainVar"), 1274, {1419, 912}},
};
using SelcalLights = WarningLights<kSelcalLights, &g_main, kNight>;

// ------------------------------------------------------------ indicators

constexpr ShapedRow kFlaps[] = {
    pair_needle(real("f070MainVar"), kAsRead, 1170, 1172, {20, 5}, {530, 827},
                {{526, 791, 0}, {537, 790, 10}, {549, 796, 20}, {559, 803, 30}, {564, 813, 40}, {567, 827, 50},
                 {563, 839, 60}, {558, 849, 70}, {548, 857, 80}, {536, 862, 90}, {524, 862, 100}}),
};
using Flaps = ShapedNeedles<kFlaps, &g_main, kNight>;

// The scale is uneven, so it needs a full table of points. Zero lies straight left of the pivot,
// 500 is about 37 degrees further round, yet the step from 4000 to 6000 covers only about 30. The
// ends at 6000 and -6000 are about 10 degrees apart on the right, so the points must keep their
// order by value.
constexpr ShapedRow kVerticalSpeed[] = {
    {.cell = real("f021MainVar"), .shape = kVerticalSpeedRange, .day = {1180, {23, 5}}, .lit = {1181, {23, 5}},
     .at = {1152, 968},
     .dial = {{1209, 973, -6000}, {1199, 1002, -4000}, {1161, 1025, -2000}, {1125, 1019, -1000},
              {1106, 1002, -500}, {1094, 968, 0}, {1105, 932, 500}, {1123, 917, 1000}, {1162, 910, 2000},
              {1200, 935, 4000}, {1210, 963, 6000}},
     .turn_limit = 6},
};
using VerticalSpeed = ShapedNeedles<kVerticalSpeed, &g_main, kNight>;

// Zero lies straight below the pivot, 20000 to the upper left and 40000 to the upper right. Each
// step is less than half a turn, which leaves the clockwise direction plain from three points.
constexpr ShapedRow kCabinPressure[] = {
    {.cell = real("f071MainVar"), .shape = clamped(0, 50000), .day = {1183, {21, 6}}, .lit = {1185, {21, 6}},
     .at = {539, 722}, .dial = {{539, 768, 0}, {498, 702, 20000}, {580, 704, 40000}}, .turn_limit = 6},
};
using CabinPressure = ShapedNeedles<kCabinPressure, &g_main, kNight>;

// There is no .lit picture, so one bitmap serves day and night. A reading of 1 points left, and
// the ends of the scale, -2 and 4, nearly meet on the right. The turn limit is 15, against 6 for
// the other needles that set one here.
constexpr ShapedRow kAccelerometer[] = {
    {.cell = real("fNyNeedleVar"), .shape = kAsRead, .day = {1268, {24, 7}}, .at = {633, 836},
     .dial = {{672, 842, -2}, {650, 875, -1}, {611, 871, 0}, {593, 837, 1}, {610, 801, 2}, {651, 800, 3},
              {671, 832, 4}},
     .turn_limit = 15},
};
using Accelerometer = ShapedNeedles<kAccelerometer, &g_main, kNight, false>;

// ---------------------------------------------------------- radar altimeter

constexpr Dial kRadarDial = {{600, 563, 0}, {536, 485, 100}, {622, 437, 200},
                             {645, 449, 500}, {664, 486, 1000}, {641, 547, 5000}};
// Index and pointer share a pivot and a dial, so equal values line up. The first 200 feet take
// about 212 degrees and the remaining 4800 about 111, which is why the dial cannot be a plain
// factor. The pointer's kRadarRange is also used by the tooltip, so change it in both places or
// the text and the needle will disagree.
constexpr RadarAltimeterRows kRadar = {
    .flag = {cell("b013MainVar"), 1175, {580, 517}, 0x3, kSelfLitAtNight},  // self-lit at night
    .index = {.cell = real("f013Main1Var"), .shape = kAsRead, .day = {1275, {0, 4}}, .at = {593, 495},
              .dial = kRadarDial},
    .pointer = {.cell = real("f013MainVar"), .shape = kRadarRange, .day = {1174, {10, 11}}, .lit = {1177, {10, 11}},
                .at = {593, 495}, .dial = kRadarDial, .turn_limit = 6},
};
using RadarAltimeter = RadarAltimeters<kRadar, &g_main, kNight>;

// ---------------------------------------------------------- chronometer

constexpr Point kClockPivot = {1295, 1104};
// Quarter points for a hand that goes round once in 12 units, 30 degrees per unit; 0 is at the top
// because its y is the smallest.
constexpr Dial kTwelve = {{1295, 1066, 0}, {1335, 1104, 3}, {1295, 1144, 6}, {1254, 1104, 9}};
// The same four places for a hand that goes round once in 60 units, 6 degrees per unit, so 30 here
// points where 6 does in kTwelve.
constexpr Dial kSixty = {{1295, 1066, 0}, {1335, 1104, 15}, {1295, 1144, 30}, {1254, 1104, 45}};
// Rows are drawn in this order, so the hand for f015Main3Var ends up on top. Only the first uses
// kTwelve; swapping its dial with the others would make it turn at a fifth of its rate.
constexpr ShapedRow kClockHands[] = {
    lit_first(pair_needle(real("f015Main1Var"), kAsRead, 1144, 1149, {5, 6}, kClockPivot, kTwelve)),
    lit_first(pair_needle(real("f015Main2Var"), kAsRead, 1145, 1150, {4, 5}, kClockPivot, kSixty)),
    lit_first(pair_needle(real("f015Main3Var"), kAsRead, 1146, 1151, {19, 4}, kClockPivot, kSixty)),
};
using ClockHands = ShapedNeedles<kClockHands, &g_main, kNight>;
// Declared between the hands and the marker because the marker's row needs the address of this
// list.
constinit auto g_clock_parts = element_list<ClockHands>();
// The marker lies under the three hands because it carries them. Its pivot x of -22 is outside the
// bitmap: the picture starts 22 pixels from the clock's centre and circles round it.
constexpr ShapedRow kClockMarker[] = {
    carrying(lit_first(pair_needle(real("f015Main4Var"), kAsRead, 1147, 1152, {-22, 4}, kClockPivot, kTwelve)),
             g_clock_parts.data()),
};
using Chronometer = ShapedNeedles<kClockMarker, &g_main, kNight>;

// ------------------------------------------------------------- attitude

constexpr SpriteRow kBall[] = {
    {.y = sprite_axis(real("f001Main2Var"), clamped(-50, 50), 1.333),
     .rotation = sprite_axis(real("f001Main1Var"), kAsRead, -1.0),
     .texture_scale = 1.0, .day = 1075, .lit = 1086, .at = {901, 761}, .centre = {960, 822}},
};
// The same cell also rotates the ball, there with a factor of -1.0. Both turn about (960, 822), so
// a change to the sign or the centre has to be made in both rows.
constexpr ShapedRow kBank[] = {pair_needle(real("f001Main1Var"), kAsRead, 1083, 1094, {5, 57}, {960, 822})};
// Each bar moves along one axis and is held still on the other. The fixed 0.5 in a range of 0 to 1
// is the middle of the travel, just as a reading of 0 is in a range of -1 to 1, so with both cells
// at 0 the bars are centred.
constexpr MovingRow kBars[] = {
    {{0, 1, fixed(0.5)}, {-1, 1, from(real("f001Main5Var"))}, 1080, 1091, {901, 761}},  // horizontal bar
    {{-1, 1, from(real("f001Main4Var"))}, {0, 1, fixed(0.5)}, 1078, 1089, {901, 761}},  // vertical bar
};
// Listed after the ball, bank needle and bars so that it covers them where they overlap, and
// before the two pointers, which stay visible over it.
constexpr NightFaceRow kAttitudeInnerFace[] = {{1082, 1093, {915, 819}}};
// An x_scale of 0 stops sideways motion whatever .x holds. Vertically the reading is multiplied by
// 30, so 0.5 gives a shift of 15.
constexpr SliderRow kSidePointer[] = {
    {.x = fixed(1.0), .x_scale = 0, .y = from(real("f001Main3Var")), .y_scale = 30, .day = 1077, .lit = 1088,
     .at = {869, 821}, .day_flags = 0x3, .lit_flags = 0x7},
};
// Each flag has its own cell, so several can show at once.
constexpr LightRow kAttitudeFlags[] = {
    {cell("bAgdOffVar"), 1276, {886, 838}, 0x83, kSelfLitAtNight},
    {cell("bAgdOffPitchVar"), 1277, {866, 814}, 0x83, kSelfLitAtNight},
    {cell("bAgdOffBankVar"), 1278, {953, 742}, 0x83, kSelfLitAtNight},
};
using AttitudeFlags = WarningLights<kAttitudeFlags, &g_main, kNight>;
// Hanging this list under the bottom pointer, the last part of the indicator, puts the flags on
// top of everything else in it.
constinit auto g_attitude_flags = element_list<AttitudeFlags>();
// The pivot is at the top of the instrument, 152 pixels above the marks, so the full range of -1
// to 1 is a swing of only about 8 degrees to each side, with 1 on the right. The -138 in the
// bitmap pivot draws the pointer only near the lower rim. The clamp keeps larger readings from
// swinging it past the end marks.
constexpr ShapedRow kBottomPointer[] = {
    {.cell = real("f003MainVar"), .shape = clamped(-1, 1), .day = {1074, {-138, 5}}, .lit = {1085, {-138, 5}},
     .at = {960, 761}, .dial = {{982, 913, 1}, {960, 913, 0}, {940, 913, -1}}, .turn_limit = 6,
     .below = g_attitude_flags.data()},
};
using Ball = Sprites<kBall, &g_main, kNight>;
using Bank = ShapedNeedles<kBank, &g_main, kNight>;
using Bars = MovingImages<kBars, &g_main, kNight>;
using AttitudeInnerFace = NightFaces<kAttitudeInnerFace, &g_main, kNight>;
using SidePointer = DisplaySliders<kSidePointer, &g_main, kNight>;
using BottomPointer = ShapedNeedles<kBottomPointer, &g_main, kNight>;
// The order is the stacking order: the moving parts first, then the inner face over them, then the
// pointers. AttitudeFlags is left out because BottomPointer already carries it.
constinit auto g_attitude_parts =
    element_list<Ball, Bank, Bars, AttitudeInnerFace, SidePointer, BottomPointer>();
// This face is the bottom layer and the root of the indicator. The flags are written out because
// the child list comes after them in a positional initialiser.
constexpr NightFaceRow kAttitudeFace[] = {{1073, 1084, {899, 760}, 0x3, 0x7, g_attitude_parts.data()}};
using Attitude = NightFaces<kAttitudeFace, &g_main, kNight>;

// ---------------------------------------------- horizontal situation indicator

constexpr Point kHsiPivot = {963, 1040};
// f004Main3Var drives three of these needles and the deviation bar, so they turn as one; a change
// to its shape must be made in all of them. The empty {} stands for no dial, as in the rows that
// omit it, and lets the following flag cell be given. In the fourth row the pivot y of -16 puts
// the picture's top edge 16 pixels below the pivot before it is turned.
constexpr ShapedRow kHsiNeedles[] = {
    pair_needle(real("f004Main2Var"), kAsRead, 1224, 1248, {13, 78}, kHsiPivot),
    pair_needle(real("f004Main3Var"), kNegated, 1225, 1249, {56, 57}, kHsiPivot),
    pair_needle(real("f004Main3Var"), kNegated, 1228, 1252, {6, 24}, kHsiPivot, {}, real("b004Main1Var")),
    pair_needle(real("f004Main3Var"), kNegated, 1229, 1253, {5, -16}, kHsiPivot, {}, real("b004Main2Var")),
    pair_needle(real("f004Main6Var"), kAsRead, 1227, 1251, {8, 80}, kHsiPivot),
    pair_needle(real("f004Main4Var"), kNegated, 1226, 1250, {5, 56}, kHsiPivot),
};
// The bar slides along x by f004Main5Var and rotates with f004Main3Var. The factor is 1.0 where
// the needles use kNegated, the same opposite pairing as between the attitude ball and the bank
// needle.
constexpr SpriteRow kDeviationBar[] = {
    {.x = sprite_axis(real("f004Main5Var"), kAsRead, 1.0), .rotation = sprite_axis(real("f004Main3Var"), kAsRead, 1.0),
     .texture_scale = 1.0, .day = 1230, .lit = 1254, .at = {908, 985}, .centre = kHsiPivot},
};
// A small cap whose corner is 15 pixels up and left of the pivot. It follows the needles and the
// bar in the list and so covers their centre.
constexpr NightFaceRow kHsiFace[] = {{1233, 1257, {948, 1025}}};
// Each counter is three drums, written from the right-hand digit to the left: 275 shows 5 on
// digit(1), 7 on digit(10) and 2 on digit(100). The last digit of f007MainVar keeps its fraction,
// so 7.4 rests between 7 and 8. Throughout this indicator the lit bitmap's number is the day
// number plus 24.
constexpr MovingRow kHsiCounters[] = {
    drum(real("f008MainVar"), digit(1), 0, 9, 1221, 1245, {1047, 984}),
    drum(real("f008MainVar"), digit(10), 0, 9, 1219, 1243, {1040, 984}),
    drum(real("f008MainVar"), digit(100, true), 0, 9, 1217, 1241, {1032, 984}),
    drum(real("f007MainVar"), {.mod = 10}, 0, 9, 1215, 1239, {886, 982}),  // rolls between digits
    drum(real("f007MainVar"), digit(10), 0, 9, 1213, 1237, {878, 984}),
    drum(real("f007MainVar"), digit(100, true), 0, 9, 1211, 1235, {869, 984}),
};
// The counter flag's cell is never named: the flag stays hidden and looks
// nothing up.
constexpr LightRow kCounterFlag[] = {
    {.cell = nullptr, .bitmap = 1232, .at = {868, 986}, .look = kNoLook, .lit = 1256, .day_flags = 0x3,
     .lit_flags = 0x7},
};
// This picture has no night half, and its type takes no kNight, so it is the same under either
// lighting.
constexpr PictureRow kHsiTopStatic[] = {{1280, {962, 960}, 0x3}};
// Last in the indicator's list, so it lies over the static picture; unlike that one, its type is
// given the panel lighting.
constexpr PictureRow kHsiTopMark[] = {{1279, {963, 958}, 0x83}};
using HsiNeedles = ShapedNeedles<kHsiNeedles, &g_main, kNight>;
using DeviationBar = Sprites<kDeviationBar, &g_main, kNight>;
using HsiFace = NightFaces<kHsiFace, &g_main, kNight>;
using HsiCounters = MovingImages<kHsiCounters, &g_main, kNight>;
using CounterFlag = WarningLights<kCounterFlag, &g_main, kNight, true>;
using HsiTopStatic = StaticPictures<kHsiTopStatic, &g_main>;
using HsiTopMark = LitMarks<kHsiTopMark, &g_main, kNight>;
// Needles and bar come first so that the cap hides their centre, then the counters with their flag
// over them, and the fixed top pieces last.
constinit auto g_hsi_parts =
    element_list<HsiNeedles, DeviationBar, HsiFace, HsiCounters, CounterFlag, HsiTopStatic, HsiTopMark>();
// The compass card is the bottom layer and carries all the rest. It takes f004Main1Var as read
// while the tooltip negates it: a cell value of -90 is given as heading 90.
constexpr ShapedRow kHsiCard[] = {
    carrying(pair_needle(real("f004Main1Var"), kAsRead, 1223, 1247, {80, 78}, kHsiPivot), g_hsi_parts.data()),
};
using Hsi = ShapedNeedles<kHsiCard, &g_main, kNight>;

// --------------------------------------------------------------- airspeed

constexpr Point kAirspeedPivot = {761, 812};
// One sweep from the top to the lower left covers 0 to 600, so this needle gives the coarse
// reading of the same cell that the long needle shows within each hundred.
constexpr ShapedRow kAirspeedShort[] = {
    lit_first(pair_needle(real("f018MainVar"), kAirspeedRange, 1107, 1110, {16, 9}, kAirspeedPivot,
                          {{761, 777, 0}, {740, 841, 600}})),
};
using AirspeedShort = ShapedNeedles<kAirspeedShort, &g_main, kNight>;
// Placed under the long needle's row, this list draws the short needle over the long one.
constinit auto g_airspeed_short = element_list<AirspeedShort>();
// The long needle goes round once per hundred: at 250 it stands at 50, between the points for 40
// and 60, while the short one stands at 250. The entries for 0 and 100 are the same point, so the
// needle passes from one hundred to the next without a jump.
constexpr ShapedRow kAirspeedLong[] = {
    carrying(lit_first(pair_needle(real("f018MainVar"), kAirspeedHundreds, 1106, 1109, {24, 6}, kAirspeedPivot,
                                   {{761, 754, 0}, {816, 795, 20}, {794, 858, 40}, {729, 857, 60},
                                    {707, 797, 80}, {761, 754, 100}})),
             g_airspeed_short.data()),
};
using Airspeed = ShapedNeedles<kAirspeedLong, &g_main, kNight>;

// -------------------------------------------------------------- altimeter

constexpr AltimeterRows kAltimeter = {
    .pressure = {drum(real("f019Main2Var"), digit(1), 0, 9, 1119, 1135, {1190, 828}),
                 drum(real("f019Main2Var"), digit(10), 0, 9, 1121, 1137, {1183, 828}),
                 drum(real("f019Main2Var"), digit(100), 0, 9, 1123, 1139, {1176, 828}),
                 drum(real("f019Main2Var"), digit(1000, true), 0, 9, 1125, 1141, {1169, 828})},
    .altitude = {drum(real("f019Main1Var"), kAltitudeHundreds, 10.5, -0.28, 1113, 1129, {1139, 800}),
                 drum(real("f019Main1Var"), kAltitudeThousands, 9, 0, 1115, 1131, {1127, 806}),
                 drum(real("f019Main1Var"), kAltitudeSymbol, 11, 0, 1117, 1133, {1113, 806})},
    .pointer = pair_needle(real("f019Main1Var"), kAltitudePointer, 1112, 1128, {53, 4}, {1157, 814}),
};
using Altimeter = Altimeters<kAltimeter, &g_main, kNight>;

// ------------------------------------ the two radio magnetic indicators

// The one of f078Main1Var .. f078Main4Var: a card and three pointers.
constexpr Point kSecondRmiPivot = {762, 974};
// The four rows share one pivot but read four cells, each as it stands. No pointer row names the
// card's cell, so any allowance for the card's turn has to be in the pointer's own value already.
constexpr CardRmiRows kSecondRmi = {
    .card = pair_needle(real("f078Main4Var"), kAsRead, 1262, 1267, {52, 53}, kSecondRmiPivot),
    .pointers = {pair_needle(real("f078Main3Var"), kAsRead, 1261, 1266, {6, 55}, kSecondRmiPivot),
                 pair_needle(real("f078Main2Var"), kAsRead, 1260, 1265, {9, 44}, kSecondRmiPivot),
                 pair_needle(real("f078Main1Var"), kAsRead, 1259, 1264, {5, 45}, kSecondRmiPivot)},
};
using SecondRmi = CardRmi<kSecondRmi, &g_main, kNight>;

// The one of f012Main1Var .. f012Main4Var: the ten-position wheel carries the
// faces, the flag, the card and two pointers.
constexpr Point kRmiPivot = {1165, 1112}, kWheelPivot = {1195, 1090};
// The wheel has its own pivot, and its dial is built around it, so moving kWheelPivot moves both.
// The face, flag and outer ring have fixed corners and must be moved by hand. In the flag's row
// nullptr fills the place of a child list so that the cell can follow; that cell is a double flag
// and is therefore fetched with real().
constexpr WheelRmiRows kRmi = {
    .wheel = pair_needle(real("f012Main4Var"), kAsRead, 1206, 1207, {21, 21}, kWheelPivot,
                         around(kWheelPivot, kTenPositionWheel)),
    .face = {1208, {1125, 1071}, 0x3},
    .flag = {1202, {1165, 1112}, 0x3, nullptr, real("b012MainVar")},  // shown while its cell is set
    .card = pair_needle(real("f012Main3Var"), kAsRead, 1200, 1201, {63, 63}, kRmiPivot),
    .outer = {1204, {1099, 1046}, 0x3},
    .wide = pair_needle(real("f012Main2Var"), kAsRead, 1198, 1199, {8, 54}, kRmiPivot),
    .thin = pair_needle(real("f012Main1Var"), kAsRead, 1196, 1197, {5, 53}, kRmiPivot),
};
using Rmi = WheelRmi<kRmi, &g_main, kNight>;

// ------------------------------------------------------------- tooltips

constexpr LiveTipRow kTips[] = {
    live_tip("Radar Altimeter: %1!1.0f! Feet", {531, 433, 130, 130}, number_arg(real("f013MainVar"), kRadarRange)),
    live_tip("Airspeed Indicator: %1!1.0f! Kt", {705, 756, 120, 120}, number_arg(real("f018MainVar"))),
    plain_tip("Chronometer", {1251, 1060, 90, 90}),
    plain_tip("Radio Magnetic Indicator", {705, 914, 120, 120}),
    plain_tip("Dual Radio Magnetic Indicator", {1104, 1053, 120, 120}),
    live_tip("Vertical Velocity Indicator: %1!1.0f! FPM", {1096, 906, 120, 120}, number_arg(real("f021MainVar"))),
    plain_tip("Attitude Indicator", {898, 760, 120, 120}),
    live_tip("Altitude Indicator: Alt: %1!1.0f! Feet, Pressure: %2!1.2f! InHg", {1093, 760, 120, 120},
             number_arg(real("f019Main1Var")), number_arg(real("f019Main2Var"), kPressureInHg)),
    live_tip("Horizontal Situation Indicator: Hdg: %1!1.0f! Deg", {903, 983, 120, 120},
             number_arg(real("f004Main1Var"), kNegated)),
    plain_tip("Selcal Panel", {1407, 782, 60, 180}),
    plain_tip("Flaps Position Indicator", {490, 789, 80, 80}),
    plain_tip("Cabin Pressure Indicator", {497, 676, 80, 80}),
    plain_tip("Accelerometer", {582, 787, 100, 100}),
    plain_tip("Landing Gear Horn Silence Button", {512, 1114, 25, 25}),
    plain_tip("Landing Gear Handle Light Test Button", {601, 1114, 25, 25}),
    plain_tip("Landing Gear Control Panel", {510, 932, 125, 180}),
    plain_tip("Nacelle Overheat Warning Panel", {606, 641, 70, 130}),
    plain_tip("Nacelle Overheat Warning Panel", {711, 702, 135, 30}),
    plain_tip("Low Altitude Caution Light", {868, 662, 70, 35}),
    plain_tip("Selected NAV System Off Light", {868, 1161, 70, 35}),
    plain_tip("Copilot ADI Repeat Light", {945, 1161, 70, 35}),
    plain_tip("Oxygen Quantity Low Light", {1027, 1161, 35, 35}),
    plain_tip("Prop Low Oil Quantity Light", {439, 1150, 35, 35}),
};
using Tips = LiveTips<kTips>;

// ---------------------------------------------------------- action areas

// The ring is the one click on the panel that changes a state cell itself.
constexpr SetRow kRing[] = {toggle_area(cell("bRingPosVar"), {512, 1057, 40, 40})};
// Clicks go to the Sw1 and Sw2 cells and never to the `f` cell that turns the knob's picture, so a
// knob moves only when that cell is changed elsewhere. The two b014 strips leave a gap from x 515
// to 523 for the push area.
constexpr PulseRow kKnobSteps[] = {
    step_down(cell("b002Sw1MainVar"), {1023, 885, 20, 40}),
    step_up(cell("b002Sw2MainVar"), {1043, 885, 20, 40}),
    step_down(cell("b005Sw1MainVar"), {863, 1092, 17, 36}),
    step_up(cell("b005Sw2MainVar"), {880, 1092, 17, 36}),
    step_down(cell("b006Sw1MainVar"), {1024, 1090, 18, 35}),
    step_up(cell("b006Sw2MainVar"), {1042, 1090, 18, 35}),
    step_up(cell("b014Sw2MainVar"), {523, 544, 7, 22}),
    step_down(cell("b014Sw1MainVar"), {508, 544, 7, 22}),
};
// Fills the gap between the two radar strips exactly: 515 + 8 = 523. It is a hold, not a pulse, so
// it needs its own table and type.
constexpr HoldRow kRadarPush[] = {hold(cell("b014SwMainVar"), {515, 544, 8, 22}, kClickBitValue)};
// The three handle areas are stacked without gaps, 910 + 82 = 992 and 992 + 82 = 1074, and pulse
// the same cell. A click anywhere on the handle's travel therefore does the same thing, whatever
// position the handle is drawn in.
constexpr PulseRow kButtons[] = {
    step_down(cell("b016Sw1MainVar"), {1244, 1129, 12, 24}),
    step_up(cell("b016Sw2MainVar"), {1256, 1129, 12, 24}),
    pulse(cell("b017SwMainVar"), {1328, 1056, 18, 48}),
    step_down(cell("b020Sw1MainVar"), {1091, 862, 10, 22}),
    step_up(cell("b020Sw2MainVar"), {1101, 862, 10, 22}),
    pulse(cell("b036SwMainVar"), {1274, 762, 14, 48}),
    step_down(cell("b037Sw1MainVar"), {1246, 854, 35, 69}),
    step_up(cell("b037Sw2MainVar"), {1281, 854, 35, 69}),
    pulse(cell("b059SwMainVar"), {549, 910, 44, 82}),  // gear handle: upper, middle, lower
    pulse(cell("b059SwMainVar"), {549, 992, 44, 82}),
    pulse(cell("b059SwMainVar"), {549, 1074, 44, 82}),
    pulse(cell("b063SwMainVar"), {512, 1114, 25, 25}),  // horn silence
    pulse(cell("b064SwMainVar"), {601, 1114, 25, 25}),  // handle light test
    pulse(cell("b072SwMainVar"), {628, 638, 14, 47}),
    pulse(cell("b085SwMainVar"), {1271, 976, 14, 47}),
};
// The buttons write the `i` Sw cells, while the lamps lying on them read b086MainVar and
// b087MainVar, so pressing one does not light its lamp by itself.
constexpr HoldRow kSelcalButtons[] = {
    hold(cell("i086SwMainVar"), {1417, 826, 35, 35}),
    hold(cell("i087SwMainVar"), {1414, 905, 35, 35}),
};
using Ring = SetButtons<kRing>;
using KnobSteps = PulseButtons<kKnobSteps>;
using RadarPush = HoldButtons<kRadarPush>;
using Buttons = PulseButtons<kButtons>;
using SelcalButtons = HoldButtons<kSelcalButtons>;

// ----------------------------------------------------------------- gauge

constinit auto g_subtrees =
    element_list<CentreKnob, HsiLeftKnob, HsiRightKnob, RadarKnob, ClockKnob, ClockButton, AltimeterKnob, Switch36,
                 Selector, NoseGear, MainGearLights, NacelleFirst, NacelleSwitch, Lights, Switch85, SelcalLights, Flaps,
                 VerticalSpeed, CabinPressure, RadarAltimeter, Chronometer, Attitude, Hsi, Airspeed, Altimeter,
                 SecondRmi, Rmi, Accelerometer>();
// One is taken off because the array has an entry more than it has elements. The check covers this
// top list only; children carried by an instrument, such as g_hsi_parts, are in lists of their own
// and do not count here.
static_assert(g_subtrees.size() - 1 <= 120, "a child list holds at most 120 elements");

// All mouse handling is joined here. A new table of areas has no effect until its type is added to
// this list.
constexpr auto kMouse = mouse_list(tooltips<Tips>(), areas<Ring, KnobSteps, RadarPush, Buttons, SelcalButtons>());

// The background, the lit overlay over it, the instruments over that.
constexpr auto kPanel = std::tuple{drawn(kv::static_image(1000, 0, 0, 0x3, &g_main, nullptr)),
                                   drawn(level_overlay<kNight, 2>(1001, &g_main, g_subtrees.data()))};
using Panel = Chain<kPanel, &g_main>;

// Windows 10030, 10031, 10032, 0 and the captain's companion close when this
// panel opens; its own companion, 11006, opens with it.
constexpr uint32_t kClosedOnOpen[] = {10030, 10031, 10032, 0, 11005};
// The 0 is an entry like the others, not an end mark, since 11005 follows it; the length comes
// from the array's type.
constexpr PanelWindows kWindows = panel_windows(kClosedOnOpen, 11006);
// The cells connect once, on the first service 0 or 14.
constexpr kv::GaugeCallback kServices =
    services<ConnectOnce<&Cells::connect, kv::kServiceBeforeQuery, kv::kServiceConnected>, OpenWithPanel<kWindows>>;

}  // namespace

// Defined last because it needs the finished element tree, mouse list and services. The rows above
// could already use &g_main, as panel.h declares it and only its address is needed. It stays
// outside the unnamed namespace to match that declaration.
GaugeHeader g_main = kv::gauge_header("Main", Panel::list(), 1600, kMouse.data(), kServices);

}  // namespace kvright

// Placed at global scope, so the gauge is given by its full name.
KV_MODULE(&kvright::g_main)
