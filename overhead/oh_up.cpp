// oh_up: the upper overhead panel, electrical power and auxiliary power.
//
// Lamps, load, voltage and frequency meters, power and generator selectors,
// toggle switches, the guarded generator-disconnect and DC bus-tie switches and
// two push areas. Its gauge callback connects the cells of both overhead gauges.
#include "overhead/panel.h"

namespace kvpanel {
namespace {

// Covers of the guarded switches, published for consumers elsewhere in the host.
// The trailing semicolon is part of the variable's name as the rest of the
// system spells it, not a typo: the name must stay exactly so.
kv::NamedVar g_cover128("b128OhUpVar_Cov;", "bool");
// Unlike the first cover, these names carry no semicolon. Each variable stays writable while a
// constexpr row holds its address, which the language allows only because it has static storage;
// as a local it would not compile there.
kv::NamedVar g_cover129("b129OhUpVar_Cov", "bool");
kv::NamedVar g_cover130("b130OhUpVar_Cov", "bool");
kv::NamedVar g_cover131("b131OhUpVar_Cov", "bool");
// Belongs to the DC bus tie, not to a generator disconnect, and its published name has no "OhUp"
// part.
kv::NamedVar g_cover107("b107CovVar", "bool");

// Shared by the nine loadmeters, so a change of picture or offset shows on all of them. The offset
// is the pixel of the needle picture that sits on a meter's pivot, and tabled needles are drawn
// pointing right, not up like the knobs.
constexpr NeedleArt kLoadNeedle = {1153, {4, 4}};
// Used by the DC voltmeter, the AC voltmeter and the frequency meter; the offset must move with
// the hub if the picture is redrawn.
constexpr NeedleArt kVoltNeedle = {1154, {4, 4}};
// Selector knobs turn about their centre and are drawn pointing up.
constexpr PairArt kKnob1096 = {{1096, {30, 30}}, {1097, {30, 30}}};
// Only the DC power switch uses this pair.
constexpr PairArt kKnob1092 = {{1092, {30, 30}}, {1093, {30, 30}}};
// The centre lies at 28, not 30, because these pictures differ in size from the other two pairs.
// Giving them the 30 offset would make the knob wobble about its pivot as it turns.
constexpr PairArt kKnob1090 = {{1090, {28, 28}}, {1091, {28, 28}}};

// Builds one lamp row. The parent point places only the 35 by 35 tooltip box; the picture has its
// own position and does not follow it. The first lamp has its box at 110,964 and its picture at
// 111,965, so moving a lamp means changing both points.
constexpr LampRow lamp(std::string_view name, const char* text, Point parent, uint32_t bitmap, Point at) {
    // The row keeps the text as a bare pointer, so callers must pass string literals or other
    // static text. Since the table is constexpr, the cell lookup also has to succeed during
    // compilation.
    return {cell(name), {text, {parent.x, parent.y, 35, 35}}, bitmap, at};
}

// Several rows share a bitmap: 1124 and 1164 each serve four generator lamps, 1141 serves all five
// power-off lamps, and 1150 and 1101 serve two each. Redrawing one of these changes every lamp
// that uses it.
constexpr LampRow kLamps[] = {
    lamp("b096SwOhUpVar", "Isolated DC Bus On Battery Warning Light", {110, 964}, 1130, {111, 965}),
    lamp("b097SwOhUpVar", "Essential DC Bus Off Warning Light", {152, 964}, 1126, {152, 965}),
    lamp("b098SwOhUpVar", "Main DC Bus Off Warning Light", {194, 964}, 1140, {194, 965}),
    lamp("b099SwOhUpVar", "LH AC Bus Off Warning Light", {110, 1006}, 1131, {110, 1007}),
    lamp("b100SwOhUpVar", "Main AC Bus Off Warning Light", {152, 1006}, 1139, {152, 1007}),
    lamp("b101SwOhUpVar", "RH AC Bus Off Warning Light", {194, 1006}, 1143, {194, 1007}),
    lamp("b102SwOhUpVar", "Essential AC Bus Off Warning Light", {152, 1049}, 1125, {151, 1049}),
    lamp("b103SwOhUpVar", "External AC Power On Light", {260, 1018}, 1127, {261, 1019}),
    lamp("b104SwOhUpVar", "Copilot AC Instrument Bus Off Warning Light", {509, 892}, 1150, {509, 893}),
    lamp("b105SwOhUpVar", "AC Instruments And Engine Fuel Control Bus Off Warning Light", {626, 892}, 1150, {625, 893}),
    lamp("b106SwOhUpVar", "External DC Power On Light", {1107, 956}, 1128, {1106, 959}),
    lamp("b142SwOhUpVar", "Generator 1 Disconnected Light", {262, 627}, 1124, {262, 629}),
    lamp("b143SwOhUpVar", "Generator 1 Failed Light", {304, 627}, 1164, {302, 629}),
    lamp("b144SwOhUpVar", "Generator 1 Power Off Light", {371, 608}, 1141, {371, 610}),
    lamp("b145SwOhUpVar", "Generator 2 Disconnected Light", {443, 627}, 1124, {444, 629}),
    lamp("b146SwOhUpVar", "Generator 2 Failed Light", {487, 627}, 1164, {487, 629}),
    lamp("b147SwOhUpVar", "Generator 2 Power Off Light", {561, 608}, 1141, {562, 608}),
    lamp("b148SwOhUpVar", "Generator 3 Disconnected Light", {635, 627}, 1124, {637, 630}),
    lamp("b149SwOhUpVar", "Generator 3 Failed Light", {679, 627}, 1164, {680, 630}),
    lamp("b150SwOhUpVar", "Generator 3 Power Off Light", {753, 608}, 1141, {754, 610}),
    lamp("b151SwOhUpVar", "Generator 4 Disconnected Light", {827, 627}, 1124, {828, 629}),
    lamp("b152SwOhUpVar", "Generator 4 Failed Light", {870, 627}, 1164, {871, 629}),
    lamp("b153SwOhUpVar", "Generator 4 Power Off Light", {944, 608}, 1141, {944, 610}),
    lamp("b154SwOhUpVar", "ATM Generator Power Off Light", {1200, 608}, 1141, {1199, 610}),
    lamp("b194SwOhUpVar", "GTC Door Open Light", {536, 240}, 1101, {536, 238}),
    lamp("b195SwOhUpVar", "GTC On Speed Light", {683, 246}, 1098, {684, 245}),
    lamp("b199SwOhUpVar", "Gas Turbine Compressor Start Indicator", {686, 157}, 1101, {686, 155}),
    lamp("b200SwOhUpVar", "Air Turbine Motor Overheat Warning Light", {744, 156}, 1121, {745, 157}),
};

// Each dial point is an x, y and value in gauge pixels, and the direction from the pivot to the
// point sets the needle's angle. For generator 1 the pivot is 388,812 and value 0 lies at 381,781:
// 7 left and 31 up, about 13 degrees left of vertical. Value 1.25 is 20 right and 21 up, about 44
// degrees right. Nothing is relative to the tooltip box, so moving a meter means shifting box,
// pivot and every point together.
constexpr MeterRow kMeters[] = {
    {real_cell("f133SwOhUpVar"), {"Generator 1 Loadmeter", {348, 765, 80, 80}}, kLoadNeedle, {388, 812},
     {{363, 789, -1}, {381, 781, 0}, {403, 786, 1}, {408, 791, 1.25}}},
    {real_cell("f134SwOhUpVar"), {"Generator 2 Loadmeter", {541, 765, 80, 80}}, kLoadNeedle, {579, 812},
     {{557, 791, -1}, {573, 780, 0}, {595, 786, 1}, {600, 791, 1.25}}},
    {real_cell("f135SwOhUpVar"), {"Generator 3 Loadmeter", {732, 765, 80, 80}}, kLoadNeedle, {771, 812},
     {{747, 790, -1}, {764, 781, 0}, {786, 787, 1}, {791, 791, 1.25}}},
    {real_cell("f136SwOhUpVar"), {"Generator 4 Loadmeter", {922, 765, 80, 80}}, kLoadNeedle, {962, 812},
     {{937, 790, -1}, {955, 781, 0}, {977, 786, 1}, {982, 792, 1.25}}},
    {real_cell("f137SwOhUpVar"), {"ATM Generator Loadmeter", {1116, 765, 80, 80}}, kLoadNeedle, {1156, 812},
     {{1131, 790, -1}, {1149, 781, 0}, {1171, 786, 1}, {1177, 791, 1.25}}},
    {real_cell("f112SwOhUpVar"), {"Essential DC Transformer-Rectifier Unit 1 Loadmeter", {728, 959, 80, 80}}, kLoadNeedle,
     {765, 1005}, {{744, 985, -1}, {760, 975, 0}, {782, 981, 1}, {787, 986, 1.25}}},
    {real_cell("f113SwOhUpVar"), {"Essential DC Transformer-Rectifier Unit 2 Loadmeter", {824, 959, 80, 80}}, kLoadNeedle,
     {862, 1005}, {{840, 985, -1}, {857, 975, 0}, {878, 980, 1}, {884, 985, 1.25}}},
    {real_cell("f114SwOhUpVar"), {"Main DC Transformer-Rectifier Unit 1 Loadmeter", {920, 959, 80, 80}}, kLoadNeedle,
     {958, 1005}, {{935, 985, -1}, {953, 975, 0}, {973, 981, 1}, {979, 985, 1.25}}},
    {real_cell("f115SwOhUpVar"), {"Main DC Transformer-Rectifier Unit 2 Loadmeter", {1012, 959, 80, 80}}, kLoadNeedle,
     {1051, 1005}, {{1028, 985, -1}, {1045, 975, 0}, {1066, 981, 1}, {1072, 985, 1.25}}},
    {real_cell("f117SwOhUpVar"), {"DC Voltmeter", {1401, 969, 100, 100}}, kVoltNeedle, {1448, 1040},
     {{1411, 1004, 0}, {1435, 990, 10}, {1461, 990, 20}, {1483, 1004, 30}}},
    // The 375 point lies on the arc between the 350 and 400 points, 18 pixels
    // left of the vertical through the pivot and 48 above it.
    {real_cell("f155SwOhUpVar"), {"AC Frequency Meter", {1277, 630, 100, 100}}, kVoltNeedle, {1325, 700},
     {{1288, 669, 0}, {1289, 667, 350}, {1307, 652, 375}, {1324, 651, 400}, {1338, 654, 425}, {1360, 667, 450}}},
    {real_cell("f156SwOhUpVar"), {"AC Voltmeter", {1397, 630, 100, 100}}, kVoltNeedle, {1446, 700},
     {{1409, 666, 0}, {1432, 652, 50}, {1458, 654, 100}, {1481, 667, 150}}},
};

// Selectors, split into the groups whose click areas the host sees in turn.
constexpr SelectorRow kPowerSelectors[] = {
    selector("i108SwOhUpVar", {"AC External Power Switch", {321, 986, 60, 60}}, {0, 45}, kKnob1096, {350, 1014},
             {313, 977, 37, 74}, {350, 977, 37, 74}),
    selector("i109SwOhUpVar", {"Copilot AC Instruments Power Switch", {471, 985, 60, 60}}, {-45, 0, 90}, kKnob1096,
             {502, 1014}, {466, 977, 37, 74}, {503, 977, 37, 74}),
    selector("i110SwOhUpVar", {"AC Instruments And Engine Fuel Control Power Switch", {627, 985, 60, 60}}, {-45, 0, 90},
             kKnob1096, {656, 1014}, {620, 977, 37, 74}, {657, 977, 37, 74}),
    selector("i111SwOhUpVar", {"DC Power Switch", {1164, 978, 60, 60}}, {-45, 0, 45}, kKnob1092, {1194, 1006},
             {1156, 970, 37, 74}, {1193, 970, 37, 74}),
    selector("i116SwOhUpVar", {"DC Voltmeter Selector", {1287, 990, 80, 80}}, {-45, 0, 45}, kKnob1090, {1327, 1025},
             {1289, 987, 37, 74}, {1326, 987, 37, 74}),
    selector("i118SwOhUpVar", {"AC Voltmeter And Frequency Phase Selector", {1291, 823, 80, 80}}, {-45, 0, 45},
             kKnob1090, {1329, 857}, {1292, 820, 37, 74}, {1329, 820, 37, 74}),
    selector("i119SwOhUpVar", {"AC Voltmeter And Frequency Selector", {1407, 823, 80, 80}},
             {-135, -90, -45, 0, 45, 90, 135}, kKnob1090, {1449, 857}, {1411, 821, 37, 74}, {1448, 821, 37, 74}),
};
// The ATM row does not share the angles of the four engine generators. Position 2 draws the knob
// straight up at 0 degrees on generators 1 to 4 but at 45 on the ATM, so the rows can't be given
// one common angle list. In each row the two click halves meet without a gap: 349 + 37 = 386 for
// generator 1.
constexpr SelectorRow kGeneratorSelectors[] = {
    selector("i138SwOhUpVar", {"Generator 1 Switch", {351, 680, 70, 70}}, {-75, -40, 0, 45}, kKnob1096, {385, 714},
             {349, 677, 37, 74}, {386, 677, 37, 74}),
    selector("i139SwOhUpVar", {"Generator 2 Switch", {544, 680, 70, 70}}, {-75, -40, 0, 45}, kKnob1096, {576, 713},
             {541, 677, 37, 74}, {578, 677, 37, 74}),
    selector("i140SwOhUpVar", {"Generator 3 Switch", {735, 680, 70, 70}}, {-75, -40, 0, 45}, kKnob1096, {770, 713},
             {734, 677, 37, 74}, {771, 677, 37, 74}),
    selector("i141SwOhUpVar", {"Generator 4 Switch", {927, 680, 70, 70}}, {-75, -40, 0, 45}, kKnob1096, {959, 714},
             {924, 677, 37, 74}, {961, 677, 37, 74}),
    selector("i227SwOhUpVar", {"ATM Generator Switch", {1151, 680, 70, 70}}, {-50, -10, 45, 80}, kKnob1096, {1182, 714},
             {1147, 677, 37, 74}, {1184, 677, 37, 74}),
};
// A table of its own lets its click areas come between those of the GTC toggles and the door
// switch. Positions 0, 1 and 2 turn the knob to -45, 0 and 45 degrees, so the middle one points
// straight up.
constexpr SelectorRow kGtcMainSelector[] = {
    selector("i197SwOhUpVar", {"GTC Main Switch", {592, 181, 75, 75}}, {-45, 0, 45}, kKnob1090, {630, 221},
             {592, 185, 37, 75}, {629, 185, 37, 75}),
};

// The point places the picture and the last box takes the clicks. Here they share a corner, but
// neither is derived from the other.
constexpr ToggleRow kTestSwitch[] = {
    {cell("b132SwOhUpVar"), {"Generators Disconnect Test Switch", {1070, 700, 40, 40}}, {1080, 698}, {1080, 698, 44, 95}},
};
// The click boxes are narrower than the tooltip boxes. For the air valve the tooltip spans x 617
// to 652 but clicks count only from 625 to 642, so a pointer at 620 shows the text without working
// the switch.
constexpr ToggleRow kGtcToggles[] = {
    {cell("b193SwOhUpVar"), {"GTC Air Valve Switch", {617, 289, 35, 35}}, {625, 283}, {625, 282, 17, 41}},
    {cell("b196SwOhUpVar"), {"ATM On/Off Switch", {749, 244, 35, 35}}, {757, 239}, {757, 239, 17, 41}},
};
// Kept apart from the other GTC toggles because its click area is listed after the GTC main
// selector's; merging the two tables would move it ahead.
constexpr ToggleRow kGtcDoorToggle[] = {
    {cell("b198SwOhUpVar"), {"GTC Door Open/Close Switch", {535, 159, 35, 35}}, {542, 155}, {542, 155, 17, 41}},
};

// The generator-disconnect guards flip up: closed frames 0 and 1, open 2 and 3.
// Their latches read 0 while open.
constexpr GuardStyle kFlipGuard = {4, 2, 3, kNonZero};
// Holds what the four disconnect switches have in common, leaving the caller four separate points:
// tooltip box, guard picture, switch picture and click area. The points are not derived from each
// other, so all four must move together.
constexpr GuardedRow disconnect(std::string_view name, kv::NamedVar* cover, const char* text, Point parent,
                                Point guard_at, Point switch_at, Point area_at) {
    // The guard's four frames are consecutive bitmaps from 1074 to 1077; the bus-tie guard starts
    // right after them at 1078. The closing 0 is the latch reading that means open, where the
    // bus-tie row has 1, so it has to agree with the guard's latch.
    return {cell(name), cover,      {text, {parent.x, parent.y, 45, 100}}, 1074, kFlipGuard, guard_at, kTwoWay,
            switch_at,  {area_at.x, area_at.y, 44, 95}, 0};
}
// The number in the cell name must match the cover beside it, as in b130 with g_cover130. Nothing
// checks this: a swapped pair still compiles and publishes the state of the wrong guard.
constexpr GuardedRow kDisconnects[] = {
    disconnect("b128SwOhUpVar", &g_cover128, "Generator 1 Disconnect Switch", {273, 712}, {271, 709}, {285, 744}, {271, 718}),
    disconnect("b129SwOhUpVar", &g_cover129, "Generator 2 Disconnect Switch", {458, 712}, {457, 709}, {472, 744}, {457, 718}),
    disconnect("b130SwOhUpVar", &g_cover130, "Generator 3 Disconnect Switch", {654, 712}, {652, 709}, {667, 744}, {653, 718}),
    disconnect("b131SwOhUpVar", &g_cover131, "Generator 4 Disconnect Switch", {844, 712}, {843, 709}, {859, 744}, {844, 718}),
};

// The bus-tie guard is not drawn while open; its latch reads 1 while open. A
// click flips the switch only while the guard is open, like the disconnect
// switches, so the tie can be closed and opened again.
constexpr GuardStyle kBusTieGuard = {2, -1, -1, kAboveZero};
// Written out in full because its guard picture, switch art, click area and open reading all
// differ from what disconnect() fills in. The 107 by 47 click area starts at the guard's corner
// and also covers the switch at 599,1095. The -1 frames in the style stand for no picture while
// open.
constexpr GuardedRow kBusTieRow[] = {
    {cell("b107SwOhUpVar"), &g_cover107, {"DC Bus Tie Switch", {571, 1091, 90, 30}}, 1078, kBusTieGuard, {577, 1079},
     kBusTie, {599, 1095}, {577, 1079, 107, 47}, 1},
};

// These areas have no picture and no tooltip, so they appear only in the click list below and not
// among the child elements.
constexpr PushRow kPushAreas[] = {
    {cell("b201SwOhUpVar"), {}, {844, 160, 46, 46}},
    {cell("b203SwOhUpVar"), {}, {987, 160, 46, 46}},
};

using Overlay = NightOverlay<1163, &g_oh_up, kNightNonZero>;
using UpLamps = Lamps<kLamps, &g_oh_up>;
using Meters = Needles<kMeters, &g_oh_up, kNight>;
using PowerSelectors = Selectors<kPowerSelectors, &g_oh_up, kNight>;
using GeneratorSelectors = Selectors<kGeneratorSelectors, &g_oh_up, kNight>;
using GtcMain = Selectors<kGtcMainSelector, &g_oh_up, kNight>;
using TestSwitch = Toggles<kTestSwitch, &g_oh_up, kNight, kTwoWay>;
using GtcToggles = Toggles<kGtcToggles, &g_oh_up, kNight, kTwoWay>;
using GtcDoor = Toggles<kGtcDoorToggle, &g_oh_up, kNight, kTwoWay>;
using Disconnects = GuardedSwitches<kDisconnects, &g_oh_up, kNight>;
using BusTie = GuardedSwitches<kBusTieRow, &g_oh_up, kNight>;
using Push = PushButtons<kPushAreas>;
using GuardArea = WholeGaugeArea<kWholePanel, Disconnects, BusTie>;

// Elements draw in this order, so the night overlay has to come first: placed later it would cover
// the lamps, needles and switches listed before it. The list is writable but initialised at
// compile time, so the constexpr background can hold its address.
constinit auto g_children = element_list<Overlay, UpLamps, Meters, PowerSelectors, GeneratorSelectors, GtcMain,
                                         TestSwitch, GtcToggles, GtcDoor, Disconnects, BusTie>();
// One entry is subtracted because the list's size includes its end marker. Rows added to any of
// the tables drawn above count towards the limit.
static_assert(g_children.size() - 1 <= 120, "a child list holds at most 120 elements");

// A new control group needs an entry here as well as in the child list, or it is drawn but does
// not respond. Lamps and meters have tooltips but no click areas. The guard area spans the whole
// 1600 by 1200 panel and so overlaps every other area; it stands first, and the order of the
// groups after it is deliberate too.
constexpr auto kMouse = mouse_list(
    tooltips<UpLamps, Meters, PowerSelectors, GeneratorSelectors, GtcMain, TestSwitch, GtcToggles, GtcDoor,
             Disconnects, BusTie>(),
    areas<GuardArea, PowerSelectors, Disconnects, TestSwitch, GeneratorSelectors, BusTie, GtcToggles, GtcMain, GtcDoor,
          Push>());

// Root of the drawing tree: the other elements hang from it as children. It refers to the gauge
// header before that is defined, which works because only the address is taken, through the
// declaration in panel.h.
constexpr auto kBackground = std::tuple{drawn(kv::static_image(1162, 0, 0, 0x3, &g_oh_up, g_children.data()))};
using Background = Chain<kBackground, &g_oh_up>;

// Connects the cells of both overhead gauges when the gauge joins its window
// and whenever the panel opens or closes.
constexpr kv::GaugeCallback kServices = services<ConnectWithPanel<&connect_cells>>;

}  // namespace

// Defined outside the unnamed namespace because the module entry in panel.cpp takes its address.
// The header and the background refer to each other, and the header keeps pointers into the tables
// above, so those must keep static storage.
GaugeHeader g_oh_up = kv::gauge_header("oh_up", Background::list(), 1024, kMouse.data(), kServices);

}  // namespace kvpanel
