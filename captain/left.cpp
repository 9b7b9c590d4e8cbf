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
// Driven by the same cell as the ball's rotation and pivoted on the ball's centre, {544, 962}. The
// ball takes the cell times -1.0 and the needle takes it as read; sprites and needles sharing a
// cell have opposite signs throughout this panel, so a sign change in one needs the same change in
// the other. The pivot's y of -28 lies outside the bitmap, which keeps the picture 28 pixels away
// from the centre it circles.
constexpr ShapedRow kStandbyBank[] = {
    {.cell = real("f009Main1Var"), .shape = kAsRead, .day = {1072, {4, -28}}, .lit = {1075, {4, -28}}, .at = {544, 962}},
};
// Fixed artwork that reads no cell; it comes last in the list below so that the ball and the bank
// pointer pass beneath it.
constexpr LitFaceRow kStandbyOverlay[] = {{1068, {510, 957}}};
using StandbyBall = Sprites<kStandbyBall, &g_main, kNight>;
using StandbyBank = ShapedNeedles<kStandbyBank, &g_main, kNight>;
using StandbyOverlay = LitFaces<kStandbyOverlay, &g_main, kNight>;
// The order is the drawing order. The list has static storage and is filled before any code runs,
// which lets the constexpr row below hold its address even though the list itself is not a
// constant.
constinit auto g_standby_parts = element_list<StandbyBall, StandbyBank, StandbyOverlay>();
// The face is the root of the instrument and is drawn first; the moving parts hang under it
// through the pointer, so the list must be defined before this row.
constexpr LitFaceRow kStandbyFace[] = {{1066, {501, 919}, 0x83, g_standby_parts.data()}};
using StandbyAttitude = LitFaces<kStandbyFace, &g_main, kNight>;

// ------------------------------------------------------------- attitude

constexpr SpriteRow kBall[] = {
    {.y = sprite_axis(real("f001Main2Var"), clamped(-50, 50), 1.333),
     .rotation = sprite_axis(real("f001Main1Var"), kAsRead, -1.0),
     .texture_scale = 1.0, .day = 1049, .lit = 1058, .at = {685, 755}, .centre = {746, 815}},
};
// Shares the cell f001Main1Var and the centre {746, 815} with the ball. Moving the ball means
// moving this pivot as well, or the pointer no longer circles the ball's centre.
constexpr ShapedRow kBank[] = {
    {.cell = real("f001Main1Var"), .shape = kAsRead, .day = {1056, {5, 57}}, .lit = {1065, {5, 57}}, .at = {746, 815}},
};
// An axis is given as start, end and value. The bar that moves vertically is held halfway across
// by 0.5 on a range of 0 to 1, and the other bar is held the same way in height. A cell value of 0
// on the range -1 to 1 is also the halfway point, (0 + 1) / 2 = 0.5, so the bars cross in the
// middle when both cells read 0.
constexpr MovingRow kBars[] = {
    {{0, 1, fixed(0.5)}, {-1, 1, from(real("f001Main5Var"))}, 1054, 1063, {686, 755}},  // horizontal bar
    {{-1, 1, from(real("f001Main4Var"))}, {0, 1, fixed(0.5)}, 1052, 1061, {686, 755}},  // vertical bar
};
// Listed after the ball and the bars, which it covers, and before the side and bottom pointers,
// which stay visible above it.
constexpr LitFaceRow kAttitudeOverlay[] = {{1046, {701, 812}}};
// The horizontal scale is 0, so the fixed 1.0 adds no movement there. Vertically the cell is
// multiplied by 30: a reading of 0.5 shifts the pointer by 15.
constexpr SliderRow kSidePointer[] = {{fixed(1.0), 0, from(real("f001Main3Var")), 30, 1051, 1060, {656, 814}}};
// The three flags read separate cells and sit at separate places, so more than one can show at the
// same time.
constexpr LightRow kAttitudeFlags[] = {
    {cell("bAgdOffVar"), 1253, {672, 830}, 0x83, kSelfLitAtNight},
    {cell("bAgdOffPitchVar"), 1254, {653, 807}, 0x83, kSelfLitAtNight},
    {cell("bAgdOffBankVar"), 1255, {740, 735}, 0x83, kSelfLitAtNight},
};
using AttitudeFlags = WarningLights<kAttitudeFlags, &g_main, kNight>;
// This list hangs under the bottom pointer, which is itself the last of the attitude parts. The
// flags are therefore drawn after the rest of the instrument and cannot be hidden by the ball or
// the bars.
constinit auto g_attitude_flags = element_list<AttitudeFlags>();
// The pivot is at the top of the instrument and the picture starts 138 pixels away from it, so the
// pointer swings along a shallow arc near y 906. The dial points run clockwise, as in the other
// dials here, which at the bottom means right to left; that is why the values fall from 1 to -1.
// Readings beyond that range are clamped to the end points.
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
// Back to front: the ball with its bank pointer and bars, then the fixed overlay, then the two
// pointers outside the ball. Putting the overlay earlier would let the bars run across it.
constinit auto g_attitude_parts = element_list<Ball, Bank, Bars, AttitudeOverlay, SidePointer, BottomPointer>();
constexpr LitFaceRow kAttitudeFace[] = {{1044, {686, 755}, 0x83, g_attitude_parts.data()}};
using Attitude = LitFaces<kAttitudeFace, &g_main, kNight>;

