// korvan_navigator: the navigator's station panel, one gauge `Main`.
//
// Altimeter with its drums and pressure knob, airspeed and true airspeed,
// radar altimeter with index, lamp and knob, the two radio magnetic
// indicators and the chronometer, over the day panel and its lit overlay.
// Every instrument is a chain: each element lies over (is the child of) the
// one before. Night is `bNightSwRadioVar` equal to 1.
#include "framework/controls/kit.h"

namespace {

using kv::GaugeHeader;
using namespace kv::kit;

constexpr CellGroup kCellGroups[] = {
    named("bNightSwRadioVar"), named("fSpdKnotVar"),     named("fSpdKnot10Var"),   named("fSpdTrueVar"),
    named("fNavAltVar"),       named("fNavAltPressVar"), named("fRadioAltVar"),    named("fRadioAltSetVar"),
    named("bRadioAltLightVar"), named("fArk2HdgVar"),    named("fArk2HdgSmVar"),   named("fArk2Needle1Var"),
    named("fArk2Needle2Var"),  named("bArk2OffVar"),     named("fArk1HdgVar"),     named("fArk1Needle1Var"),
    named("fArk1Needle2Var"),  named("fClockHourVar"),   named("fClockMinuteVar"), named("fClockSecondVar"),
    named("fClockArrowVar"),   named("b020Sw1MainVar"),  named("b020Sw2MainVar"),  named("b014Sw1MainVar"),
    named("b014Sw2MainVar"),   named("b014SwMainVar"),   named("b016Sw2MainVar"),  named("b016Sw1MainVar"),
    named("b017SwMainVar"),
};
using Cells = CellTable<kCellGroups>;
constexpr kv::IntCell* cell(std::string_view name) { return Cells::cell(name); }
constexpr kv::RealCell* real(std::string_view name) { return Cells::real(name); }

constexpr Lighting kNight = {cell("bNightSwRadioVar"), kEqualsOne};

extern GaugeHeader g_main;
constexpr GaugeHeader* G = &g_main;

// ------------------------------------------------------------------ dials

constexpr Point kAirspeedPivot = {837, 192};
constexpr Point kTruePivot = {990, 192};
constexpr Point kRadarPivot = {680, 341};

// One clockwise turn per 1000 knots: 0 and 1000 share the 12 o'clock point.
constexpr Dial kAirspeedDial = around(kAirspeedPivot, {{-1, -51, 0}, {30, -42, 100}, {49, -16, 200}, {47, 16, 300},
                                                       {29, 40, 400}, {-1, 51, 500}, {-29, 41, 600}, {-49, 16, 700},
                                                       {-49, -15, 800}, {-31, -41, 900}, {-1, -51, 1000}});
constexpr Dial kTrueDial = around(kTruePivot, {{0, -51, 0}, {18, -49, 100}, {48, -21, 150}, {49, 21, 200},
                                               {20, 50, 250}, {-22, 49, 300}, {-49, 18, 350}, {-48, -23, 400},
                                               {-16, -49, 450}});
constexpr Dial kRadarDial = around(kRadarPivot, {{3, 57, 0}, {-22, 51, 25}, {-41, 36, 50}, {-52, 16, 75},
                                                 {-54, -8, 100}, {-46, -31, 125}, {-28, -48, 150}, {-4, -55, 175},
                                                 {20, -52, 200}, {40, -41, 500}, {58, -9, 1000}, {58, 5, 2000},
                                                 {55, 20, 3000}, {47, 33, 4000}, {38, 44, 5000}});

// The radio height the pointer and the tooltip show: whole feet (toward
// zero), at most 5000.
constexpr Shape kRadioHeight = {.hi = 5000, .truncated = true};

// ------------------------------------------------------------- tooltips

constexpr TipArg kAltitude = number_arg(real("fNavAltVar"));
constexpr TipArg kPressure = number_arg(real("fNavAltPressVar"), kPressureInHg);

constexpr LiveTipRow kAltimeterTip[] = {
    live_tip("Altitude Indicator: Alt: %1!1.0f! Feet, Pressure: %2!1.2f! InHg", {617, 125, 130, 130}, kAltitude,
             kPressure),
};
constexpr LiveTipRow kSpeedAndRadarTips[] = {
    live_tip("Airspeed Indicator: %1!1.0f! Kt", {775, 130, 130, 130}, number_arg(real("fSpdKnotVar"))),
    live_tip("True Airspeed Indicator: %1!1.0f! Kt", {927, 127, 130, 130}, number_arg(real("fSpdTrueVar"))),
    live_tip("Radar Altimeter: %1!1.0f! Feet", {617, 275, 130, 130}, number_arg(real("fRadioAltVar"), kRadioHeight)),
};
constexpr LiveTipRow kPlainTips[] = {
    plain_tip("Radio Magnetic Indicator", {778, 282, 130, 130}),
    plain_tip("Dual Radio Magnetic Indicator", {928, 282, 130, 130}),
    plain_tip("Chronometer", {1076, 157, 90, 90}),
};

// ------------------------------------------------------------- controls

// The pressure-setting knob: 15 degrees a delivery, each half pulsing its
// request.
constexpr TurnKnobRow kPressureKnob[] = {
    {cell("b020Sw1MainVar"), cell("b020Sw2MainVar"),
     live_tip("Altimeter Pressure Handle: Pressure: %1!1.2f! InHg", {610, 232, 30, 30}, kPressure),
     {0, 0, 15, 30}, {15, 0, 15, 30}, 15},
};
using PressureKnob = TurnKnobs<kPressureKnob>;

constexpr PulseRow kRadarLeft[] = {{cell("b014Sw1MainVar"), {597, 382, 10, 30}, kv::kCursorDown}};
// The push area holds the delivered event flags masked with the click bit.
constexpr HoldRow kRadarPush[] = {{cell("b014SwMainVar"), {}, {607, 382, 10, 30}, int32_t(kv::kEvClick), kv::kPressHold,
                                   kv::kCursorHand}};
constexpr PulseRow kRadarRight[] = {{cell("b014Sw2MainVar"), {617, 382, 10, 30}, kv::kCursorUp}};
constexpr PulseRow kClockKnob[] = {
    {cell("b016Sw1MainVar"), {1064, 224, 15, 30}, kv::kCursorDown},
    {cell("b016Sw2MainVar"), {1079, 224, 15, 30}, kv::kCursorUp},
};
constexpr PushRow kClockButton[] = {{cell("b017SwMainVar"), {}, {1146, 156, 20, 20}}};

// ----------------------------------------------------------- instruments

// Every instrument is a chain, each row lying over the one before; every
// picture is single and self-lit at night unless it is a day/lit pair.

// A needle about `at` taking its shaped cell as the angle, or on `dial`.
constexpr Single<ShapedRow> needle_on(kv::RealCell* cell, Shape shape, NeedleArt art, Point at, Dial dial = {},
                                      int32_t turn_limit = 0) {
    return single(ShapedRow{.cell = cell, .shape = shape, .day = art, .at = at, .dial = dial,
                            .turn_limit = turn_limit});
}
constexpr Single<ShapedRow> hand(const char* name, double degrees_per_unit, NeedleArt art, Point at) {
    return needle_on(real(name), {.scale = degrees_per_unit}, art, at);
}
// A vertical strip of digits behind its window, scrolled over `y` by its
// shaped cell.
constexpr Single<MovingRow> drum_on(kv::RealCell* cell, Shape shape, double y_end, uint32_t bitmap, Point at) {
    return single(MovingRow{kStillAxis, {0, y_end, from(cell, shape)}, bitmap, 0, at});
}

constexpr auto kAirspeed = std::tuple{
    needle_on(real("fSpdKnotVar"), kAsRead, {1003, {17, 10}}, kAirspeedPivot, kAirspeedDial),
    needle_on(real("fSpdKnot10Var"), kAsRead, {1002, {22, 3}}, kAirspeedPivot, kAirspeedDial),
};
constexpr auto kTrueAirspeed = std::tuple{
    needle_on(real("fSpdTrueVar"), kAsRead, {1002, {22, 3}}, kTruePivot, kTrueDial),
};
constexpr auto kKnob = std::tuple{
    ShapedRow{.cell = nullptr, .shape = kAsRead, .day = {1033, {10, 11}}, .lit = {1034, {10, 11}}, .at = {624, 245},
              .held = PressureKnob::angle(0)},
};

// Altitude a and pressure setting p (hundredths of an inch) on their drums:
// the hundreds turn with a mod 1000; the thousands and ten-thousands step by
// digit, the ten-thousands strip holding one cell before its 0; the pressure
// units turn with p mod 10, its other drums step. The pointer turns once per
// 1000 feet.
constexpr kv::RealCell* kAlt = real("fNavAltVar");
constexpr kv::RealCell* kPress = real("fNavAltPressVar");
constexpr auto kAltimeter = std::tuple{
    drum_on(kAlt, turning(1000), 1000, 1004, {662, 174}),
    drum_on(kAlt, stepping(10000, 0.001), 10, 1006, {651, 180}),
    drum_on(kAlt, stepping(100000, 0.0001, 1), 11, 1008, {639, 180}),
    drum_on(kPress, turning(10), 10, 1011, {706, 200}),
    drum_on(kPress, stepping(100, 0.1), 10, 1011, {700, 200}),
    drum_on(kPress, stepping(1000, 0.01), 10, 1011, {694, 200}),
    drum_on(kPress, stepping(10000, 0.001), 10, 1011, {688, 200}),
    needle_on(kAlt, altimeter_pointer(0), {1010, {2, 45}}, {678, 186}),
};
constexpr auto kRadarAltimeter = std::tuple{
    LightRow{cell("bRadioAltLightVar"), 1014, {669, 364}, 0x83, kSelfLitAtNight},
    needle_on(real("fRadioAltSetVar"), kAsRead, {1035, {0, 4}}, kRadarPivot, kRadarDial),
    needle_on(real("fRadioAltVar"), kRadioHeight, {1013, {11, 12}}, kRadarPivot, kRadarDial, 6),
};
constexpr Point kRmiPivot = {842, 345};
constexpr auto kRmi = std::tuple{
    ShapedRow{.cell = real("fArk2HdgSmVar"), .shape = kAsRead, .day = {1019, {21, 21}}, .lit = {1020, {21, 21}},
              .at = {871, 322}},
    ShapedRow{.cell = real("fArk2HdgVar"), .shape = kAsRead, .day = {1017, {63, 63}}, .lit = {1018, {63, 63}},
              .at = kRmiPivot},
    LitFaceRow{1015, {770, 269}, 0x3},
    LightRow{cell("bArk2OffVar"), 1023, {829, 317}, 0x3, kSelfLitAtNight},
    hand("fArk2Needle2Var", 1, {1022, {9, 55}}, kRmiPivot),
    hand("fArk2Needle1Var", 1, {1021, {4, 53}}, kRmiPivot),
};
constexpr Point kDualRmiPivot = {992, 347};
constexpr auto kDualRmi = std::tuple{
    hand("fArk1HdgVar", 1, {1026, {52, 53}}, kDualRmiPivot),
    LitFaceRow{1024, {929, 286}, 0x3},
    hand("fArk1Needle2Var", 1, {1028, {9, 46}}, kDualRmiPivot),
    hand("fArk1Needle1Var", 1, {1027, {4, 44}}, kDualRmiPivot),
};
constexpr Point kClockPivot = {1120, 200};
constexpr auto kChronometer = std::tuple{
    hand("fClockArrowVar", 1, {1029, {3, 14}}, {1104, 199}),
    hand("fClockHourVar", 30, {1032, {7, 25}}, kClockPivot),
    hand("fClockMinuteVar", 6, {1031, {3, 33}}, kClockPivot),
    hand("fClockSecondVar", 6, {1030, {2, 33}}, kClockPivot),
};

// ------------------------------------------------------------------ gauge

constinit auto g_instruments =
    element_list<Chain<kAirspeed, G, kNight>, Chain<kTrueAirspeed, G, kNight>, Chain<kKnob, G, kNight>,
                 Chain<kAltimeter, G, kNight>, Chain<kRadarAltimeter, G, kNight>, Chain<kRmi, G, kNight>,
                 Chain<kDualRmi, G, kNight>, Chain<kChronometer, G, kNight>>();
constexpr auto kPanel = std::tuple{drawn(kv::static_image(1000, 0, 0, 0x3, G, nullptr)),
                                   drawn(kv::icon(1001, 0, 0, 1, 0x7, night_only_frame<kNight>, G, g_instruments.data()))};
using Panel = Chain<kPanel, G>;

constexpr auto kMouse = mouse_list_of(LiveTips<kAltimeterTip>::tooltips(), PressureKnob::areas(),
                                      LiveTips<kSpeedAndRadarTips>::tooltips(), PulseButtons<kRadarLeft>::areas(),
                                      HoldButtons<kRadarPush>::areas(), PulseButtons<kRadarRight>::areas(),
                                      LiveTips<kPlainTips>::tooltips(), PulseButtons<kClockKnob>::areas(),
                                      PushButtons<kClockButton>::areas());

// Every window connect renames and reconnects every cell; other services do
// nothing.
constexpr kv::GaugeCallback kServices = services<ConnectWhenConnected<&Cells::connect>>;

GaugeHeader g_main = kv::gauge_header("Main", Panel::list(), 1600, kMouse.data(), kServices);

}  // namespace

KV_MODULE(&g_main)
