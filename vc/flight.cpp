// The flight instruments: attitude indicators, airspeed, true airspeed,
// altimeter, vertical speed, radar altimeter, cabin altitude, load factor.
#include "vc/vc.h"

namespace kvvc {
namespace {

// ---------------------------------------------------------------- agd

constexpr CellGroup kAgdCells[] = {
    named("iNightVar"),    named("f003MainVar"), named("f001Main1Var"),    named("f001Main2Var"),
    named("f001Main3Var"), named("f001Main4Var"), named("f001Main5Var"),   named("bAgdOffVar"),
    named("bAgdOffPitchVar"), named("bAgdOffBankVar"),
};
using AgdCells = CellTable<kAgdCells>;
constexpr auto agd = [](const char* n) { return AgdCells::real(n); };
constexpr LitRule kAgdLight = lit_at_one(AgdCells::cell("iNightVar"));
constexpr Lighting kAgdNight = {AgdCells::cell("iNightVar"), kEqualsOne};

constexpr LightRow kAgdFace[] = {lit_face(AgdCells::cell("iNightVar"), 1010)};
constexpr SpriteRow kAgdBall[] = {
    {twin(1002, 1012), kAgdLight, {91, 88}, {205, 203}, 0.5f, kNoAxis,
     {from(agd("f001Main2Var"), clamped(-50, 50)), 1.333}, {from(agd("f001Main1Var")), -1.0}, kApplyOnY},
};
constexpr ShapedNeedleRow kAgdBank[] = {
    {twin(1008, 1018), kAgdLight, {205, 203}, {9, 113}, 0, from(agd("f001Main1Var"))},
};
constexpr DrumRow kAgdBars[] = {
    {single(1015, 0x87), kNoRule, {91, 88}, {0, 0}, fixed(0), {-1, 1}, from(agd("f001Main5Var"))},
    {single(1005, 0x87), kNoRule, {91, 88}, {-1, 1}, from(agd("f001Main4Var")), {0, 0}, fixed(0)},
};
constexpr NightFaceRow kAgdPlate[] = {{1007, 1017, {129, 198}, 0x83, 0x87}};
constexpr PointerSliderRow kAgdSide[] = {
    {twin(1004, 1014), kAgdLight, {44, 202}, fixed(1.0), 0, from(agd("f001Main3Var")), 50},
};
constexpr LightRow kAgdFlags[] = {
    {AgdCells::cell("bAgdOffVar"), 1304, {73, 231}},
    {AgdCells::cell("bAgdOffPitchVar"), 1305, {39, 189}},
    {AgdCells::cell("bAgdOffBankVar"), 1306, {195, 60}},
};
constexpr ShapedNeedleRow kAgdBottom[] = {
    {twin(1001, 1011), kAgdLight, {205, 89}, {-252, 10}, 6, from(agd("f003MainVar"), kAsRead.negated()),
     {{243, 369, -1}, {205, 369, 0}, {169, 369, 1}}},
};
using AgdFlags = WarningLights<kAgdFlags, &g_agd, kAgdNight>;
using Agd = Instrument<&g_agd, 1000, 0x3, WarningLights<kAgdFace, &g_agd, kAgdNight>, Sprites<kAgdBall, &g_agd, Pairing::kDayParent>,
                       ShapedNeedles<kAgdBank, &g_agd, Pairing::kDayParent>, Drums<kAgdBars, &g_agd, Pairing::kSingle>,
                       NightFaces<kAgdPlate, &g_agd, kAgdNight>, PointerSliders<kAgdSide, &g_agd, Pairing::kDayParent>,
                       ShapedNeedles<kAgdBottom, &g_agd, Pairing::kDayParent, Under<AgdFlags>>>;

// --------------------------------------------------------- agd_double

constexpr CellGroup kAgdDoubleCells[] = {named("f009Main1Var"), named("f009Main2Var")};
using AgdDoubleCells = CellTable<kAgdDoubleCells>;

constexpr LightRow kAgdDoubleFace[] = {lit_face(&g_night, 1026)};
constexpr SpriteRow kAgdDoubleBall[] = {
    {twin(1021, 1027), kLitAboveZero, {86, 99}, {192, 193}, 0.5f, kNoAxis,
     {from(AgdDoubleCells::real("f009Main2Var"), clamped(-40, 40)), 1.333},
     {from(AgdDoubleCells::real("f009Main1Var")), -1.0}, kApplyOnY},
};
constexpr ShapedNeedleRow kAgdDoubleBank[] = {
    {twin(1023, 1029), kLitAboveZero, {192, 193}, {10, -76}, 0, from(AgdDoubleCells::real("f009Main1Var"))},
};
constexpr NightFaceRow kAgdDoublePlate[] = {{1024, 1030, {117, 190}, 0x3, 0x87}};
using AgdDouble = Instrument<&g_agd_double, 1020, 0x3, WarningLights<kAgdDoubleFace, &g_agd_double, kNight>,
                             Sprites<kAgdDoubleBall, &g_agd_double, Pairing::kDayParent>,
                             ShapedNeedles<kAgdDoubleBank, &g_agd_double, Pairing::kDayParent>,
                             NightFaces<kAgdDoublePlate, &g_agd_double, kNightAtOne>>;

// ----------------------------------------------------------- airspeed

constexpr CellGroup kAirspeedCells[] = {named("iNightVar"), named("f018MainVar")};
using AirspeedCells = CellTable<kAirspeedCells>;
constexpr LitRule kAirspeedLight = lit_at_night(AirspeedCells::cell("iNightVar"));
constexpr Lighting kAirspeedNight = {AirspeedCells::cell("iNightVar"), kAboveZero};
constexpr Source kIas = from(AirspeedCells::real("f018MainVar"), clamped(0, 600));

// The lit face also hides itself, as a lit half, while the level is 0 or below.
constexpr LightRow kAirspeedFace[] = {
    {.cell = flag_at_one(AirspeedCells::cell("iNightVar")), .bitmap = 1033, .at = {0, 0}, .flags = 0x87, .look = kLitHalf},
};
constexpr ShapedNeedleRow kAirspeedNeedles[] = {
    {twin(1034, 1035), kAirspeedLight, {209, 204}, {66, 14}, 0, from(kIas.cell, kIas.shape.remainder(100)),
     {{209, 33, 0}, {370, 151, 20}, {308, 341, 40}, {110, 340, 60}, {47, 150, 80}, {209, 33, 100}}},
    {twin(1036, 1037), kAirspeedLight, {209, 204}, {43, 21}, 0, kIas, {{208, 94, 0}, {148, 288, 600}}},
};
using Airspeed = Instrument<&g_airspeed, 1032, 0x3, WarningLights<kAirspeedFace, &g_airspeed, kAirspeedNight>,
                            ShapedNeedles<kAirspeedNeedles, &g_airspeed, Pairing::kLitParent>>;

// --------------------------------------------------------- true_knots

constexpr CellGroup kTrueKnotsCells[] = {named("f108MainVar")};
using TrueKnotsCells = CellTable<kTrueKnotsCells>;
constexpr LightRow kTrueKnotsFace[] = {lit_face(&g_night, 1231)};
constexpr ShapedNeedleRow kTrueKnotsNeedle[] = {
    {twin(1230, 1232), kLitAboveZero, {184, 186}, {72, 16}, 6, from(TrueKnotsCells::real("f108MainVar"), clamped(0, 500)),
     {{183, 14, 0}, {243, 25, 100}, {343, 248, 200}, {111, 342, 300}, {31, 105, 400}, {133, 21, 500}}},
};
using TrueKnots = Instrument<&g_true_knots, 1229, 0x3, WarningLights<kTrueKnotsFace, &g_true_knots, kNight>,
                             ShapedNeedles<kTrueKnotsNeedle, &g_true_knots, Pairing::kDayParent>>;

// ---------------------------------------------------------------- alt

constexpr CellGroup kAltCells[] = {
    named("iNightVar"),   named("f019Main1Var"),   named("f019Main2Var"),
    named("f020MainVar"), named("b020Sw1MainVar"), named("b020Sw2MainVar"),
};
using AltCells = CellTable<kAltCells>;
constexpr LitRule kAltLight = lit_at_night(AltCells::cell("iNightVar"));
constexpr Lighting kAltNight = {AltCells::cell("iNightVar"), kAboveZero};
constexpr kv::RealCell* kAltitude = AltCells::real("f019Main1Var");
constexpr kv::RealCell* kPressure = AltCells::real("f019Main2Var");
constexpr Shape kAboveSea = {.lo = 0};

constexpr LightRow kAltFace[] = {
    {.cell = flag_at_one(AltCells::cell("iNightVar")), .bitmap = 1055, .at = {0, 0}, .flags = 0x87, .look = kLitHalf},
};
// Drums stand still sideways (x value -1 on the range 0 to 0).
constexpr DrumRow drum(Twin art, Point at, Range y, Source value) {
    return {art, kAltLight, at, {0, 0}, fixed(-1), y, value};
}
constexpr DrumRow kAltDrums[] = {
    drum(twin(1046, 1063), {283, 233}, {0, 9}, from(kPressure, kAsRead.remainder(10).whole())),
    drum(twin(1048, 1065), {265, 233}, {0, 9}, from(kPressure, kAsRead.remainder(100).times(0.1).whole())),
    drum(twin(1050, 1067), {247, 233}, {0, 9}, from(kPressure, kAsRead.remainder(1000).times(0.01).whole())),
    drum(twin(1052, 1069), {229, 233}, {0, 10}, from(kPressure, whole_below(0.001))),
    drum(twin(1040, 1057), {152, 160}, {10.5, -0.28}, from(kAltitude, kAboveSea.remainder(1000).times(0.01))),
    drum(twin(1042, 1059), {121, 177}, {9, 0}, from(kAltitude, kAboveSea.times(0.001).whole().remainder(10))),
    drum(twin(1044, 1061), {84, 177}, {11, 0}, from(kAltitude, kAboveSea.times(0.0001).whole().as_symbol())),
};
constexpr ShapedNeedleRow kAltNeedles[] = {
    {twin(1039, 1056), kAltLight, {200, 196}, {138, 10}, 0, from(kAltitude, kAltitudePointer)},
    {twin(1054, 1071), kAltLight, {54, 357}, {33, 33}, 6, from(AltCells::real("f020MainVar"))},
};
constexpr PulseRow kAltKnob[] = {
    {AltCells::cell("b020Sw1MainVar"), {23, 325, 33, 66}, kv::kCursorDown},
    {AltCells::cell("b020Sw2MainVar"), {56, 325, 33, 66}, kv::kCursorUp},
};
using Alt = Instrument<&g_alt, 1038, 0x3, WarningLights<kAltFace, &g_alt, kAltNight>, Drums<kAltDrums, &g_alt, Pairing::kDayParent>,
                       ShapedNeedles<kAltNeedles, &g_alt, Pairing::kDayParent>>;
constexpr auto kAltMouse = mouse_list(tooltips<>(), areas<PulseButtons<kAltKnob>>());

// ---------------------------------------------------------------- vsi

constexpr CellGroup kVsiCells[] = {named("f021MainVar")};
using VsiCells = CellTable<kVsiCells>;
constexpr LightRow kVsiFace[] = {lit_face(&g_night, 1115)};
constexpr ShapedNeedleRow kVsiNeedle[] = {
    {twin(1114, 1116), kLitAboveZero, {179, 175}, {60, 12}, 6, from(VsiCells::real("f021MainVar"), clamped(-6000, 6000)),
     {{327, 187, -6000}, {299, 260, -4000}, {202, 319, -2000}, {108, 305, -1000}, {61, 261, -500}, {30, 175, 0},
      {60, 85, 500}, {107, 42, 1000}, {202, 28, 2000}, {300, 87, 4000}, {327, 162, 6000}}},
};
using Vsi = Instrument<&g_vsi, 1113, 0x3, WarningLights<kVsiFace, &g_vsi, kNight>,
                       ShapedNeedles<kVsiNeedle, &g_vsi, Pairing::kDayParent>>;

// --------------------------------------------------------------- ralt

constexpr CellGroup kRaltCells[] = {named("f013MainVar"), named("b013MainVar"), named("f013Main1Var")};
using RaltCells = CellTable<kRaltCells>;
constexpr Dial kRadarDial = {{212, 360, 0}, {65, 187, 100}, {263, 74, 200}, {312, 104, 500}, {358, 189, 1000},
                             {305, 327, 5000}};
constexpr LightRow kRaltFace[] = {lit_face(&g_night, 1110)};
constexpr LightRow kRaltFlag[] = {{RaltCells::cell("b013MainVar"), 1108, {178, 265}, 0x83}};
constexpr ShapedNeedleRow kRaltIndex[] = {
    {single(1303, 0x87), kNoRule, {211, 204}, {0, 10}, 0, from(RaltCells::real("f013Main1Var")), kRadarDial},
};
constexpr ShapedNeedleRow kRaltPointer[] = {
    {twin(1107, 1111), kLitAboveZero, {211, 204}, {22, 23}, 6, from(RaltCells::real("f013MainVar"), clamped(0, 5000)), kRadarDial},
};
using Ralt = Instrument<&g_ralt, 1106, 0x3, WarningLights<kRaltFace, &g_ralt, kNight>, WarningLights<kRaltFlag, &g_ralt, kNight>,
                        ShapedNeedles<kRaltIndex, &g_ralt, Pairing::kSingle>,
                        ShapedNeedles<kRaltPointer, &g_ralt, Pairing::kDayParent>>;

// -------------------------------------------------------- cockpit_alt

constexpr CellGroup kCabinCells[] = {named("f071MainVar")};
using CabinCells = CellTable<kCabinCells>;
constexpr LightRow kCabinFace[] = {lit_face(&g_night, 1119)};
constexpr ShapedNeedleRow kCabinNeedle[] = {
    {twin(1118, 1120), kLitAboveZero, {171, 173}, {65, 20}, 0, from(CabinCells::real("f071MainVar"), clamped(0, 50000)),
     {{171, 296, 0}, {68, 248, 10000}, {57, 125, 20000}, {170, 48, 30000}, {286, 123, 40000}, {279, 229, 50000}}},
};
using Cabin = Instrument<&g_cockpit_alt, 1117, 0x3, WarningLights<kCabinFace, &g_cockpit_alt, kNight>,
                         ShapedNeedles<kCabinNeedle, &g_cockpit_alt, Pairing::kDayParent>>;

// ----------------------------------------------------------------- ny

constexpr CellGroup kNyCells[] = {named("f103MainVar")};
using NyCells = CellTable<kNyCells>;
constexpr LightRow kNyFace[] = {lit_face(&g_night, 1219)};
constexpr ShapedNeedleRow kNyNeedle[] = {
    {twin(1218, 1220), kLitAboveZero, {151, 149}, {72, 26}, 6, from(NyCells::real("f103MainVar"), clamped(-2, 4)),
     {{303, 169, -2}, {221, 286, -1}, {72, 279, 0}, {0, 149, 1}, {74, 20, 2}, {220, 15, 3}, {303, 129, 4}}},
};
using Ny = Instrument<&g_ny, 1217, 0x3, WarningLights<kNyFace, &g_ny, kNight>, ShapedNeedles<kNyNeedle, &g_ny, Pairing::kDayParent>>;

}  // namespace

GaugeHeader g_agd = kv::gauge_header("agd", Agd::root, 420, kNoAreas.data(),
                                     services<ConnectWithPanel<&AgdCells::connect>>);
GaugeHeader g_agd_double =
    kv::gauge_header("agd_double", AgdDouble::root, 291, kNoAreas.data(), kConnectWhenConnected<AgdDoubleCells>);
GaugeHeader g_airspeed = kv::gauge_header("airspeed", Airspeed::root, 414, kNoAreas.data(), kConnectWhenConnected<AirspeedCells>);
GaugeHeader g_alt = kv::gauge_header("alt", Alt::root, 344, kAltMouse.data(), kConnectWhenConnected<AltCells>);
GaugeHeader g_cockpit_alt = kv::gauge_header("cockpit_alt", Cabin::root, 348, kNoAreas.data(), kConnectWhenConnected<CabinCells>);
GaugeHeader g_ny = kv::gauge_header("ny", Ny::root, 306, kNoAreas.data(), kConnectWhenConnected<NyCells>);
GaugeHeader g_ralt = kv::gauge_header("ralt", Ralt::root, 337, kNoAreas.data(), kConnectWhenConnected<RaltCells>);
GaugeHeader g_true_knots =
    kv::gauge_header("true_knots", TrueKnots::root, 367, kNoAreas.data(), kConnectWhenConnected<TrueKnotsCells>);
GaugeHeader g_vsi = kv::gauge_header("vsi", Vsi::root, 357, kNoAreas.data(), kConnectWhenConnected<VsiCells>);

}  // namespace kvvc
