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
// Fetches a real-valued cell by name. The name must stand in kAgdCells; the b and i cells go
// through AgdCells::cell instead.
constexpr auto agd = [](const char* n) { return AgdCells::real(n); };
// Lit at level 1 only.
constexpr Lighting kAgdNight = {AgdCells::cell("iNightVar"), kEqualsOne};

// In this gauge the lit bitmap is numbered ten above its day partner, as with 1000 and 1010 here
// or 1002 and 1012 for the ball. The bars are the exception to watch: 1005 and 1015 are two
// separate images.
constexpr LightRow kAgdFace[] = {lit_face(AgdCells::cell("iNightVar"), 1010)};
// The ball shifts with f001Main2Var and turns with f001Main1Var. The shift input is held within 50
// either way, so a reading of 60 counts as 50 and gives 50 * 1.333 = 66.65. The rotation factor is
// -1, so a reading of 30 turns it by -30.
constexpr SpriteRow kAgdBall[] = {
    {.y = sprite_axis(agd("f001Main2Var"), clamped(-50, 50), 1.333),
     .rotation = sprite_axis(agd("f001Main1Var"), kAsRead, -1.0),
     .texture_scale = 0.5f, .day = 1002, .lit = 1012, .at = {91, 88}, .centre = {205, 203}},
};
// Driven by the same cell as the ball's rotation and turned about the same point, (205, 203), but
// without the ball's -1 factor. Change the cell or the centre in both places.
constexpr ShapedRow kAgdBank[] = {
    {.cell = agd("f001Main1Var"), .shape = kAsRead, .day = {1008, {9, 113}}, .lit = {1018, {9, 113}}, .at = {205, 203}},
};
// Each bar moves along one axis and has the other fixed at 0: the horizontal bar follows
// f001Main5Var on its second axis, the vertical bar f001Main4Var on its first. Neither has a lit
// bitmap, hence the 0 and kNoLook, and the false in the MovingImages argument of Agd.
constexpr MovingRow kAgdBars[] = {
    {{0, 0, fixed(0)}, {-1, 1, from(agd("f001Main5Var"))}, 1015, 0, {91, 88}, 0x87, kNoLook},  // horizontal bar
    {{-1, 1, from(agd("f001Main4Var"))}, {0, 0, fixed(0)}, 1005, 0, {91, 88}, 0x87, kNoLook},  // vertical bar
};
constexpr NightFaceRow kAgdPlate[] = {{1007, 1017, {129, 198}, 0x83, 0x87}};
// Only the second axis follows a cell; the first is held at a constant.
constexpr SliderRow kAgdSide[] = {{fixed(1.0), 0, from(agd("f001Main3Var")), 50, 1004, 1014, {44, 202}}};
// Each flag has its own cell, so any combination of the three can show at once.
constexpr LightRow kAgdFlags[] = {
    {AgdCells::cell("bAgdOffVar"), 1304, {73, 231}},
    {AgdCells::cell("bAgdOffPitchVar"), 1305, {39, 189}},
    {AgdCells::cell("bAgdOffBankVar"), 1306, {195, 60}},
};
// Declared ahead of kAgdBottom, which needs its address. The flags hang below that needle and are
// not in Agd's own list, so removing the below link would drop them from the gauge. constinit has
// the list built at compile time yet leaves it writable at run time, which constexpr would not.
constinit auto g_agd_flags = element_list<WarningLights<kAgdFlags, &g_agd, kAgdNight>>();
// The reading is negated before the dial is consulted, so a reading of 1 aims at the -1 entry,
// (243, 369), right of the point straight below the pivot. The two ends are not mirror images: 38
// pixels to one side and 36 to the other.
constexpr ShapedRow kAgdBottom[] = {
    {.cell = agd("f003MainVar"), .shape = kNegated, .day = {1001, {-252, 10}}, .lit = {1011, {-252, 10}},
     .at = {205, 89}, .dial = {{243, 369, -1}, {205, 369, 0}, {169, 369, 1}}, .turn_limit = 6,
     .below = g_agd_flags.data()},
};
using Agd = Instrument<&g_agd, 1000, 0x3, WarningLights<kAgdFace, &g_agd, kAgdNight>, Sprites<kAgdBall, &g_agd, kAgdNight>,
                       ShapedNeedles<kAgdBank, &g_agd, kAgdNight>, MovingImages<kAgdBars, &g_agd, kAgdNight, false>,
                       NightFaces<kAgdPlate, &g_agd, kAgdNight>, DisplaySliders<kAgdSide, &g_agd, kAgdNight>,
                       ShapedNeedles<kAgdBottom, &g_agd, kAgdNight>>;

