// The system indicators and clocks: trim indicators, elevator pointer scale,
// flap position, system pressure, the two clocks.
#include "vc/vc.h"

namespace kvvc {
namespace {

// --------------------------------------------------------------- trims

constexpr CellGroup kTrimElevCells[] = {named("fElevatorTrimVar")};
// Note the pairing of names: the Rull tables, rows and gauge read fRudderTrimVar.
constexpr CellGroup kTrimRullCells[] = {named("fRudderTrimVar")};
constexpr CellGroup kTrimAilCells[] = {named("fAileronTrimVar")};
using TrimElevCells = CellTable<kTrimElevCells>;
using TrimRullCells = CellTable<kTrimRullCells>;
using TrimAilCells = CellTable<kTrimAilCells>;

// Faces and lit faces of the trim indicators carry 0x7.
constexpr LightRow kTrimElevFace[] = {lit_face(&g_night, 1223, {0, 0}, 0x7)};
// Lit half first: the day half is its child.
constexpr ShapedRow kTrimElevNeedle[] = {
    {.cell = TrimElevCells::real("fElevatorTrimVar"), .shape = clamped(-25, 25), .day = {1222, {70, 23}},
     .lit = {1224, {70, 23}}, .at = {133, 133},
     .dial = {{82, 242, -25}, {43, 210, -10}, {17, 158, -5}, {14, 132, 0}, {17, 106, 5}, {45, 52, 10}, {85, 25, 25}},
     .lit_first = true},
};
constexpr LightRow kTrimRullFace[] = {lit_face(&g_night, 1227, {0, 0}, 0x7)};
// Sets flags 0x7 for both halves of the needle, which the other two trim needles leave at their
// defaults. The dial's 0 is at {122, 15}, nearly straight above the axis at {120, 120}, with
// negative readings to the left.
constexpr ShapedRow kTrimRullNeedle[] = {
    {.cell = TrimRullCells::real("fRudderTrimVar"), .shape = clamped(-25, 25), .day = {1226, {63, 21}},
     .lit = {1228, {63, 21}}, .at = {120, 120},
     .dial = {{25, 67, -10}, {67, 28, -5}, {122, 15, 0}, {176, 30, 5}, {216, 68, 10}}, .day_flags = 0x7,
     .lit_flags = 0x7, .lit_first = true},
};
constexpr LightRow kTrimAilFace[] = {lit_face(&g_night, 1301, {0, 0}, 0x7)};
// Day and lit name the same bitmap, 1302, so the needle looks alike in both states and just the
// face changes. The dial's 0 is at {273, 133}, level with the axis and to its right; positive
// readings go down and negative ones up.
constexpr ShapedRow kTrimAilNeedle[] = {
    {.cell = TrimAilCells::real("fAileronTrimVar"), .shape = clamped(-30, 30), .day = {1302, {115, 18}},
     .lit = {1302, {115, 18}}, .at = {132, 133},
     .dial = {{208, 39, -20}, {239, 76, -10}, {273, 133, 0}, {239, 191, 10}, {205, 229, 20}}, .lit_first = true},
};
using TrimElev = Instrument<&g_trim_elev, 1221, 0x7, WarningLights<kTrimElevFace, &g_trim_elev, kNight>,
                            ShapedNeedles<kTrimElevNeedle, &g_trim_elev, kNight>>;
using TrimRull = Instrument<&g_trim_rull, 1225, 0x7, WarningLights<kTrimRullFace, &g_trim_rull, kNight>,
                            ShapedNeedles<kTrimRullNeedle, &g_trim_rull, kNight>>;
using TrimAil = Instrument<&g_trim_ail, 1300, 0x7, WarningLights<kTrimAilFace, &g_trim_ail, kNight>,
                           ShapedNeedles<kTrimAilNeedle, &g_trim_ail, kNight>>;

// ------------------------------------------------------------ elevator

constexpr CellGroup kElevatorCells[] = {named("f022MainVar"), named("b022Main1Var"), named("b022Main2Var")};
using ElevatorCells = CellTable<kElevatorCells>;
constexpr LightRow kElevatorFace[] = {lit_face(&g_night, 1100)};
// The reading moves the pointer in x by 40 per unit, so 0.5 gives 20. The fixed y term is
// multiplied by 0 and adds nothing.
constexpr SliderRow kElevatorPointer[] = {
    {from(ElevatorCells::real("f022MainVar")), 40, fixed(1.0), 0, 1097, 1101, {153, 134}},
};
// The second cell's lamp comes first in the list and sits on the right, at x = 180; the first
// cell's lamp is on the left, at x = 111. Neither row has a lit bitmap, so day and night share
// one.
constexpr LightRow kElevatorLamps[] = {
    {ElevatorCells::real("b022Main2Var"), 1099, {180, 238}, 0x87},
    {ElevatorCells::real("b022Main1Var"), 1098, {111, 240}, 0x87},
};
using Elevator = Instrument<&g_elevator, 1096, 0x3, WarningLights<kElevatorFace, &g_elevator, kNight>,
                            DisplaySliders<kElevatorPointer, &g_elevator, kNight>,
                            WarningLights<kElevatorLamps, &g_elevator, kNight>>;

// --------------------------------------------------------------- flaps

constexpr CellGroup kFlapsCells[] = {named("f070MainVar")};
using FlapsCells = CellTable<kFlapsCells>;
constexpr LightRow kFlapsFace[] = {lit_face(&g_night, 1104)};
// The dial has a point for every 10 from 0 to 100 because the scale is uneven. A reading of 25
// falls between {239, 50} for 20 and {272, 81} for 30. The reading is not clamped here, so the
// dial's ends are the only limits written in this row.
constexpr ShapedRow kFlapsNeedle[] = {
    {.cell = FlapsCells::real("f070MainVar"), .shape = kAsRead, .day = {1103, {57, 18}}, .lit = {1105, {57, 18}},
     .at = {169, 164},
     .dial = {{155, 36, 0}, {195, 29, 10}, {239, 50, 20}, {272, 81, 30}, {290, 117, 40}, {299, 165, 50},
              {288, 211, 60}, {269, 247, 70}, {234, 275, 80}, {189, 293, 90}, {146, 294, 100}},
     .turn_limit = 6, .lit_first = true},
};
using Flaps = Instrument<&g_flaps, 1102, 0x3, WarningLights<kFlapsFace, &g_flaps, kNight>,
                         ShapedNeedles<kFlapsNeedle, &g_flaps, kNight>>;

// ----------------------------------------------------------------- pgs

constexpr CellGroup kPgsCells[] = {named("f104Main1Var"), named("f104Main2Var"), named("f104Main3Var"),
                                   named("f104Main4Var"), named("f104Main5Var"), named("f104Main6Var"),
                                   named("f104Main7Var")};
using PgsCells = CellTable<kPgsCells>;
// The hydraulic systems a placement's parameter text names, in match order.
constexpr TextChoice kSystems[] = {
    {"Auxiliary", PgsCells::real("f104Main1Var")},      {"Booster", PgsCells::real("f104Main2Var")},
    {"Brakes Emergency", PgsCells::real("f104Main3Var")}, {"Brakes Normal", PgsCells::real("f104Main4Var")},
    {"Rudder Booster", PgsCells::real("f104Main5Var")}, {"Rudder Utility", PgsCells::real("f104Main6Var")},
    {"Utility", PgsCells::real("f104Main7Var")},
};
constexpr LightRow kPgsFace[] = {lit_face(&g_night, 1242)};
// The row names no cell: the layer is given kSystems and takes the cell from the entry that fits
// the placement's text. The scale runs from 0 at the lower right, through the bottom, left and
// top, to 4 at the upper right. That is more than half a turn, so the points between are needed to
// say which way the needle goes.
constexpr ChoiceNeedleRow kPgsNeedle[] = {
    {.day = {1234, {58, 12}}, .lit = {1243, {58, 12}}, .at = {192, 189},
     .dial = {{354, 248, 0}, {156, 358, 1}, {16, 187, 2}, {158, 19, 3}, {352, 127, 4}}, .turn_limit = 6,
     .lit_first = true},
};
// This layer gets the same kSystems list as the needle, which keeps the label and the reading on
// the same system. Giving the two layers different lists could label one system with another's
// value.
constexpr ChoiceLabelRow kPgsLabel[] = {{.day = 1235, .lit = 1244, .at = {0, 0}}};
using Pgs = Instrument<&g_pgs, 1233, 0x3, WarningLights<kPgsFace, &g_pgs, kNight>,
                       ChoiceNeedles<kPgsNeedle, &g_pgs, kNight, kSystems>,
                       ChoiceLabels<kPgsLabel, &g_pgs, kNight, kSystems>>;

// -------------------------------------------------------------- clocks

constexpr CellGroup kClockCells[] = {named("f015Main1Var"), named("f015Main2Var"), named("f015Main3Var"),
                                     named("f015Main4Var"), named("b017SwMainVar")};
using ClockCells = CellTable<kClockCells>;
// The hands turn about 170, 170; the dial's 12, 3, 6 and 9 o'clock points lie
// round that pivot.
constexpr Dial kTwelve = {{170, 64, 0}, {278, 171, 3}, {171, 276, 6}, {63, 171, 9}};
// The same four points as kTwelve with values for a turn of 60, so 15 here and 3 there both point
// to {278, 171}. If the face artwork moves, both tables must follow.
constexpr Dial kSixty = {{170, 64, 0}, {278, 171, 15}, {171, 276, 30}, {63, 171, 45}};
constexpr LightRow kClockFace[] = {lit_face(&g_night, 1079)};
// Hands drawn lit half first, the day half its child.
constexpr ShapedRow hand(kv::RealCell* cell, uint32_t day, uint32_t lit, Point at, Point pivot, Dial dial) {
    return lit_first(pair_needle(cell, kAsRead, day, lit, pivot, at, dial));
}
// The first hand's pivot has x = -78, left of its bitmap, so the picture starts 78 pixels out from
// the centre and moves round it like a marker. The first two hands use the twelve-unit dial and
// the last two the sixty-unit one.
constexpr ShapedRow kClockHands[] = {
    hand(ClockCells::real("f015Main4Var"), 1076, 1083, {170, 170}, {-78, 9}, kTwelve),
    hand(ClockCells::real("f015Main1Var"), 1073, 1080, {170, 170}, {15, 16}, kTwelve),
    hand(ClockCells::real("f015Main2Var"), 1074, 1081, {170, 170}, {12, 13}, kSixty),
    hand(ClockCells::real("f015Main3Var"), 1075, 1082, {170, 170}, {57, 10}, kSixty),
};
using Clock = Instrument<&g_clock, 1072, 0x3, WarningLights<kClockFace, &g_clock, kNight>,
                         ShapedNeedles<kClockHands, &g_clock, kNight>>;

constexpr CellGroup kClock2Cells[] = {named("f109Main1Var"), named("f109Main2Var"), named("f109Main3Var"),
                                      named("f109Main4Var")};
using Clock2Cells = CellTable<kClock2Cells>;
// Not shared with the first clock, because the points belong to this face: here 0 is at {171, 50}
// and 30 at {171, 293}.
constexpr Dial kClock2Minutes = {{171, 50, 0}, {292, 171, 15}, {171, 293, 30}, {46, 171, 45}};
constexpr LightRow kClock2Face[] = {lit_face(&g_night, 1091)};
// The first hand has a small dial of its own about {107, 171}. Its points for 0, 5 and 10 lie
// about a third of a turn apart, so a full turn stands for 15. The second hand uses the same four
// points as kClock2Minutes with the values 0, 3, 6 and 9, making its turn 12. The other three
// hands share the axis {172, 171}.
constexpr ShapedRow kClock2Hands[] = {
    hand(Clock2Cells::real("f109Main4Var"), 1090, 1095, {107, 171}, {12, 12}, {{107, 114, 0}, {157, 199, 5}, {56, 197, 10}}),
    hand(Clock2Cells::real("f109Main1Var"), 1087, 1092, {172, 171}, {14, 27},
         {{171, 50, 0}, {292, 171, 3}, {171, 293, 6}, {46, 171, 9}}),
    hand(Clock2Cells::real("f109Main2Var"), 1088, 1093, {172, 171}, {12, 13}, kClock2Minutes),
    hand(Clock2Cells::real("f109Main3Var"), 1089, 1094, {172, 171}, {51, 10}, kClock2Minutes),
};
using Clock2 = Instrument<&g_clock2, 1086, 0x3, WarningLights<kClock2Face, &g_clock2, kNight>,
                          ShapedNeedles<kClock2Hands, &g_clock2, kNight>>;

}  // namespace

// Each header joins a name, the instrument's root, a size and a connect handler. The handler must
// be built on the same cell table that the instrument's rows use.
GaugeHeader g_trim_elev =
    kv::gauge_header("trim_elev", TrimElev::root, 265, kNoAreas.data(), kConnectWhenConnected<TrimElevCells>);
GaugeHeader g_trim_rull =
    kv::gauge_header("trim_rull", TrimRull::root, 239, kNoAreas.data(), kConnectWhenConnected<TrimRullCells>);
GaugeHeader g_trim_ail = kv::gauge_header("trim_ail", TrimAil::root, 265, kNoAreas.data(), kConnectWhenConnected<TrimAilCells>);
GaugeHeader g_elevator =
    kv::gauge_header("elevator", Elevator::root, 332, kNoAreas.data(), kConnectWhenConnected<ElevatorCells>);
GaugeHeader g_flaps = kv::gauge_header("flaps", Flaps::root, 332, kNoAreas.data(), kConnectWhenConnected<FlapsCells>);
// The handler connects all seven pressure cells, although a single placement shows one of them,
// since the choice depends on the placement's text.
GaugeHeader g_pgs = kv::gauge_header("pgs", Pgs::root, 382, kNoAreas.data(), kConnectWhenConnected<PgsCells>);
GaugeHeader g_clock = kv::gauge_header("clock", Clock::root, 258, kNoAreas.data(), kConnectWhenConnected<ClockCells>);
GaugeHeader g_clock2 = kv::gauge_header("clock2", Clock2::root, 344, kNoAreas.data(), kConnectWhenConnected<Clock2Cells>);

}  // namespace kvvc
