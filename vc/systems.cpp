// The system indicators and clocks: trim indicators, elevator pointer scale,
// flap position, system pressure, the two clocks.
#include "vc/vc.h"

namespace kvvc {
namespace {

// --------------------------------------------------------------- trims

constexpr CellGroup kTrimElevCells[] = {named("fElevatorTrimVar")};
constexpr CellGroup kTrimRullCells[] = {named("fRudderTrimVar")};
constexpr CellGroup kTrimAilCells[] = {named("fAileronTrimVar")};
using TrimElevCells = CellTable<kTrimElevCells>;
using TrimRullCells = CellTable<kTrimRullCells>;
using TrimAilCells = CellTable<kTrimAilCells>;

// Faces and lit faces of the trim indicators carry 0x7.
constexpr LightRow kTrimElevFace[] = {lit_face(&g_night, 1223, {0, 0}, 0x7)};
constexpr ShapedNeedleRow kTrimElevNeedle[] = {
    {twin(1222, 1224), kLitAboveZero, {133, 133}, {70, 23}, 0, from(TrimElevCells::real("fElevatorTrimVar"), clamped(-25, 25)),
     {{82, 242, -25}, {43, 210, -10}, {17, 158, -5}, {14, 132, 0}, {17, 106, 5}, {45, 52, 10}, {85, 25, 25}}},
};
constexpr LightRow kTrimRullFace[] = {lit_face(&g_night, 1227, {0, 0}, 0x7)};
constexpr ShapedNeedleRow kTrimRullNeedle[] = {
    {twin(1226, 1228, 0x7, 0x7), kLitAboveZero, {120, 120}, {63, 21}, 0,
     from(TrimRullCells::real("fRudderTrimVar"), clamped(-25, 25)),
     {{25, 67, -10}, {67, 28, -5}, {122, 15, 0}, {176, 30, 5}, {216, 68, 10}}},
};
constexpr LightRow kTrimAilFace[] = {lit_face(&g_night, 1301, {0, 0}, 0x7)};
constexpr ShapedNeedleRow kTrimAilNeedle[] = {
    {twin(1302, 1302), kLitAboveZero, {132, 133}, {115, 18}, 0, from(TrimAilCells::real("fAileronTrimVar"), clamped(-30, 30)),
     {{208, 39, -20}, {239, 76, -10}, {273, 133, 0}, {239, 191, 10}, {205, 229, 20}}},
};
using TrimElev = Instrument<&g_trim_elev, 1221, 0x7, WarningLights<kTrimElevFace, &g_trim_elev, kNight>,
                            ShapedNeedles<kTrimElevNeedle, &g_trim_elev, Pairing::kLitParent>>;
using TrimRull = Instrument<&g_trim_rull, 1225, 0x7, WarningLights<kTrimRullFace, &g_trim_rull, kNight>,
                            ShapedNeedles<kTrimRullNeedle, &g_trim_rull, Pairing::kLitParent>>;
using TrimAil = Instrument<&g_trim_ail, 1300, 0x7, WarningLights<kTrimAilFace, &g_trim_ail, kNight>,
                           ShapedNeedles<kTrimAilNeedle, &g_trim_ail, Pairing::kLitParent>>;

// ------------------------------------------------------------ elevator

constexpr CellGroup kElevatorCells[] = {named("f022MainVar"), named("b022Main1Var"), named("b022Main2Var")};
using ElevatorCells = CellTable<kElevatorCells>;
constexpr LightRow kElevatorFace[] = {lit_face(&g_night, 1100)};
constexpr PointerSliderRow kElevatorPointer[] = {
    {twin(1097, 1101), kLitAboveZero, {153, 134}, from(ElevatorCells::real("f022MainVar")), 40, fixed(1.0), 0},
};
constexpr LightRow kElevatorLamps[] = {
    {ElevatorCells::real("b022Main2Var"), 1099, {180, 238}, 0x87},
    {ElevatorCells::real("b022Main1Var"), 1098, {111, 240}, 0x87},
};
using Elevator = Instrument<&g_elevator, 1096, 0x3, WarningLights<kElevatorFace, &g_elevator, kNight>,
                            PointerSliders<kElevatorPointer, &g_elevator, Pairing::kDayParent>,
                            WarningLights<kElevatorLamps, &g_elevator, kNight>>;

// --------------------------------------------------------------- flaps

constexpr CellGroup kFlapsCells[] = {named("f070MainVar")};
using FlapsCells = CellTable<kFlapsCells>;
constexpr LightRow kFlapsFace[] = {lit_face(&g_night, 1104)};
constexpr ShapedNeedleRow kFlapsNeedle[] = {
    {twin(1103, 1105), kLitAboveZero, {169, 164}, {57, 18}, 6, from(FlapsCells::real("f070MainVar")),
     {{155, 36, 0}, {195, 29, 10}, {239, 50, 20}, {272, 81, 30}, {290, 117, 40}, {299, 165, 50}, {288, 211, 60},
      {269, 247, 70}, {234, 275, 80}, {189, 293, 90}, {146, 294, 100}}},
};
using Flaps = Instrument<&g_flaps, 1102, 0x3, WarningLights<kFlapsFace, &g_flaps, kNight>,
                         ShapedNeedles<kFlapsNeedle, &g_flaps, Pairing::kLitParent>>;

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
constexpr ChoiceNeedleRow kPgsNeedle[] = {
    {.day = {1234, {58, 12}}, .lit = {1243, {58, 12}}, .at = {192, 189},
     .dial = {{354, 248, 0}, {156, 358, 1}, {16, 187, 2}, {158, 19, 3}, {352, 127, 4}}, .turn_limit = 6,
     .lit_first = true},
};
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
constexpr Dial kSixty = {{170, 64, 0}, {278, 171, 15}, {171, 276, 30}, {63, 171, 45}};
constexpr LightRow kClockFace[] = {lit_face(&g_night, 1079)};
constexpr ShapedNeedleRow kClockHands[] = {
    {twin(1076, 1083), kLitAboveZero, {170, 170}, {-78, 9}, 0, from(ClockCells::real("f015Main4Var")), kTwelve},
    {twin(1073, 1080), kLitAboveZero, {170, 170}, {15, 16}, 0, from(ClockCells::real("f015Main1Var")), kTwelve},
    {twin(1074, 1081), kLitAboveZero, {170, 170}, {12, 13}, 0, from(ClockCells::real("f015Main2Var")), kSixty},
    {twin(1075, 1082), kLitAboveZero, {170, 170}, {57, 10}, 0, from(ClockCells::real("f015Main3Var")), kSixty},
};
using Clock = Instrument<&g_clock, 1072, 0x3, WarningLights<kClockFace, &g_clock, kNight>,
                         ShapedNeedles<kClockHands, &g_clock, Pairing::kLitParent>>;

constexpr CellGroup kClock2Cells[] = {named("f109Main1Var"), named("f109Main2Var"), named("f109Main3Var"),
                                      named("f109Main4Var")};
using Clock2Cells = CellTable<kClock2Cells>;
constexpr Dial kClock2Minutes = {{171, 50, 0}, {292, 171, 15}, {171, 293, 30}, {46, 171, 45}};
constexpr LightRow kClock2Face[] = {lit_face(&g_night, 1091)};
constexpr ShapedNeedleRow kClock2Hands[] = {
    {twin(1090, 1095), kLitAboveZero, {107, 171}, {12, 12}, 0, {Clock2Cells::real("f109Main4Var")},
     {{107, 114, 0}, {157, 199, 5}, {56, 197, 10}}},
    {twin(1087, 1092), kLitAboveZero, {172, 171}, {14, 27}, 0, {Clock2Cells::real("f109Main1Var")},
     {{171, 50, 0}, {292, 171, 3}, {171, 293, 6}, {46, 171, 9}}},
    {twin(1088, 1093), kLitAboveZero, {172, 171}, {12, 13}, 0, {Clock2Cells::real("f109Main2Var")}, kClock2Minutes},
    {twin(1089, 1094), kLitAboveZero, {172, 171}, {51, 10}, 0, {Clock2Cells::real("f109Main3Var")}, kClock2Minutes},
};
using Clock2 = Instrument<&g_clock2, 1086, 0x3, WarningLights<kClock2Face, &g_clock2, kNight>,
                          ShapedNeedles<kClock2Hands, &g_clock2, Pairing::kLitParent>>;

}  // namespace

GaugeHeader g_trim_elev =
    kv::gauge_header("trim_elev", TrimElev::root, 265, kNoAreas.data(), kConnectWhenConnected<TrimElevCells>);
GaugeHeader g_trim_rull =
    kv::gauge_header("trim_rull", TrimRull::root, 239, kNoAreas.data(), kConnectWhenConnected<TrimRullCells>);
GaugeHeader g_trim_ail = kv::gauge_header("trim_ail", TrimAil::root, 265, kNoAreas.data(), kConnectWhenConnected<TrimAilCells>);
GaugeHeader g_elevator =
    kv::gauge_header("elevator", Elevator::root, 332, kNoAreas.data(), kConnectWhenConnected<ElevatorCells>);
GaugeHeader g_flaps = kv::gauge_header("flaps", Flaps::root, 332, kNoAreas.data(), kConnectWhenConnected<FlapsCells>);
GaugeHeader g_pgs = kv::gauge_header("pgs", Pgs::root, 382, kNoAreas.data(), kConnectWhenConnected<PgsCells>);
GaugeHeader g_clock = kv::gauge_header("clock", Clock::root, 258, kNoAreas.data(), kConnectWhenConnected<ClockCells>);
GaugeHeader g_clock2 = kv::gauge_header("clock2", Clock2::root, 344, kNoAreas.data(), kConnectWhenConnected<Clock2Cells>);

}  // namespace kvvc