// ---------------------------------------------- horizontal situation indicator

constexpr Point kHsiPivot = {748, 1033};
// Builds a needle on the common pivot of this instrument. With shown_by given, that second cell
// governs whether the needle is visible; rows that leave it out have no such cell.
constexpr ShapedRow hsi_needle(RealCell* cell, Shape shape, uint32_t day, uint32_t lit, Point pivot,
                               RealCell* shown_by = nullptr) {
    // The empty braces are the dial: with no scale points the cell is used directly as the angle.
    // They must be spelled out to reach the shown_by argument after them.
    return pair_needle(cell, shape, day, lit, pivot, kHsiPivot, {}, shown_by);
}
// Three of the needles turn with f004Main3Var, all negated, so they move as one assembly with the
// deviation bar. Two of those depend on a further cell for being shown, b004Main1Var and
// b004Main2Var, which are read as doubles despite the b in their names.
constexpr ShapedRow kHsiNeedles[] = {
    hsi_needle(real("f004Main2Var"), kAsRead, 1188, 1210, {13, 78}),
    hsi_needle(real("f004Main3Var"), kNegated, 1189, 1211, {56, 57}),
    hsi_needle(real("f004Main3Var"), kNegated, 1192, 1214, {6, 24}, real("b004Main1Var")),
    hsi_needle(real("f004Main3Var"), kNegated, 1193, 1215, {5, -16}, real("b004Main2Var")),
    hsi_needle(real("f004Main6Var"), kAsRead, 1191, 1213, {8, 80}),
    hsi_needle(real("f004Main4Var"), kNegated, 1190, 1212, {5, 56}),
};
// Slides sideways with f004Main5Var and turns about the instrument's pivot with f004Main3Var. The
// rotation factor is 1.0 where the needles on that cell are negated, the same opposite signs as
// between the attitude balls and their bank pointers. If the two signs stop differing, the bar no
// longer lines up with the needles.
constexpr SpriteRow kDeviationBar[] = {
    {.x = sprite_axis(real("f004Main5Var"), kAsRead, 1.0), .rotation = sprite_axis(real("f004Main3Var"), kAsRead, 1.0),
     .texture_scale = 1.0, .day = 1194, .lit = 1216, .at = {693, 978}, .centre = kHsiPivot},
};
constexpr LitFaceRow kHsiOverlay[] = {{1173, {733, 1018}}};
// A counter is one drum per decimal digit, listed from the ones upwards, with x falling as the
// digit's weight rises. For f008MainVar at 257 the drums show 7 at x 832, 5 at 825 and 2 at 817.
// The ones drum of f007MainVar takes the remainder of 10 with its fraction, so 123.6 gives 3.6 and
// stands between 3 and 4.
constexpr MovingRow kHsiCounters[] = {
    drum(real("f008MainVar"), digit(1), 0, 9, 1185, 1207, {832, 977}),
    drum(real("f008MainVar"), digit(10), 0, 9, 1183, 1205, {825, 977}),
    drum(real("f008MainVar"), digit(100, true), 0, 9, 1181, 1203, {817, 977}),
    drum(real("f007MainVar"), {.mod = 10}, 0, 9, 1179, 1201, {671, 975}),  // rolls between digits
    drum(real("f007MainVar"), digit(10), 0, 9, 1177, 1199, {663, 977}),
    drum(real("f007MainVar"), digit(100, true), 0, 9, 1175, 1197, {654, 977}),
};
// The counter flag's cell is never named: the flag stays hidden and looks
// nothing up.
constexpr LightRow kCounterFlag[] = {{nullptr, 1196, {653, 979}, 0x83, kNoLook, nullptr, 1218}};
// The pivots lie on the line where the two click areas of the same knob meet, so picture and areas
// have to be moved together.
constexpr ShapedRow kHsiKnobs[] = {
    step_knob(real("f006MainVar"), {1007, {18, 17}}, {1008, {18, 17}}, {830, 1100}),
    step_knob(real("f005MainVar"), {1005, {16, 18}}, {1006, {16, 18}}, {669, 1102}),
};
// This picture and the icon after it are given no lighting rule, unlike the other parts of this
// instrument, so they look the same by day and night.
constexpr PictureRow kHsiTopStatic[] = {{1257, {746, 953}, 0x3}};
constexpr PictureRow kHsiTopIcon[] = {{1256, {749, 951}, 0x83}};
using HsiNeedles = ShapedNeedles<kHsiNeedles, &g_main, kNight>;
using DeviationBar = Sprites<kDeviationBar, &g_main, kNight>;
using HsiOverlay = LitFaces<kHsiOverlay, &g_main, kNight>;
using HsiCounters = MovingImages<kHsiCounters, &g_main, kNight>;
using CounterFlag = WarningLights<kCounterFlag, &g_main, kNight, true>;
using HsiKnobs = ShapedNeedles<kHsiKnobs, &g_main, kNight>;
using HsiTopStatic = StaticPictures<kHsiTopStatic, &g_main>;
using HsiTopIcon = FixedIcons<kHsiTopIcon, &g_main>;
// The needles come first, then the bar and the centre overlay above them. Counters, flag and knobs
// follow, and the two top pictures end the list so that nothing in this instrument is drawn over
// them.
constinit auto g_hsi_parts = element_list<HsiNeedles, DeviationBar, HsiOverlay, HsiCounters, CounterFlag, HsiKnobs,
                                          HsiTopStatic, HsiTopIcon>();
