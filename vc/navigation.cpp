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
// A separate array although the contents match: CellTable is instantiated on the array itself, so
// this gives the second indicator a table type of its own instead of sharing the first one's.
constexpr CellGroup kArk2Cells[] = {
    named("f011Main1Var"), named("f011Main2Var"), named("f011Main3Var"), named("f011Main4Var"),
    named("f078Main1Var"), named("f078Main2Var"), named("f078Main3Var"), named("f078Main4Var"),
};
// The first index is the template's Set and the second the cell number from 0, so Set 1 with k = 3
// gives "f078Main4Var".
constexpr const char* kArkNames[2][4] = {{"f011Main1Var", "f011Main2Var", "f011Main3Var", "f011Main4Var"},
                                         {"f078Main1Var", "f078Main2Var", "f078Main3Var", "f078Main4Var"}};

// Both indicators share the bitmaps and geometry below; just the owning gauge, the cell table and
// the row of names differ.
template <GaugeHeader* G, const auto& Groups, int Set>
struct Ark {
    using Cells = CellTable<Groups>;
    static constexpr kv::RealCell* cell(int k) { return Cells::real(kArkNames[Set][k]); }
    // Day and lit halves take the same cell, pivot and position, so the needle does not jump when
    // the lighting changes. The position is also the card's centre, which keeps the needles and
    // card on one axis.
    static constexpr ShapedRow needle(int k, uint32_t day, uint32_t lit, Point pivot) {
        return {.cell = cell(k), .shape = kAsRead, .day = {day, pivot}, .lit = {lit, pivot}, .at = {169, 173}};
    }
    static constexpr LightRow kFace[] = {lit_face(&g_night, 1211)};
    // The factor -1.0 turns the card against its reading: 30 in the fourth cell becomes -30. The
    // needles take their cells as read.
    static constexpr SpriteRow kCard[] = {
        {.rotation = sprite_axis(cell(3), kAsRead, -1.0), .texture_scale = 1.0f, .day = 1209, .lit = 1215,
         .at = {31, 32}, .centre = {169, 173}},
    };
    // The list runs backwards through the cells, so the first row reads cell(2), the third name of
    // the set.
    static constexpr ShapedRow kNeedles[] = {
        needle(2, 1208, 1214, {20, 163}),
        needle(1, 1207, 1213, {26, 132}),
        needle(0, 1206, 1212, {12, 125}),
    };
    using Gauge = Instrument<G, 1205, 0x3, WarningLights<kFace, G, kNightAtOne>, Sprites<kCard, G, kNightAtOne>,
                             ShapedNeedles<kNeedles, G, kNightAtOne>>;
};
using Ark1 = Ark<&g_ark, kArkCells, 0>;
using Ark2 = Ark<&g_ark2, kArk2Cells, 1>;

// -------------------------------------------------------- ark_double

constexpr CellGroup kArkDoubleCells[] = {named("f012Main1Var"), named("f012Main2Var"), named("f012Main3Var"),
                                         named("f012Main4Var"), named("b012MainVar")};
using ArkDoubleCells = CellTable<kArkDoubleCells>;
// The name must be one of those in kArkDoubleCells, since the lookup goes through that table
// alone.
constexpr kv::RealCell* rmi(const char* name) { return ArkDoubleCells::real(name); }