// --------------------------------------------------------- agd_double

constexpr CellGroup kAgdDoubleCells[] = {named("f009Main1Var"), named("f009Main2Var")};
using AgdDoubleCells = CellTable<kAgdDoubleCells>;

// This gauge has no night cell in its own table. It follows the shared g_night, as do true_knots,
// vsi, ralt, cockpit_alt and ny below, while agd, airspeed and alt read iNightVar through their
// own tables.
constexpr LightRow kAgdDoubleFace[] = {lit_face(&g_night, 1026)};
// Laid out like kAgdBall with a tighter limit: the shift stops at 40 * 1.333 = 53.32, where the
// other ball goes on to 66.65.
constexpr SpriteRow kAgdDoubleBall[] = {
    {.y = sprite_axis(AgdDoubleCells::real("f009Main2Var"), clamped(-40, 40), 1.333),
     .rotation = sprite_axis(AgdDoubleCells::real("f009Main1Var"), kAsRead, -1.0),
     .texture_scale = 0.5f, .day = 1021, .lit = 1027, .at = {86, 99}, .centre = {192, 193}},
};
// Shares its cell and its centre, (192, 193), with the ball above, so the two must be changed
// together.
constexpr ShapedRow kAgdDoubleBank[] = {
    {.cell = AgdDoubleCells::real("f009Main1Var"), .shape = kAsRead, .day = {1023, {10, -76}}, .lit = {1029, {10, -76}},
     .at = {192, 193}},
};
// This plate is switched by kNightAtOne, while the gauge's other layers use kNight. Keep the two
// apart when editing the AgdDouble list.
constexpr NightFaceRow kAgdDoublePlate[] = {{1024, 1030, {117, 190}, 0x3, 0x87}};
using AgdDouble = Instrument<&g_agd_double, 1020, 0x3, WarningLights<kAgdDoubleFace, &g_agd_double, kNight>,
                             Sprites<kAgdDoubleBall, &g_agd_double, kNight>,
                             ShapedNeedles<kAgdDoubleBank, &g_agd_double, kNight>,
                             NightFaces<kAgdDoublePlate, &g_agd_double, kNightAtOne>>;

// ----------------------------------------------------------- airspeed

constexpr CellGroup kAirspeedCells[] = {named("iNightVar"), named("f018MainVar")};
using AirspeedCells = CellTable<kAirspeedCells>;
// Levels above 0 count as lit, so level 2 lights these layers, whereas kAgdNight is lit at level 1
// only. kAltNight follows the same rule as this one.
constexpr Lighting kAirspeedNight = {AirspeedCells::cell("iNightVar"), kAboveZero};
// Both needles read this one cell. The first has a dial of 0 to 100 and goes once round for each
// hundred, the second a dial of 0 to 600.
constexpr kv::RealCell* kIas = AirspeedCells::real("f018MainVar");