// The card lies under all the other parts, so it is the row that carries them. Its cell is the
// turn of the card, opposite in sign to the heading: at -90 the tooltip, which negates the same
// cell, shows 90.
constexpr ShapedRow kHsiCard[] = {
    carrying(hsi_needle(real("f004Main1Var"), kAsRead, 1187, 1209, {80, 78}), g_hsi_parts.data()),
};
using Hsi = ShapedNeedles<kHsiCard, &g_main, kNight>;

// ---------------------------------------------- radio magnetic indicator

constexpr Point kRmiPivot = {388, 1111};
// The small wheel has a centre of its own, {418, 1089}, which appears twice: as the needle's
// position and as the centre its ten dial points are laid around. Both must change together if the
// wheel moves. The card and the wide and thin needles turn about kRmiPivot and have no dial, so
// their cells are angles.
constexpr WheelRmiRows kRmi = {
    .wheel = pair_needle(real("f012Main4Var"), kAsRead, 1168, 1172, {21, 21}, {418, 1089},
                         around({418, 1089}, kTenPositionWheel)),
    .face = {1161, {348, 1071}, 0x3},
    .flag = {1163, {374, 1085}, 0x3, nullptr, real("b012MainVar")},  // shown while its cell is set
    .card = pair_needle(real("f012Main3Var"), kAsRead, 1167, 1171, {63, 63}, kRmiPivot),
    .outer = {1159, {323, 1044}, 0x3},
    .wide = pair_needle(real("f012Main2Var"), kAsRead, 1166, 1170, {8, 54}, kRmiPivot),
    .thin = pair_needle(real("f012Main1Var"), kAsRead, 1165, 1169, {5, 53}, kRmiPivot),
};
using Rmi = WheelRmi<kRmi, &g_main, kNight>;

// ----------------------------------------- dual radio magnetic indicator

constexpr Point kDualPivot = {544, 1116};
// The card and its three pointers share one centre and take their cells as plain angles. The pair
// in braces on each row is the point of the bitmap laid on that centre, so replacing a bitmap with
// one of another size means measuring it again.
constexpr CardRmiRows kDualRmi = {
    .card = pair_needle(real("f011Main4Var"), kAsRead, 1223, 1228, {52, 53}, kDualPivot),
    .pointers = {pair_needle(real("f011Main3Var"), kAsRead, 1222, 1227, {6, 55}, kDualPivot),
                 pair_needle(real("f011Main2Var"), kAsRead, 1221, 1226, {9, 44}, kDualPivot),
                 pair_needle(real("f011Main1Var"), kAsRead, 1220, 1225, {5, 45}, kDualPivot)},
};
using DualRmi = CardRmi<kDualRmi, &g_main, kNight>;

// -------------------------------------------------------------- altimeter

// A = f019Main1Var feet, P = f019Main2Var hundredths of inHg.
constexpr AltimeterRows kAltimeter = {
    .pressure = {drum(real("f019Main2Var"), digit(1), 0, 9, 1090, 1106, {975, 820}),
                 drum(real("f019Main2Var"), digit(10), 0, 9, 1092, 1108, {968, 820}),
                 drum(real("f019Main2Var"), digit(100), 0, 9, 1094, 1110, {961, 820}),
                 drum(real("f019Main2Var"), digit(1000, true), 0, 9, 1096, 1112, {954, 820})},
    .altitude = {drum(real("f019Main1Var"), kAltitudeHundreds, 10.5, -0.28, 1084, 1100, {924, 792}),
                 drum(real("f019Main1Var"), kAltitudeThousands, 9, 0, 1086, 1102, {912, 798}),
                 drum(real("f019Main1Var"), kAltitudeSymbol, 11, 0, 1088, 1104, {898, 798})},
    .pointer = pair_needle(real("f019Main1Var"), kAltitudePointer, 1083, 1099, {53, 4}, {942, 806}),
};
using Altimeter = Altimeters<kAltimeter, &g_main, kNight>;