constexpr LightRow kRmiFace[] = {lit_face(&g_night, 1139)};
// The centre equals the needles' position, {144, 144}, so moving one means moving the other. The
// card turns against its reading, and its texture scale is 0.95 where the other cards use 1.0.
constexpr SpriteRow kRmiCard[] = {
    {.rotation = sprite_axis(rmi("f012Main3Var"), kAsRead, -1.0), .texture_scale = 0.95f, .day = 1132, .lit = 1142,
     .at = {13, 13}, .centre = {144, 144}},
};
// Each row pairs a day and a lit bitmap at one place, followed by their separate flags: 0x83 by
// day and 0x87 when lit.
constexpr NightFaceRow kRmiPlates[] = {{1135, 1145, {0, 0}, 0x83, 0x87}, {1138, 1148, {50, 49}, 0x83, 0x87}};
constexpr LightRow kRmiFlag[] = {
    {.cell = ArkDoubleCells::real("b012MainVar"), .bitmap = 1134, .at = {111, 81}, .lit = 1144, .day_flags = 0x87,
     .lit_flags = 0x87},
};
// This sprite turns about its own centre, {212, 92}, away from the needles' axis, and with factor
// 1.0 where the card has -1.0.
constexpr SpriteRow kRmiWheel[] = {
    {.rotation = sprite_axis(rmi("f012Main4Var"), kAsRead, 1.0), .texture_scale = 1.0f, .day = 1136, .lit = 1146,
     .at = {166, 68}, .centre = {212, 92}},
};
// Both needles share the card's axis but keep their own pivots, because a pivot is a point within
// the needle's bitmap and the bitmaps differ.
constexpr ShapedRow kRmiNeedles[] = {
    {.cell = rmi("f012Main2Var"), .shape = kAsRead, .day = {1131, {19, 127}}, .lit = {1141, {19, 127}}, .at = {144, 144}},
    {.cell = rmi("f012Main1Var"), .shape = kAsRead, .day = {1130, {11, 123}}, .lit = {1140, {11, 123}}, .at = {144, 144}},
};
using ArkDouble =
    Instrument<&g_ark_double, 1129, 0x3, WarningLights<kRmiFace, &g_ark_double, kNightAtOne>,
               Sprites<kRmiCard, &g_ark_double, kNightAtOne>, NightFaces<kRmiPlates, &g_ark_double, kNightAtOne>,
               WarningLights<kRmiFlag, &g_ark_double, kNightAtOne, true>, Sprites<kRmiWheel, &g_ark_double, kNightAtOne>,
               ShapedNeedles<kRmiNeedles, &g_ark_double, kNightAtOne>>;

// ---------------------------------------------------------------- npp

constexpr CellGroup kNppCells[] = {
    named("f007MainVar"),  named("f008MainVar"),  named("f004Main1Var"), named("f004Main2Var"), named("f004Main3Var"),
    named("f004Main4Var"), named("f004Main5Var"), named("f004Main6Var"), named("b004Main1Var"), named("b004Main2Var"),
};
using NppCells = CellTable<kNppCells>;
constexpr kv::RealCell* npp(const char* name) { return NppCells::real(name); }
// Every part of this instrument, day or lit, is drawn with flags 0x87.
constexpr Point kNppCentre = {200, 167};
// One cell turns the course card, both arrow pairs and the deviation bar, which keeps them
// aligned. The arrows take it negated while the sprites take it as read with factor 1.0, so a sign
// changed in one place alone would pull them apart.
constexpr kv::RealCell* kCourse = npp("f004Main3Var");
// Fixes the shared centre and flags, leaving the cell and its shape to the caller, so a needle
// that must turn the other way passes kNegated.
constexpr ShapedRow needle(kv::RealCell* cell, Shape shape, uint32_t day, uint32_t lit, Point pivot) {
    return {.cell = cell, .shape = shape, .day = {day, pivot}, .lit = {lit, pivot}, .at = kNppCentre,
            .day_flags = 0x87, .lit_flags = 0x87};
}
// Callers whose card just turns pass {} for x; the deviation bar fills in both axes.
constexpr SpriteRow card(SpriteAxis x, SpriteAxis rotation, uint32_t day, uint32_t lit, Point at) {
    return {.x = x, .rotation = rotation, .texture_scale = 1.0f, .day = day, .lit = lit, .at = at,
            .centre = kNppCentre, .day_flags = 0x87, .lit_flags = 0x87};
}
// The arrow pairs show only while their flag reads exactly 1.0: the day half
// at level 0, the lit half above it.
constexpr ShapedRow arrow(const char* flag, uint32_t day, uint32_t lit, Point pivot) {
    // Starts as an ordinary course needle and then gains two conditions, so the angle comes from
    // kCourse while the named flag decides visibility.
    ShapedRow r = needle(kCourse, kNegated, day, lit, pivot);
    r.gate = flag_at_one(npp(flag));
    // Replaces the light rule for these rows alone; the other needles keep the one given to their
    // layer.
    r.light = day_at_zero_lit_above(&g_night);
    return r;
}