// The lit face also hides itself, as a lit half, while the level is 0 or below.
constexpr LightRow kAirspeedFace[] = {
    {.cell = flag_at_one(AirspeedCells::cell("iNightVar")), .bitmap = 1033, .at = {0, 0}, .flags = 0x87, .look = kLitHalf},
};
// Lit half first: the day half is its child.
constexpr ShapedRow kAirspeedNeedles[] = {
    {.cell = kIas, .shape = kAirspeedHundreds, .day = {1034, {66, 14}}, .lit = {1035, {66, 14}}, .at = {209, 204},
     .dial = {{209, 33, 0}, {370, 151, 20}, {308, 341, 40}, {110, 340, 60}, {47, 150, 80}, {209, 33, 100}},
     .lit_first = true},
    {.cell = kIas, .shape = kAirspeedRange, .day = {1036, {43, 21}}, .lit = {1037, {43, 21}}, .at = {209, 204},
     .dial = {{208, 94, 0}, {148, 288, 600}}, .lit_first = true},
};
using Airspeed = Instrument<&g_airspeed, 1032, 0x3, WarningLights<kAirspeedFace, &g_airspeed, kAirspeedNight>,
                            ShapedNeedles<kAirspeedNeedles, &g_airspeed, kAirspeedNight>>;

// --------------------------------------------------------- true_knots

constexpr CellGroup kTrueKnotsCells[] = {named("f108MainVar")};
using TrueKnotsCells = CellTable<kTrueKnotsCells>;
constexpr LightRow kTrueKnotsFace[] = {lit_face(&g_night, 1231)};
// The clamp matches the ends of the dial, so a reading of 550 stays at the 500 mark. The marks run
// clockwise from straight above the pivot, and 500 lies just short of 0; without the clamp a high
// reading could pass for a low one.
constexpr ShapedRow kTrueKnotsNeedle[] = {
    {.cell = TrueKnotsCells::real("f108MainVar"), .shape = clamped(0, 500), .day = {1230, {72, 16}},
     .lit = {1232, {72, 16}}, .at = {184, 186},
     .dial = {{183, 14, 0}, {243, 25, 100}, {343, 248, 200}, {111, 342, 300}, {31, 105, 400}, {133, 21, 500}},
     .turn_limit = 6},
};
using TrueKnots = Instrument<&g_true_knots, 1229, 0x3, WarningLights<kTrueKnotsFace, &g_true_knots, kNight>,
                             ShapedNeedles<kTrueKnotsNeedle, &g_true_knots, kNight>>;

// ---------------------------------------------------------------- alt

constexpr CellGroup kAltCells[] = {
    named("iNightVar"),   named("f019Main1Var"),   named("f019Main2Var"),
    named("f020MainVar"), named("b020Sw1MainVar"), named("b020Sw2MainVar"),
};
using AltCells = CellTable<kAltCells>;
constexpr Lighting kAltNight = {AltCells::cell("iNightVar"), kAboveZero};
// Feeds the three altitude drums and the pointer, so both displays come from one reading.
constexpr kv::RealCell* kAltitude = AltCells::real("f019Main1Var");
// The four pressure drums each pick one digit. For 1013 the units drum gets 1013 mod 10 = 3, the
// tens 13 * 0.1 cut to 1, the hundreds 13 * 0.01 cut to 0, and the thousands 1.
constexpr kv::RealCell* kPressure = AltCells::real("f019Main2Var");