// ---------------------------------------------------------- radar altimeter

constexpr Dial kRadarDial = {{387, 1022, 0}, {325, 948, 100}, {408, 899, 200},
                             {427, 912, 500}, {448, 947, 1000}, {427, 1007, 5000}};
// The index and the pointer use one dial, so equal values point to the same mark. The scale is
// uneven: 300 lies a third of the way from the 200 point to the 500 point, while the last step
// spans 1000 to 5000. The pointer's cell first goes through kRadarRange, as it does in the
// tooltip, which keeps needle and text in agreement.
constexpr RadarAltimeterRows kRadar = {
    .flag = {cell("b013MainVar"), 1146, {374, 981}, 0x3, kNoLook},  // follows no lighting rule
    .index = {.cell = real("f013Main1Var"), .shape = kAsRead, .day = {1249, {0, 4}}, .at = {384, 957},
              .dial = kRadarDial},
    .pointer = {.cell = real("f013MainVar"), .shape = kRadarRange, .day = {1145, {10, 11}}, .lit = {1148, {10, 11}},
                .at = {384, 957}, .dial = kRadarDial, .turn_limit = 6},
};
using RadarAltimeter = RadarAltimeters<kRadar, &g_main, kNight>;

// --------------------------------------------------------------- airspeed

// The short needle covers 0 to 600 knots and lies over the long one, which
// turns once per 100 knots.
constexpr ShapedRow kAirspeedShort[] = {
    {.cell = real("f018MainVar"), .shape = kAirspeedRange, .day = {1078, {16, 9}}, .lit = {1081, {16, 9}},
     .at = {548, 805}, .dial = {{548, 770, 0}, {527, 834, 600}}},
};
using AirspeedShort = ShapedNeedles<kAirspeedShort, &g_main, kNight>;
// Hung under the long needle so that the short one is drawn after it.
constinit auto g_airspeed_short = element_list<AirspeedShort>();
// At 250 knots this needle stands at 50, midway between its 40 and 60 points, while the short one
// is 250 / 600 of the way along its own scale. The first and last points coincide, so the needle
// passes from 99 through 100 to 0 without a visible jump. Both needles turn about {548, 805}.
constexpr ShapedRow kAirspeedLong[] = {
    {.cell = real("f018MainVar"), .shape = kAirspeedHundreds, .day = {1077, {24, 6}},
     .lit = {1080, {24, 6}}, .at = {548, 805},
     .dial = {{548, 747, 0}, {603, 788, 20}, {581, 851, 40}, {516, 850, 60}, {494, 790, 80}, {548, 747, 100}},
     .below = g_airspeed_short.data()},
};
using Airspeed = ShapedNeedles<kAirspeedLong, &g_main, kNight>;

// ------------------------------------------------------ vertical velocity

constexpr ShapedRow kVerticalSpeed[] = {
    {.cell = real("f021MainVar"), .shape = kVerticalSpeedRange, .day = {1150, {23, 5}}, .lit = {1152, {23, 5}},
     .at = {939, 961},
     .dial = {{996, 966, -6000}, {984, 994, -4000}, {947, 1017, -2000}, {910, 1010, -1000}, {893, 994, -500},
              {880, 961, 0}, {890, 926, 500}, {909, 909, 1000}, {948, 904, 2000}, {987, 927, 4000},
              {996, 956, 6000}},
     .turn_limit = 6},
};
using VerticalSpeed = ShapedNeedles<kVerticalSpeed, &g_main, kNight>;

// ------------------------------------------------- dial above the altimeter

constexpr ShapedRow kCabinNeedle[] = {
    {.cell = real("f071MainVar"), .shape = kAsRead, .day = {1252, {20, 6}}, .at = {940, 676},
     .dial = {{939, 713, 0}, {909, 697, 10000}, {905, 661, 20000}, {939, 638, 30000}, {973, 660, 40000},
              {972, 693, 50000}}},
};
using CabinNeedle = ShapedNeedles<kCabinNeedle, &g_main, kNight, false>;
constinit auto g_cabin_parts = element_list<CabinNeedle>();
// This dial has a face picture of its own, so the face is the root and the needle its child; the
// airspeed and vertical velocity needles have none and stand directly on the background.
constexpr LitFaceRow kCabinFace[] = {{1250, {900, 636}, 0x83, g_cabin_parts.data()}};
using CabinDial = LitFaces<kCabinFace, &g_main, kNight>;