// Shares its position, {104, 69}, with the deviation bar, and both turn about kNppCentre by the
// same course.
constexpr SpriteRow kNppCourseCard[] = {card({}, sprite_axis(kCourse, kAsRead, 1.0), 1165, 1193, {104, 69})};
// The second pair's pivot has y = -29, outside its bitmap, so the picture begins 29 pixels away
// from the turning point instead of covering it.
constexpr ShapedRow kNppArrows[] = {
    arrow("b004Main1Var", 1169, 1197, {10, 51}),
    arrow("b004Main2Var", 1170, 1198, {10, -29}),
};
// Turns against its reading, unlike the course card: a reading of 90 gives -90.
constexpr SpriteRow kNppCompassCard[] = {
    card({}, sprite_axis(npp("f004Main1Var"), kAsRead, -1.0), 1162, 1190, {70, 37}),
};
// The third needle is negated and the first two are not, so the shape belongs to the row and
// cannot be moved into needle() as a constant.
constexpr ShapedRow kNppNeedles[] = {
    needle(npp("f004Main2Var"), kAsRead, 1164, 1192, {21, 146}),
    needle(npp("f004Main6Var"), kAsRead, 1168, 1196, {15, 148}),
    needle(npp("f004Main4Var"), kNegated, 1167, 1195, {9, 102}),
};
// The only card here with two moving axes: f004Main5Var shifts it in x while the course turns it,
// so the bar stays in line with the course card as it slides.
constexpr SpriteRow kNppDeviationBar[] = {
    card(sprite_axis(npp("f004Main5Var"), kAsRead, 1.0), sprite_axis(kCourse, kAsRead, 1.0), 1171, 1199, {104, 69}),
};
constexpr NightFaceRow kNppPlate[] = {{1174, 1202, {171, 140}, 0x87, 0x87}};
// The strip stays still in x and moves in y over the range 0 to 9, so the shape passed in must
// bring the reading down to one digit.
constexpr MovingRow counter(kv::RealCell* cell, Shape shape, uint32_t day, uint32_t lit, Point at) {
    return {.x = {0, 0, fixed(0)}, .y = {0, 9, from(cell, shape)}, .day = day, .lit = lit, .at = at,
            .day_flags = 0x87, .lit_flags = 0x87};
}
constexpr kv::RealCell* kRight = npp("f008MainVar");
constexpr kv::RealCell* kLeft = npp("f007MainVar");
// Each counter splits one reading into three digits. For 247.6 the right one shows 7 (remainder
// 7.6, made whole), 4 (47.6 times 0.1 is 4.76) and 2 (2.476). The left units strip skips whole(),
// so 7.6 leaves it between 7 and 8. The hundreds have no remainder step and so fit the 0 to 9
// range for readings below 1000.
constexpr MovingRow kNppCounters[] = {
    counter(kRight, kAsRead.remainder(10).whole(), 1160, 1188, {359, 63}),
    counter(kRight, kAsRead.remainder(100).times(0.1).whole(), 1158, 1186, {345, 63}),
    counter(kRight, whole_below(0.01), 1156, 1184, {330, 63}),
    counter(kLeft, kAsRead.remainder(10), 1154, 1182, {55, 56}),  // rolls
    counter(kLeft, kAsRead.remainder(100).times(0.1).whole(), 1152, 1180, {39, 63}),
    counter(kLeft, whole_below(0.01), 1150, 1178, {24, 63}),
};
// The counter flag's cell is never named: it never connects, so the flag is
// never drawn and no lookup is made for it.
constexpr LightRow kNppCounterFlag[] = {
    {.cell = kNoFlagCell, .bitmap = 1173, .at = {24, 65}, .lit = 1201, .day_flags = 0x87, .lit_flags = 0x87},
};
// These pictures have no lit half and their layer takes no night rule. They close the instrument's
// layer list.
constexpr PictureRow kNppTop[] = {{1308, {198, 10}, 0x3}, {1307, {200, 7}, 0x87}};
using Npp = Instrument<&g_npp, 1149, 0x7, Sprites<kNppCourseCard, &g_npp, kNightAtOne>,
                       ShapedNeedles<kNppArrows, &g_npp, kNightAtOne>, Sprites<kNppCompassCard, &g_npp, kNightAtOne>,
                       ShapedNeedles<kNppNeedles, &g_npp, kNightAtOne>,
                       Sprites<kNppDeviationBar, &g_npp, kNightAtOne>, NightFaces<kNppPlate, &g_npp, kNightAtOne>,
                       MovingImages<kNppCounters, &g_npp, kNightAtOne>,
                       WarningLights<kNppCounterFlag, &g_npp, kNightAtOne, true>, StaticPictures<kNppTop, &g_npp>>;