constexpr LightRow kAltFace[] = {
    {.cell = flag_at_one(AltCells::cell("iNightVar")), .bitmap = 1055, .at = {0, 0}, .flags = 0x87, .look = kLitHalf},
};
// Readings below 0 count as 0 on the altitude drums. At 12340 the hundreds drum gets 340 * 0.01 =
// 3.4; it alone has no whole(), so it rolls between figures. The thousands drum gets 12.34 cut to
// 12, then 12 mod 10 = 2, and the last drum gets 1.
constexpr Shape kAboveSea = {.lo = 0};
// The pressure drums (units, tens, hundreds, thousands) and the altitude
// drums (hundreds, thousands, ten-thousands symbol), fixed sideways.
constexpr MovingRow kAltDrums[] = {
    drum(kPressure, kAsRead.remainder(10).whole(), 0, 9, 1046, 1063, {283, 233}),
    drum(kPressure, kAsRead.remainder(100).times(0.1).whole(), 0, 9, 1048, 1065, {265, 233}),
    drum(kPressure, kAsRead.remainder(1000).times(0.01).whole(), 0, 9, 1050, 1067, {247, 233}),
    drum(kPressure, whole_below(0.001), 0, 10, 1052, 1069, {229, 233}),
    drum(kAltitude, kAboveSea.remainder(1000).times(0.01), 10.5, -0.28, 1040, 1057, {152, 160}),
    drum(kAltitude, kAboveSea.times(0.001).whole().remainder(10), 9, 0, 1042, 1059, {121, 177}),
    drum(kAltitude, kAboveSea.times(0.0001).whole().as_symbol(), 11, 0, 1044, 1061, {84, 177}),
};
// The first needle turns about the dial's pivot with the altitude. The second turns with
// f020MainVar about (54, 357), inside the two click areas of kAltKnob.
constexpr ShapedRow kAltNeedles[] = {
    {.cell = kAltitude, .shape = kAltitudePointer, .day = {1039, {138, 10}}, .lit = {1056, {138, 10}},
     .at = {200, 196}},
    {.cell = AltCells::real("f020MainVar"), .shape = kAsRead, .day = {1054, {33, 33}}, .lit = {1071, {33, 33}},
     .at = {54, 357}, .turn_limit = 6},
};
// Two halves side by side, each pulsing its own cell. The left one starts at x 23 and is 33 wide,
// so it ends where the right one begins, at 56; move or resize them together to avoid a gap or an
// overlap.
constexpr PulseRow kAltKnob[] = {
    {AltCells::cell("b020Sw1MainVar"), {23, 325, 33, 66}, kv::kCursorDown},
    {AltCells::cell("b020Sw2MainVar"), {56, 325, 33, 66}, kv::kCursorUp},
};
using Alt = Instrument<&g_alt, 1038, 0x3, WarningLights<kAltFace, &g_alt, kAltNight>, MovingImages<kAltDrums, &g_alt, kAltNight>,
                       ShapedNeedles<kAltNeedles, &g_alt, kAltNight>>;
// The tooltip list is empty on purpose of layout: the areas are the second argument. This is the
// only gauge here with mouse areas; the others pass kNoAreas.
constexpr auto kAltMouse = mouse_list(tooltips<>(), areas<PulseButtons<kAltKnob>>());

// ---------------------------------------------------------------- vsi

constexpr CellGroup kVsiCells[] = {named("f021MainVar")};
using VsiCells = CellTable<kVsiCells>;
constexpr LightRow kVsiFace[] = {lit_face(&g_night, 1115)};
// Zero points straight left, climb goes over the top and descent round the bottom. The scale is
// uneven: the first 500 takes about 37 degrees, while 4000 to 6000 takes about 31. The two 6000
// marks lie only 25 pixels apart, so the range shape matters to keep the ends distinct.
constexpr ShapedRow kVsiNeedle[] = {
    {.cell = VsiCells::real("f021MainVar"), .shape = kVerticalSpeedRange, .day = {1114, {60, 12}},
     .lit = {1116, {60, 12}}, .at = {179, 175},
     .dial = {{327, 187, -6000}, {299, 260, -4000}, {202, 319, -2000}, {108, 305, -1000}, {61, 261, -500},
              {30, 175, 0}, {60, 85, 500}, {107, 42, 1000}, {202, 28, 2000}, {300, 87, 4000}, {327, 162, 6000}},
     .turn_limit = 6},
};
using Vsi = Instrument<&g_vsi, 1113, 0x3, WarningLights<kVsiFace, &g_vsi, kNight>,
                       ShapedNeedles<kVsiNeedle, &g_vsi, kNight>>;

// --------------------------------------------------------------- ralt

constexpr CellGroup kRaltCells[] = {named("f013MainVar"), named("b013MainVar"), named("f013Main1Var")};
using RaltCells = CellTable<kRaltCells>;
// Shared by the index and the pointer, so equal readings put both at the same mark. The scale
// favours low heights: 0 to 100 takes about 97 degrees, 1000 to 5000 only about 58.
constexpr Dial kRadarDial = {{212, 360, 0}, {65, 187, 100}, {263, 74, 200}, {312, 104, 500}, {358, 189, 1000},
                             {305, 327, 5000}};