// ---------------------------------------------------------- chronometer

constexpr Point kClockPivot = {408, 799};
// The top of the dial is 0 and the quarter points are 3, 6 and 9. A reading of 4.5 falls midway
// between the right and the bottom points.
constexpr Dial kTwelve = {{408, 758, 0}, {449, 798, 3}, {408, 839, 6}, {366, 799, 9}};
// The same four places in units of sixty. A value of 20 is a third of the way from 15 to 30, the
// direction that 4 has on the twelve scale. Both tables must be changed together if the clock
// moves.
constexpr Dial kSixty = {{408, 758, 0}, {449, 798, 15}, {408, 839, 30}, {366, 799, 45}};
// Looks the name up among the double cells, so it has to be one of the f cells in the shared
// table. The centre and the unshaped reading are the same for the four hands; picture, pivot point
// and scale vary.
constexpr ShapedRow clock_hand(const char* name, uint32_t day, uint32_t lit, Point pivot, Dial dial) {
    return pair_needle(real(name), kAsRead, day, lit, pivot, kClockPivot, dial);
}
// The first hand reads on the twelve scale and the other two on the sixty scale; giving one the
// wrong table would make it turn five times too fast or too slow.
constexpr ShapedRow kClockHands[] = {
    clock_hand("f015Main1Var", 1115, 1120, {5, 6}, kTwelve),
    clock_hand("f015Main2Var", 1116, 1121, {4, 5}, kSixty),
    clock_hand("f015Main3Var", 1117, 1122, {19, 4}, kSixty),
};
using ClockHands = ShapedNeedles<kClockHands, &g_main, kNight>;
constinit auto g_clock_parts = element_list<ClockHands>();
// The marker's pivot is 22 pixels outside its bitmap, so it travels around the dial instead of
// reaching the centre. It carries the hands, which puts it beneath them.
constexpr ShapedRow kClockMarker[] = {
    carrying(clock_hand("f015Main4Var", 1118, 1123, {-22, 4}, kTwelve), g_clock_parts.data()),
};
using Chronometer = ShapedNeedles<kClockMarker, &g_main, kNight>;

// ------------------------------------------------------ magnetic compass

constexpr MovingRow kCompass[] = {{{360, 0, from(real("fCompassHdgVar"))}, {0, 1, fixed(0)}, 1245, 1247, {1073, 33}}};
using Compass = MovingImages<kCompass, &g_main, kNight>;

// ---------------------------------------------------------------- knobs

// The knob at the standby indicator's lower right corner does not turn.
constexpr LitFaceRow kStandbyKnob[] = {{1009, {588, 1005}, 0x3}};
using StandbyKnob = LitFaces<kStandbyKnob, &g_main, kNight>;
// This row names a day picture and no lit one, and the table below passes false for that reason.
// The other needle tables with false also have no day and lit pair in a row.
constexpr ShapedRow kRadarKnob[] = {step_knob(real("f014MainVar"), {1011, {12, 12}}, {317, 1012})};
using RadarKnob = ShapedNeedles<kRadarKnob, &g_main, kNight, false>;
// The third pair of numbers is the turning centre on the panel. It lies within a pixel of the
// border between this knob's two click areas.
constexpr ShapedRow kAltimeterKnob[] = {
    step_knob(real("f020MainVar"), {1017, {11, 12}}, {1018, {11, 12}}, {886, 866}),
};
using AltimeterKnob = ShapedNeedles<kAltimeterKnob, &g_main, kNight>;
// Turns about x 830, the border between the step down area on its left and the step up area on its
// right.
constexpr ShapedRow kCentreKnob[] = {step_knob(real("f002MainVar"), {1003, {20, 20}}, {1004, {20, 20}}, {830, 901})};
using CentreKnob = ShapedNeedles<kCentreKnob, &g_main, kNight>;
// The picture follows f016MainVar and not the clicks themselves: the areas pulse two other cells,
// and the knob turns when its own value changes.
constexpr ShapedRow kClockKnob[] = {step_knob(real("f016MainVar"), {1013, {12, 12}}, {1014, {12, 12}}, {365, 842})};
using ClockKnob = ShapedNeedles<kClockKnob, &g_main, kNight>;
// Reads no cell, so the picture stays as it is when its area, which has the same top left corner,
// is clicked.
constexpr LitFaceRow kClockButton[] = {{1015, {435, 750}}};
using ClockButton = LitFaces<kClockButton, &g_main, kNight>;

// ------------------------------------------ lights, switches and selector

