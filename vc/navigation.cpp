// The navigation instruments: radio compass indicators, radio magnetic
// indicator, horizontal situation indicator, drift angle indicator and the two
// pointer scales.
#include "vc/vc.h"

namespace kvvc {
namespace {

// --------------------------------------------------------- ark, ark2

// Both indicators hold the same eight names; each reads four of its own.
constexpr CellGroup kArkCells[] = {
    named("f011Main1Var"), named("f011Main2Var"), named("f011Main3Var"), named("f011Main4Var"),
    named("f078Main1Var"), named("f078Main2Var"), named("f078Main3Var"), named("f078Main4Var"),
};
constexpr CellGroup kArk2Cells[] = {
    named("f011Main1Var"), named("f011Main2Var"), named("f011Main3Var"), named("f011Main4Var"),
    named("f078Main1Var"), named("f078Main2Var"), named("f078Main3Var"), named("f078Main4Var"),
};
constexpr const char* kArkNames[2][4] = {{"f011Main1Var", "f011Main2Var", "f011Main3Var", "f011Main4Var"},
                                         {"f078Main1Var", "f078Main2Var", "f078Main3Var", "f078Main4Var"}};

template <GaugeHeader* G, const auto& Groups, int Set>
struct Ark {
    using Cells = CellTable<Groups>;
    static constexpr Source cell(int k) { return from(Cells::real(kArkNames[Set][k])); }
    static constexpr LightRow kFace[] = {lit_face(&g_night, 1211)};
    static constexpr SpriteRow kCard[] = {
        {twin(1209, 1215), kLitAtOne, {31, 32}, {169, 173}, 1.0f, kNoAxis, kNoAxis, {cell(3), -1.0}, kApplyOnRotation},
    };
    static constexpr ShapedNeedleRow kNeedles[] = {
        {twin(1208, 1214), kLitAtOne, {169, 173}, {20, 163}, 0, cell(2)},
        {twin(1207, 1213), kLitAtOne, {169, 173}, {26, 132}, 0, cell(1)},
        {twin(1206, 1212), kLitAtOne, {169, 173}, {12, 125}, 0, cell(0)},
    };
    using Gauge = Instrument<G, 1205, 0x3, WarningLights<kFace, G, kNightAtOne>, Sprites<kCard, G, Pairing::kDayParent>,
                             ShapedNeedles<kNeedles, G, Pairing::kDayParent>>;
};
using Ark1 = Ark<&g_ark, kArkCells, 0>;
using Ark2 = Ark<&g_ark2, kArk2Cells, 1>;

// -------------------------------------------------------- ark_double

constexpr CellGroup kArkDoubleCells[] = {named("f012Main1Var"), named("f012Main2Var"), named("f012Main3Var"),
                                         named("f012Main4Var"), named("b012MainVar")};
using ArkDoubleCells = CellTable<kArkDoubleCells>;
constexpr Source rmi(const char* name) { return from(ArkDoubleCells::real(name)); }

constexpr LightRow kRmiFace[] = {lit_face(&g_night, 1139)};
constexpr SpriteRow kRmiCard[] = {
    {twin(1132, 1142), kLitAtOne, {13, 13}, {144, 144}, 0.95f, kNoAxis, kNoAxis, {rmi("f012Main3Var"), -1.0}},
};
constexpr NightFaceRow kRmiPlates[] = {{1135, 1145, {0, 0}, 0x83, 0x87}, {1138, 1148, {50, 49}, 0x83, 0x87}};
constexpr LightRow kRmiFlag[] = {
    {.cell = ArkDoubleCells::real("b012MainVar"), .bitmap = 1134, .at = {111, 81}, .lit = 1144, .day_flags = 0x87,
     .lit_flags = 0x87},
};
constexpr SpriteRow kRmiWheel[] = {
    {twin(1136, 1146), kLitAtOne, {166, 68}, {212, 92}, 1.0f, kNoAxis, kNoAxis, {rmi("f012Main4Var"), 1.0}},
};
constexpr ShapedNeedleRow kRmiNeedles[] = {
    {twin(1131, 1141), kLitAtOne, {144, 144}, {19, 127}, 0, rmi("f012Main2Var")},
    {twin(1130, 1140), kLitAtOne, {144, 144}, {11, 123}, 0, rmi("f012Main1Var")},
};
using ArkDouble =
    Instrument<&g_ark_double, 1129, 0x3, WarningLights<kRmiFace, &g_ark_double, kNightAtOne>,
               Sprites<kRmiCard, &g_ark_double, Pairing::kDayParent>, NightFaces<kRmiPlates, &g_ark_double, kNightAtOne>,
               WarningLights<kRmiFlag, &g_ark_double, kNightAtOne, true>, Sprites<kRmiWheel, &g_ark_double, Pairing::kDayParent>,
               ShapedNeedles<kRmiNeedles, &g_ark_double, Pairing::kDayParent>>;

// ---------------------------------------------------------------- npp

constexpr CellGroup kNppCells[] = {
    named("f007MainVar"),  named("f008MainVar"),  named("f004Main1Var"), named("f004Main2Var"), named("f004Main3Var"),
    named("f004Main4Var"), named("f004Main5Var"), named("f004Main6Var"), named("b004Main1Var"), named("b004Main2Var"),
};
using NppCells = CellTable<kNppCells>;
constexpr kv::RealCell* npp(const char* name) { return NppCells::real(name); }
// Every part of this instrument, day or lit, is drawn with flags 0x87.
constexpr Twin lit87(uint32_t day, uint32_t lit) { return twin(day, lit, 0x87, 0x87); }
constexpr Point kNppCentre = {200, 167};
constexpr Source kCourse = from(npp("f004Main3Var"));
constexpr Source kCourseNegated = from(npp("f004Main3Var"), kAsRead.negated());
// The arrow pairs show only while their flag reads exactly 1.0: the day twin
// at level 0, the lit twin above it.
constexpr LitRule kArrowLight = day_at_zero_lit_above(&g_night);

constexpr SpriteRow kNppCourseCard[] = {
    {lit87(1165, 1193), kLitAtOne, {104, 69}, kNppCentre, 1.0f, kNoAxis, kNoAxis, {kCourse, 1.0}},
};
constexpr ShapedNeedleRow kNppArrows[] = {
    {lit87(1169, 1197), kArrowLight, kNppCentre, {10, 51}, 0, kCourseNegated, {}, flag_at_one(npp("b004Main1Var"))},
    {lit87(1170, 1198), kArrowLight, kNppCentre, {10, -29}, 0, kCourseNegated, {}, flag_at_one(npp("b004Main2Var"))},
};
constexpr SpriteRow kNppCompassCard[] = {
    {lit87(1162, 1190), kLitAtOne, {70, 37}, kNppCentre, 1.0f, kNoAxis, kNoAxis, {from(npp("f004Main1Var")), -1.0}},
};
constexpr ShapedNeedleRow kNppNeedles[] = {
    {lit87(1164, 1192), kLitAtOne, kNppCentre, {21, 146}, 0, from(npp("f004Main2Var"))},
    {lit87(1168, 1196), kLitAtOne, kNppCentre, {15, 148}, 0, from(npp("f004Main6Var"))},
    {lit87(1167, 1195), kLitAtOne, kNppCentre, {9, 102}, 0, from(npp("f004Main4Var"), kAsRead.negated())},
};
constexpr SpriteRow kNppDeviationBar[] = {
    {lit87(1171, 1199), kLitAtOne, {104, 69}, kNppCentre, 1.0f, {from(npp("f004Main5Var")), 1.0}, kNoAxis, {kCourse, 1.0},
     kApplyOnX},
};
constexpr NightFaceRow kNppPlate[] = {{1174, 1202, {171, 140}, 0x87, 0x87}};
constexpr DrumRow counter(uint32_t day, uint32_t lit, Point at, Source value) {
    return {lit87(day, lit), kLitAtOne, at, {0, 0}, fixed(0), {0, 9}, value};
}
constexpr Source kRight = from(npp("f008MainVar")), kLeft = from(npp("f007MainVar"));
constexpr DrumRow kNppCounters[] = {
    counter(1160, 1188, {359, 63}, from(kRight.cell, kAsRead.remainder(10).whole())),
    counter(1158, 1186, {345, 63}, from(kRight.cell, kAsRead.remainder(100).times(0.1).whole())),
    counter(1156, 1184, {330, 63}, from(kRight.cell, whole_below(0.01))),
    counter(1154, 1182, {55, 56}, from(kLeft.cell, kAsRead.remainder(10))),  // rolls
    counter(1152, 1180, {39, 63}, from(kLeft.cell, kAsRead.remainder(100).times(0.1).whole())),
    counter(1150, 1178, {24, 63}, from(kLeft.cell, whole_below(0.01))),
};
// The counter flag's cell is never named: it never connects, so the flag is
// never drawn and no lookup is made for it.
constexpr LightRow kNppCounterFlag[] = {
    {.cell = kNoFlagCell, .bitmap = 1173, .at = {24, 65}, .lit = 1201, .day_flags = 0x87, .lit_flags = 0x87},
};
constexpr PictureRow kNppTop[] = {{1308, {198, 10}, 0x3}, {1307, {200, 7}, 0x87}};
using Npp = Instrument<&g_npp, 1149, 0x7, Sprites<kNppCourseCard, &g_npp, Pairing::kDayParent>,
                       ShapedNeedles<kNppArrows, &g_npp, Pairing::kDayParent>,
                       Sprites<kNppCompassCard, &g_npp, Pairing::kDayParent>,
                       ShapedNeedles<kNppNeedles, &g_npp, Pairing::kDayParent>,
                       Sprites<kNppDeviationBar, &g_npp, Pairing::kDayParent>, NightFaces<kNppPlate, &g_npp, kNightAtOne>,
                       Drums<kNppCounters, &g_npp, Pairing::kDayParent>,
                       WarningLights<kNppCounterFlag, &g_npp, kNightAtOne, true>, StaticPictures<kNppTop, &g_npp>>;

// ----------------------------------------------------------- drif_deg

constexpr CellGroup kDriftCells[] = {named("f102Main1Var"), named("f102Main2Var"), named("b102Main1Var"),
                                     named("b102Main2Var")};
using DriftCells = CellTable<kDriftCells>;
constexpr kv::RealCell* kDriftCounter = DriftCells::real("f102Main2Var");
constexpr LightRow kDriftFace[] = {lit_face(&g_night, 1266)};
constexpr DrumRow drift_drum(uint32_t day, uint32_t lit, Point at, Shape shape) {
    return {twin(day, lit), kLitAboveZero, at, {0, 0}, fixed(-1), {0, 9}, from(kDriftCounter, shape)};
}
constexpr DrumRow kDriftDrums[] = {
    drift_drum(1264, 1274, {210, 248}, kAsRead.remainder(10)),  // rolls
    drift_drum(1262, 1272, {170, 254}, whole_below(0.1).remainder(10)),
    drift_drum(1260, 1270, {129, 254}, whole_below(0.01)),
};
constexpr LightRow kDriftFlags[] = {
    {.cell = DriftCells::cell("b102Main2Var"), .bitmap = 1259, .at = {161, 200}, .lit = 1269, .day_flags = 0x87,
     .lit_flags = 0x87},
    {.cell = DriftCells::cell("b102Main1Var"), .bitmap = 1258, .at = {160, 93}, .lit = 1268, .day_flags = 0x87,
     .lit_flags = 0x87},
};
constexpr ShapedNeedleRow kDriftNeedle[] = {
    {twin(1257, 1267), kLitAboveZero, {182, 177}, {19, 17}, 6, from(DriftCells::real("f102Main1Var"), clamped(-40, 40)),
     {{31, 258, -40}, {32, 89, -20}, {182, 12, 0}, {329, 95, 20}, {324, 264, 40}}},
};
using Drift = Instrument<&g_drif_deg, 1256, 0x3, WarningLights<kDriftFace, &g_drif_deg, kNight>,
                         Drums<kDriftDrums, &g_drif_deg, Pairing::kDayParent>,
                         WarningLights<kDriftFlags, &g_drif_deg, kNight, true>,
                         ShapedNeedles<kDriftNeedle, &g_drif_deg, Pairing::kLitParent>>;

// ------------------------------------------------------ ske_range, sar

constexpr CellGroup kSkeCells[] = {named("f023MainVar"), named("b023MainVar")};
using SkeCells = CellTable<kSkeCells>;
constexpr LightRow kSkeFace[] = {lit_face(&g_night, 1125)};
constexpr NightFaceRow kSkePlate[] = {{1122, 1126, {128, 37}, 0x83, 0x87}};
constexpr PointerSliderRow kSkePointer[] = {
    {twin(1123, 1127), kLitAboveZero, {127, 168}, fixed(1.0), 0, from(SkeCells::real("f023MainVar")), 60},
};
constexpr LightRow kSkeLamp[] = {{.cell = SkeCells::real("b023MainVar"), .bitmap = 1124, .at = {128, 137}, .lit = 1128}};
using Ske = Instrument<&g_ske_range, 1121, 0x3, WarningLights<kSkeFace, &g_ske_range, kNight>,
                       NightFaces<kSkePlate, &g_ske_range, kNightAtOne>,
                       PointerSliders<kSkePointer, &g_ske_range, Pairing::kDayParent>,
                       WarningLights<kSkeLamp, &g_ske_range, kNight, true>>;

constexpr CellGroup kSarCells[] = {named("f105MainVar"), named("b105MainVar")};
using SarCells = CellTable<kSarCells>;
constexpr LightRow kSarFace[] = {lit_face(&g_night, 1254)};
constexpr LightRow kSarLamp[] = {{SarCells::real("b105MainVar"), 1253, {133, 25}, 0x83}};
constexpr PointerSliderRow kSarPointer[] = {
    {twin(1252, 1255), kLitAboveZero, {176, 130}, from(SarCells::real("f105MainVar")), 60, fixed(1.0), 0},
};
using Sar = Instrument<&g_sar, 1251, 0x3, WarningLights<kSarFace, &g_sar, kNight>, WarningLights<kSarLamp, &g_sar, kNight>,
                       PointerSliders<kSarPointer, &g_sar, Pairing::kDayParent>>;

}  // namespace

GaugeHeader g_ark = kv::gauge_header("ark", Ark1::Gauge::root, 341, kNoAreas.data(), kConnectWhenConnected<Ark1::Cells>);
GaugeHeader g_ark2 = kv::gauge_header("ark2", Ark2::Gauge::root, 341, kNoAreas.data(), kConnectWhenConnected<Ark2::Cells>);
GaugeHeader g_ark_double =
    kv::gauge_header("ark_double", ArkDouble::root, 290, kNoAreas.data(), kConnectWhenConnected<ArkDoubleCells>);
GaugeHeader g_npp = kv::gauge_header("npp", Npp::root, 400, kNoAreas.data(), kConnectWhenConnected<NppCells>);
GaugeHeader g_drif_deg = kv::gauge_header("drif_deg", Drift::root, 361, kNoAreas.data(), kConnectWhenConnected<DriftCells>);
GaugeHeader g_ske_range = kv::gauge_header("ske_range", Ske::root, 364, kNoAreas.data(), kConnectWhenConnected<SkeCells>);
GaugeHeader g_sar = kv::gauge_header("sar", Sar::root, 360, kNoAreas.data(), kConnectWhenConnected<SarCells>);

}  // namespace kvvc