// ----------------------------------------------------------- drif_deg

constexpr CellGroup kDriftCells[] = {named("f102Main1Var"), named("f102Main2Var"), named("b102Main1Var"),
                                     named("b102Main2Var")};
using DriftCells = CellTable<kDriftCells>;
// All three drums read this one cell, each taking its own digit from it.
constexpr kv::RealCell* kDriftCounter = DriftCells::real("f102Main2Var");
constexpr LightRow kDriftFace[] = {lit_face(&g_night, 1266)};
// For 347.5 the units drum stands at 7.5, between two digits. The tens drum takes 34 and needs
// remainder(10) to get 4, as 34 lies outside its 0 to 9 range. The hundreds drum takes 3 directly.
constexpr MovingRow kDriftDrums[] = {
    drum(kDriftCounter, kAsRead.remainder(10), 0, 9, 1264, 1274, {210, 248}),  // rolls
    drum(kDriftCounter, whole_below(0.1).remainder(10), 0, 9, 1262, 1272, {170, 254}),
    drum(kDriftCounter, whole_below(0.01), 0, 9, 1260, 1270, {129, 254}),
};
// The rows are independent: each flag has its own cell, and its day and lit bitmaps share one
// position.
constexpr LightRow kDriftFlags[] = {
    {.cell = DriftCells::cell("b102Main2Var"), .bitmap = 1259, .at = {161, 200}, .lit = 1269, .day_flags = 0x87,
     .lit_flags = 0x87},
    {.cell = DriftCells::cell("b102Main1Var"), .bitmap = 1258, .at = {160, 93}, .lit = 1268, .day_flags = 0x87,
     .lit_flags = 0x87},
};
// The clamp matches the ends of the dial, so a reading of 55 is shown as 40, at {324, 264}. Dial
// entries are a point on the face and its value: 0 lies at {182, 12}, straight above the axis at
// {182, 177}. The points are unevenly spaced, so the middle ones matter. Widening the range means
// changing both the clamp and the dial.
constexpr ShapedRow kDriftNeedle[] = {
    {.cell = DriftCells::real("f102Main1Var"), .shape = clamped(-40, 40), .day = {1257, {19, 17}},
     .lit = {1267, {19, 17}}, .at = {182, 177},
     .dial = {{31, 258, -40}, {32, 89, -20}, {182, 12, 0}, {329, 95, 20}, {324, 264, 40}}, .turn_limit = 6,
     .lit_first = true},
};
using Drift = Instrument<&g_drif_deg, 1256, 0x3, WarningLights<kDriftFace, &g_drif_deg, kNight>,
                         MovingImages<kDriftDrums, &g_drif_deg, kNight>,
                         WarningLights<kDriftFlags, &g_drif_deg, kNight, true>,
                         ShapedNeedles<kDriftNeedle, &g_drif_deg, kNight>>;