constexpr LightRow kLights[] = {
    {cell("b024MainVar"), 1019, {250, 713}},          // door open
    {cell("b025MainVar"), 1020, {532, 698}},          // above the airspeed indicator
    {cell("b027MainVar"), 1244, {249, 1165}, 0x87},   // selcal
    {cell("b028MainVar"), 1022, {670, 1157}},         // autopilot off
    {cell("b030MainVar"), 1023, {990, 1141}},         // marker beacons, left to right
    {cell("b031MainVar"), 1024, {1027, 1140}},
    {cell("b032MainVar"), 1025, {1066, 1141}},
};
using Lights = WarningLights<kLights, &g_main, kNight>;
// Two pictures per switch, one for each position of the state cell. A click pulses a different
// cell, such as b034SwMainVar for b034MainVar, so the picture changes when the state does and not
// at the click.
constexpr PositionRow kSwitches[] = {
    {cell("b034MainVar"), 1026, 1028, {976, 1043}},
    {cell("b035MainVar"), 1030, 1032, {1030, 1050}},
    {cell("b036MainVar"), 1034, 1036, {1061, 752}},
};
using Switches = PositionPairs<kSwitches, &g_main, kNight>;

// The selector: two knob pictures (positions 0 and 1, positions 2 and 3), day
// and lit, exactly one shown; all four point at the position.
constexpr SelectorKnob kSelectorKnob = {
    cell("i037MainVar"), {1068, 882}, {35, 34}, {{1027, 903, 0}, {1030, 854, 1}, {1109, 858, 2}, {1108, 899, 3}}};
// These are three of the four pictures, and they share one cell, centre and dial through
// kSelectorKnob. At position 2 with the lighting on, bitmap 1041 is the one shown, pointing at
// {1109, 858}; at position 1 by day it is 1038, the row that carries these.
constexpr ShapedRow kSelectorRest[] = {
    selector_high_day(kSelectorKnob, 1040),
    selector_low_lit(kSelectorKnob, 1039),
    selector_high_lit(kSelectorKnob, 1041),
};
using SelectorRest = ShapedNeedles<kSelectorRest, &g_main, kNight, false>;
constinit auto g_selector_parts = element_list<SelectorRest>();
// This row's own picture is hidden in three of the four cases, yet the rows under it must still be
// drawn then. Hiding it must therefore not hide its children.
constexpr ShapedRow kSelectorFirst[] = {carrying(selector_low_day(kSelectorKnob, 1038), g_selector_parts.data())};
using Selector = ShapedNeedles<kSelectorFirst, &g_main, kNight, false>;

// A second table of lights, listed after the switches and the selector among the subtrees and so
// drawn later than they are.
constexpr LightRow kMoreLights[] = {
    {cell("b038MainVar"), 1042, {1043, 711}},          // master fire
    {cell("b039MainVar"), 1043, {1147, 1157}},         // engine low oil quantity
    {cell("b029_1MainVar"), 1232, {787, 1168}, 0x87},  // fuel correction, left to right
    {cell("b029_2MainVar"), 1233, {826, 1167}, 0x87},
    {cell("b029_3MainVar"), 1234, {866, 1166}, 0x87},
    {cell("b029_4MainVar"), 1235, {909, 1166}, 0x87},
};
using MoreLights = WarningLights<kMoreLights, &g_main, kNight>;

// The 3 counts consecutive bitmaps, 1229 to 1231. The next number, 1232, already belongs to a
// light above, so a further frame would collide with it.
constexpr CellFrameRow kChart[] = {{cell("bChartVar"), 1229, {23, 888}, 3, 0x3}};
using Chart = LevelIcons<kChart, &g_main, kNight>;

// -------------------------------------------------------- trim indicator