constexpr LightRow kRaltFace[] = {lit_face(&g_night, 1110)};
// The flag has a cell of its own and does not depend on the height reading.
constexpr LightRow kRaltFlag[] = {{RaltCells::cell("b013MainVar"), 1108, {178, 265}, 0x83}};
// Has no lit bitmap and keeps one look, which is why Ralt passes false for this layer. Its reading
// is used as read, while the pointer's goes through kRadarRange.
constexpr ShapedRow kRaltIndex[] = {
    {.cell = RaltCells::real("f013Main1Var"), .shape = kAsRead, .day = {1303, {0, 10}}, .at = {211, 204},
     .dial = kRadarDial, .flags = 0x87, .look = kNoLook},
};
constexpr ShapedRow kRaltPointer[] = {
    {.cell = RaltCells::real("f013MainVar"), .shape = kRadarRange, .day = {1107, {22, 23}}, .lit = {1111, {22, 23}},
     .at = {211, 204}, .dial = kRadarDial, .turn_limit = 6},
};
using Ralt = Instrument<&g_ralt, 1106, 0x3, WarningLights<kRaltFace, &g_ralt, kNight>, WarningLights<kRaltFlag, &g_ralt, kNight>,
                        ShapedNeedles<kRaltIndex, &g_ralt, kNight, false>, ShapedNeedles<kRaltPointer, &g_ralt, kNight>>;

// -------------------------------------------------------- cockpit_alt

constexpr CellGroup kCabinCells[] = {named("f071MainVar")};
using CabinCells = CellTable<kCabinCells>;
constexpr LightRow kCabinFace[] = {lit_face(&g_night, 1119)};
// Zero is straight below the pivot and the marks run clockwise, with 30000 near the top. The clamp
// matches the dial, so 60000 stays at the 50000 mark.
constexpr ShapedRow kCabinNeedle[] = {
    {.cell = CabinCells::real("f071MainVar"), .shape = clamped(0, 50000), .day = {1118, {65, 20}},
     .lit = {1120, {65, 20}}, .at = {171, 173},
     .dial = {{171, 296, 0}, {68, 248, 10000}, {57, 125, 20000}, {170, 48, 30000}, {286, 123, 40000},
              {279, 229, 50000}}},
};
using Cabin = Instrument<&g_cockpit_alt, 1117, 0x3, WarningLights<kCabinFace, &g_cockpit_alt, kNight>,
                         ShapedNeedles<kCabinNeedle, &g_cockpit_alt, kNight>>;

// ----------------------------------------------------------------- ny

constexpr CellGroup kNyCells[] = {named("f103MainVar")};
using NyCells = CellTable<kNyCells>;
constexpr LightRow kNyFace[] = {lit_face(&g_night, 1219)};
// One dial point for each whole unit, with 1 straight left of the pivot. The ends, -2 and 4, are
// only 40 pixels apart, so the clamp keeps a reading of 5 at the 4 mark and out of the gap between
// them.
constexpr ShapedRow kNyNeedle[] = {
    {.cell = NyCells::real("f103MainVar"), .shape = clamped(-2, 4), .day = {1218, {72, 26}}, .lit = {1220, {72, 26}},
     .at = {151, 149},
     .dial = {{303, 169, -2}, {221, 286, -1}, {72, 279, 0}, {0, 149, 1}, {74, 20, 2}, {220, 15, 3}, {303, 129, 4}},
     .turn_limit = 6},
};
using Ny = Instrument<&g_ny, 1217, 0x3, WarningLights<kNyFace, &g_ny, kNight>, ShapedNeedles<kNyNeedle, &g_ny, kNight>>;

}  // namespace

// The headers stand outside the unnamed namespace because the layers above already refer to them
// by address, and each header in turn takes its instrument's root. agd alone connects through
// ConnectWithPanel; the other eight use kConnectWhenConnected.
GaugeHeader g_agd = kv::gauge_header("agd", Agd::root, 420, kNoAreas.data(),
                                     services<ConnectWithPanel<&AgdCells::connect>>);
// The table named in kConnectWhenConnected must be the one this gauge's rows read from, or their
// cells would not be the ones connected.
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