// ------------------------------------------------------ ske_range, sar

constexpr CellGroup kSkeCells[] = {named("f023MainVar"), named("b023MainVar")};
using SkeCells = CellTable<kSkeCells>;
constexpr LightRow kSkeFace[] = {lit_face(&g_night, 1125)};
// This plate's layer uses kNightAtOne while the other layers of the gauge use kNight.
constexpr NightFaceRow kSkePlate[] = {{1122, 1126, {128, 37}, 0x83, 0x87}};
// Each axis is a value times a distance. The x distance is 0, so the pointer stays still sideways;
// in y a reading of 0.5 moves it by 30 of the 60.
constexpr SliderRow kSkePointer[] = {{fixed(1.0), 0, from(SkeCells::real("f023MainVar")), 60, 1123, 1127, {127, 168}}};
// This lamp has a separate lit bitmap, unlike the lamp of the next gauge.
constexpr LightRow kSkeLamp[] = {{.cell = SkeCells::real("b023MainVar"), .bitmap = 1124, .at = {128, 137}, .lit = 1128}};
using Ske = Instrument<&g_ske_range, 1121, 0x3, WarningLights<kSkeFace, &g_ske_range, kNight>,
                       NightFaces<kSkePlate, &g_ske_range, kNightAtOne>,
                       DisplaySliders<kSkePointer, &g_ske_range, kNight>,
                       WarningLights<kSkeLamp, &g_ske_range, kNight, true>>;

constexpr CellGroup kSarCells[] = {named("f105MainVar"), named("b105MainVar")};
using SarCells = CellTable<kSarCells>;
constexpr LightRow kSarFace[] = {lit_face(&g_night, 1254)};
// One bitmap serves day and night, as the row gives no lit half.
constexpr LightRow kSarLamp[] = {{SarCells::real("b105MainVar"), 1253, {133, 25}, 0x83}};
// The axes are swapped against the previous gauge's pointer: the reading moves this one in x, 60
// per unit, and y stays still.
constexpr SliderRow kSarPointer[] = {{from(SarCells::real("f105MainVar")), 60, fixed(1.0), 0, 1252, 1255, {176, 130}}};
using Sar = Instrument<&g_sar, 1251, 0x3, WarningLights<kSarFace, &g_sar, kNight>, WarningLights<kSarLamp, &g_sar, kNight>,
                       DisplaySliders<kSarPointer, &g_sar, kNight>>;

}  // namespace

// The headers stand outside the unnamed namespace because the module table in another file takes
// their addresses. The instrument types above already use those addresses as template arguments,
// so the names must be declared before this point.
GaugeHeader g_ark = kv::gauge_header("ark", Ark1::Gauge::root, 341, kNoAreas.data(), kConnectWhenConnected<Ark1::Cells>);
GaugeHeader g_ark2 = kv::gauge_header("ark2", Ark2::Gauge::root, 341, kNoAreas.data(), kConnectWhenConnected<Ark2::Cells>);
GaugeHeader g_ark_double =
    kv::gauge_header("ark_double", ArkDouble::root, 290, kNoAreas.data(), kConnectWhenConnected<ArkDoubleCells>);
// The table given to the connect handler must be the one the layers look their cells up in, or the
// gauge would connect names that its parts do not read.
GaugeHeader g_npp = kv::gauge_header("npp", Npp::root, 400, kNoAreas.data(), kConnectWhenConnected<NppCells>);
GaugeHeader g_drif_deg = kv::gauge_header("drif_deg", Drift::root, 361, kNoAreas.data(), kConnectWhenConnected<DriftCells>);
GaugeHeader g_ske_range = kv::gauge_header("ske_range", Ske::root, 364, kNoAreas.data(), kConnectWhenConnected<SkeCells>);
GaugeHeader g_sar = kv::gauge_header("sar", Sar::root, 360, kNoAreas.data(), kConnectWhenConnected<SarCells>);

}  // namespace kvvc