constexpr ShapedRow trim_needle(const char* name, uint32_t bitmap, Point pivot, Point at, int32_t mode, Dial dial) {
    // The mode is given as both ends of the band, so the needle is shown when iTrimModeVar equals
    // it exactly.
    return {.cell = real(name), .shape = kAsRead, .day = {bitmap, pivot}, .at = at, .dial = dial,
            .band = {cell("iTrimModeVar"), mode, mode, true}};
}
// Modes 0 and 1 show one needle and mode 2 shows two, both reading fAileronTrimVar on scales to
// the left and right of the centre. At 10 they point to {1029, 981} and {1092, 981}, mirror images
// of each other. The right scale begins at 20 because its points, too, are listed clockwise. The
// elevator and rudder needles share a bitmap and a centre but have different scales.
constexpr ShapedRow kTrimNeedles[] = {
    trim_needle("fElevatorTrimVar", 1242, {12, 3}, {1061, 998}, 0,
                {{1061, 1033, -35}, {1046, 1028, -25}, {1040, 1025, -20}, {1034, 1020, -15}, {1029, 1013, -10},
                 {1026, 1004, -5}, {1025, 997, 0}, {1026, 989, 5}, {1030, 981, 10}, {1034, 973, 15},
                 {1040, 968, 20}, {1047, 964, 25}, {1061, 963, 35}}),
    trim_needle("fRudderTrimVar", 1242, {12, 3}, {1061, 998}, 1,
                {{1027, 989, -25}, {1031, 980, -20}, {1035, 973, -15}, {1043, 967, -10}, {1052, 963, -5},
                 {1062, 962, 0}, {1070, 964, 5}, {1080, 968, 10}, {1088, 975, 15}, {1093, 981, 20},
                 {1096, 989, 25}}),
    trim_needle("fAileronTrimVar", 1243, {0, 3}, {1058, 998}, 2,
                {{1040, 1026, -20}, {1031, 1014, -10}, {1026, 998, 0}, {1029, 981, 10}, {1038, 970, 20}}),
    trim_needle("fAileronTrimVar", 1243, {0, 3}, {1064, 998}, 2,
                {{1083, 970, 20}, {1092, 981, 10}, {1096, 998, 0}, {1092, 1014, -10}, {1082, 1025, -20}}),
};
using TrimNeedles = ShapedNeedles<kTrimNeedles, &g_main, kNight, false>;
constinit auto g_trim_parts = element_list<TrimNeedles>();
// Six bitmaps, 1236 to 1241, are enough for a day and a lit face in each of the three modes. The
// same cell selects the face, the needles under it and the tooltip text: in mode 1 the rudder
// needle appears with the rudder text. A new mode would need an entry in all three and a higher
// limit in the click area.
constexpr CellFrameRow kTrimFace[] = {{cell("iTrimModeVar"), 1236, {1021, 958}, 6, 0x83, g_trim_parts.data()}};
using Trim = ModeFaces<kTrimFace, &g_main, kNight>;

// ------------------------------------------------------------- tooltips

// The trim indicator's tooltip by its mode; any other mode shows no text.
constexpr const char* kTrimTexts[] = {"Elevator Trim Indicator", "Rudder Trim Indicator", "Aileron Trim Indicator"};

// The numbers in a text refer to the arguments after the rectangle, in order. An argument may be
// reshaped before printing: the pressure cell holds hundredths, so 2992 appears as 29.92. A
// rectangle is x, y, width and height and is separate from the instrument's artwork, so moving an
// instrument means changing it here as well.
constexpr LiveTipRow kTips[] = {
    plain_tip("Door Open Warning Light", {242, 715, 80, 44}),
    plain_tip("Chronometer", {367, 755, 90, 90}),
    live_tip("Airspeed Indicator: %1!1.0f! Kt", {489, 747, 120, 120}, number_arg(real("f018MainVar"))),
    plain_tip("Standby Attitude Indicator", {486, 905, 120, 120}),
    live_tip("Radar Altimeter: %1!1.0f! Feet", {324, 899, 120, 120},
               number_arg(real("f013MainVar"), kRadarRange)),
    plain_tip("Radio Magnetic Indicator", {330, 1053, 120, 120}),
    plain_tip("Dual Radio Magnetic Indicator", {487, 1056, 120, 120}),
    live_tip("Vertical Velocity Indicator: %1!1.0f! FPM", {884, 901, 120, 120}, number_arg(real("f021MainVar"))),
    plain_tip("Attitude Indicator", {688, 756, 120, 120}),
    live_tip("Altitude Indicator: Alt: %1!1.0f! Feet, Pressure: %2!1.2f! InHg", {885, 748, 120, 120},
               number_arg(real("f019Main1Var")), number_arg(real("f019Main2Var"), kPressureInHg)),
    live_tip("Horizontal Situation Indicator: Hdg: %1!1.0f! Deg", {688, 975, 120, 120},
               number_arg(real("f004Main1Var"), kNegated)),
    plain_tip("Master Fire Warning Light", {1041, 707, 70, 37}),
    plain_tip("Electronic Fuel Correction Panel", {785, 1163, 162, 39}),
    plain_tip("Autopilot Off Light", {664, 1153, 75, 40}),
    plain_tip("Selcal Panel", {240, 1140, 60, 60}),
    plain_tip("Marker Beacon Panel", {988, 1137, 120, 40}),
    live_tip("%1!1s!", {1021, 960, 85, 78}, text_arg(cell("iTrimModeVar"), kTrimTexts)),
    plain_tip("Engine Low Oil Quantity Warning Light", {1130, 1139, 50, 50}),
    live_tip("Magnetic Compass: Hdg: %1!1.0f! Deg", {1062, 25, 90, 65}, number_arg(real("fCompassHdgVar"))),
};
using Tips = LiveTips<kTips>;

// ---------------------------------------------------------- action areas

constexpr CycleRow kTrimMode[] = {{cell("iTrimModeVar"), {1026, 962, 70, 70}, 2}};
// Two areas make up a knob, down on the left half and up on the right. For the centre knob, 810 +
// 20 = 830 is where the second begins, which is also the knob's pivot. The last two entries leave
// a gap from x 312 to 324 for the push area below.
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
// Fills the middle third of the radar knob, between the step areas ending at 312 and starting at
// 324. Widening it would overlap them. It passes its own click value, where the selcal area relies
// on the default.
constexpr HoldRow kRadarPush[] = {hold(cell("b014SwMainVar"), {312, 996, 12, 36}, kClickBitValue)};
constexpr PulseRow kClockAndAltimeter[] = {
    step_down(cell("b016Sw1MainVar"), {353, 827, 13, 26}),
    step_up(cell("b016Sw2MainVar"), {366, 827, 13, 26}),
    pulse(cell("b017SwMainVar"), {435, 750, 20, 20}),
    step_down(cell("b020Sw1MainVar"), {876, 855, 11, 24}),
    step_up(cell("b020Sw2MainVar"), {887, 855, 11, 24}),
};
// Lies around the selcal light but writes b027MainSwVar, while the light reads b027MainVar.
constexpr HoldRow kSelcal[] = {hold(cell("b027MainSwVar"), {243, 1158, 35, 35})};
// The selector's halves meet at x 1068, its turning centre: the left half steps down and the right
// half up. The last area covers the autopilot off light, which thereby serves as a button too.
constexpr PulseRow kSwitchesAndLamp[] = {
    pulse(cell("b034SwMainVar"), {975, 1043, 15, 52}),
    pulse(cell("b035SwMainVar"), {1030, 1050, 13, 51}),
    pulse(cell("b036SwMainVar"), {1061, 752, 15, 49}),
    step_down(cell("b037Sw1MainVar"), {1033, 847, 35, 69}),
    step_up(cell("b037Sw2MainVar"), {1068, 847, 35, 69}),
    pulse(cell("bApLampOffSwVar"), {669, 1156, 68, 37}),
};
using TrimMode = CycleAreas<kTrimMode>;
using KnobSteps = PulseButtons<kKnobSteps>;
using RadarPush = HoldButtons<kRadarPush>;
using ClockAndAltimeter = PulseButtons<kClockAndAltimeter>;
using Selcal = HoldButtons<kSelcal>;
using SwitchesAndLamp = PulseButtons<kSwitchesAndLamp>;

// ----------------------------------------------------------------- gauge

constinit auto g_subtrees = element_list<StandbyAttitude, Attitude, Hsi, Rmi, DualRmi, Altimeter, CabinDial,
                                         RadarAltimeter, Airspeed, Chronometer, VerticalSpeed, Compass, CentreKnob,
                                         StandbyKnob, RadarKnob, ClockKnob, ClockButton, AltimeterKnob, Lights,
                                         Switches, Selector, MoreLights, Chart, Trim>();
// The last entry closes the list and is not an element, hence the minus one. Lists nested inside
// an instrument, such as g_hsi_parts, do not count here.
static_assert(g_subtrees.size() - 1 <= 120, "a child list holds at most 120 elements");

// Tooltip and click rectangles are separate entries and may cover the same ground, as over the
// trim indicator, where one shows the text and the other changes the mode.
constexpr auto kMouse = mouse_list(tooltips<Tips>(), areas<TrimMode, KnobSteps, RadarPush, ClockAndAltimeter, Selcal,
                                                           SwitchesAndLamp>());

// The background, the lit overlay over it, the instruments over that.
constexpr auto kPanel = std::tuple{drawn(kv::static_image(1000, 0, 0, 0x3, &g_main, nullptr)),
                                   drawn(level_overlay<kNight, 2>(1001, &g_main, g_subtrees.data()))};
using Panel = Chain<kPanel, &g_main>;

// Windows 10030, 10031, 10032, 11000 and the flight officer's companion close
// when this panel opens; its own companion, 11005, opens with it.
constexpr uint32_t kClosedOnOpen[] = {10030, 10031, 10032, 11000, 11006};
constexpr PanelWindows kWindows = panel_windows(kClosedOnOpen, 11005);
// The cells connect once, on the first service 0 or 14.
constexpr kv::GaugeCallback kServices =
    services<ConnectOnce<&Cells::connect, kv::kServiceBeforeQuery, kv::kServiceConnected>, OpenWithPanel<kWindows>>;

}  // namespace

// Defined last because it needs the finished element list, mouse list and services, although the
// tables above already use its address. It stands outside the unnamed namespace, so the header is
// visible beyond this source.
GaugeHeader g_main = kv::gauge_header("Main", Panel::list(), 1600, kMouse.data(), kServices);

}  // namespace kvleft

KV_MODULE(&kvleft::g_main)
