// oh_dn: the lower overhead panel, fuel, engine start, boosters and fire.
//
// Its cells are named and connected by oh_up's gauge callback; its own callback
// does nothing, so it shows its rest state until oh_up has connected.
#include "overhead/panel.h"

namespace kvpanel {
namespace {

// Each guard's position has its own named variable, separate from the switch cell it covers. The
// variables are static objects because the constexpr guard rows below hold their addresses, and a
// constant expression can take the address of static storage only.
kv::NamedVar g_cover023("b023CovVar", "bool");
kv::NamedVar g_cover024("b024CovVar", "bool");
kv::NamedVar g_cover025("b025CovVar", "bool");
kv::NamedVar g_cover026("b026CovVar", "bool");
kv::NamedVar g_cover027("b027CovVar", "bool");
kv::NamedVar g_cover028("b028CovVar", "bool");
// The two dump guard names follow a different pattern from the booster ones above, so a guard name
// can't be built from its number by one rule. The strings have to stay exactly as spelled.
kv::NamedVar g_cover086("b086OhDnVar_Cov", "bool");
kv::NamedVar g_cover095("b095OhDnVar_Cov", "bool");

// Builds a 40 by 40 tooltip box from its top left corner: {101, 398} covers x 101 to 141 and y 398
// to 438. The text pointer is stored as passed, so it has to outlive the table, as a string
// literal does.
constexpr Tip tip40(const char* text, Point at) { return {text, {at.x, at.y, 40, 40}}; }
constexpr Tip tip50(const char* text, Point at) { return {text, {at.x, at.y, 50, 50}}; }

// ------------------------------------------------------------------ fuel

constexpr LampRow kFuelLamps[] = {
    {cell("b037SwOhDnVar"), tip40("Engine 1 Low Fuel Pressure Warning Light", {101, 398}), 1138, {107, 407}},
    {cell("b038SwOhDnVar"), tip40("Engine 2 Low Fuel Pressure Warning Light", {249, 398}), 1138, {255, 407}},
    {cell("b039SwOhDnVar"), tip40("Engine 3 Low Fuel Pressure Warning Light", {1304, 398}), 1138, {1309, 407}},
    {cell("b040SwOhDnVar"), tip40("Engine 4 Low Fuel Pressure Warning Light", {1454, 398}), 1138, {1459, 407}},
    {cell("b070SwOhDnVar"), tip40("Left Aux Tank Low Fuel Quantity Warning Light", {523, 252}), 1122, {528, 257}},
    {cell("b071SwOhDnVar"), tip40("Left Ext Tank Low Fuel Quantity Warning Light", {686, 252}), 1129, {690, 258}},
    {cell("b072SwOhDnVar"), tip40("Refuel Panel Warning Light", {778, 232}), 1142, {783, 240}},
    {cell("b073SwOhDnVar"), tip40("Right Ext Tank Low Fuel Quantity Warning Light", {871, 252}), 1129, {877, 258}},
    {cell("b074SwOhDnVar"), tip40("Right Aux Tank Low Fuel Quantity Warning Light", {1035, 252}), 1122, {1040, 258}},
};

// Takes three separate points because tooltip, picture and mouse area don't share a corner. The
// picture and the area can differ by a pixel: the Tank 1 dump switch is drawn at {244, 91} but its
// area starts at {244, 90}.
constexpr ToggleRow pump(std::string_view name, const char* text, Point parent, Point at, Point area_at) {
    return {cell(name), tip50(text, parent), at, {area_at.x, area_at.y, 17, 41}};
}
// Boost pumps and dump valves share one table because FuelSwitches applies a single style,
// kTwoWay, to all its rows; a switch with other positions needs a table of its own. The left and
// right dump valve switches are in kDumpGuards instead, since they sit under guards.
constexpr ToggleRow kPumpAndDumpSwitches[] = {
    pump("b052SwOhDnVar", "Tank 1 Boost Pump Switch", {129, 336}, {144, 339}, {144, 339}),
    pump("b053SwOhDnVar", "Tank 2 Boost Pump Switch", {278, 336}, {294, 338}, {294, 338}),
    pump("b054SwOhDnVar", "Left Aux Tank Boost Pump Switch", {438, 336}, {453, 338}, {453, 338}),
    pump("b055SwOhDnVar", "Left Ext Tank Fwd Boost Pump Switch", {545, 306}, {561, 310}, {561, 310}),
    pump("b056SwOhDnVar", "Left Ext Tank Aft Boost Pump Switch", {636, 306}, {650, 309}, {650, 309}),
    pump("b057SwOhDnVar", "Right Ext Tank Fwd Boost Pump Switch", {904, 306}, {919, 310}, {919, 310}),
    pump("b058SwOhDnVar", "Right Ext Tank Aft Boost Pump Switch", {994, 306}, {1009, 310}, {1009, 310}),
    pump("b059SwOhDnVar", "Right Aux Tank Boost Pump Switch", {1102, 336}, {1116, 339}, {1116, 339}),
    pump("b060SwOhDnVar", "Tank 3 Boost Pump Switch", {1260, 336}, {1275, 341}, {1275, 341}),
    pump("b061SwOhDnVar", "Tank 4 Boost Pump Switch", {1408, 336}, {1424, 339}, {1424, 339}),
    pump("b087SwOhDnVar", "Tank 1 Dump Valve Switch", {229, 89}, {244, 91}, {244, 90}),
    pump("b088SwOhDnVar", "Tank 2 Dump Valve Switch", {320, 89}, {335, 91}, {335, 92}),
    pump("b089SwOhDnVar", "Left Aux Tank Dump Valve Switch", {471, 89}, {486, 90}, {487, 91}),
    pump("b090SwOhDnVar", "Left Ext Tank Dump Valve Switch", {588, 89}, {603, 90}, {604, 90}),
    pump("b091SwOhDnVar", "Right Ext Tank Dump Valve Switch", {948, 89}, {963, 91}, {964, 91}),
    pump("b092SwOhDnVar", "Right Aux Tank Dump Valve Switch", {1069, 89}, {1084, 91}, {1085, 90}),
    pump("b093SwOhDnVar", "Tank 3 Dump Valve Switch", {1226, 89}, {1241, 91}, {1242, 90}),
    pump("b094SwOhDnVar", "Tank 4 Dump Valve Switch", {1317, 89}, {1331, 91}, {1332, 91}),
};

// The left and right dump valve guards lift off: not drawn while open. Their
// latches read 0 while open.
constexpr GuardStyle kLiftOffGuard = {2, -1, -1, kNonZero};
// A row ties one switch cell to its guard variable and gives both pictures their places. One mouse
// area serves guard and switch together: the left one runs from y 85 to 163, over the guard drawn
// at 87 and the switch at 102.
constexpr GuardedRow kDumpGuards[] = {
    {cell("b086SwOhDnVar"), &g_cover086, {"Left Dump Valve Switch", {95, 83, 40, 90}}, 1068, kLiftOffGuard, {95, 87},
     kTwoWay, {100, 102}, {94, 85, 38, 78}, 0},
    {cell("b095SwOhDnVar"), &g_cover095, {"Right Dump Valve Switch", {1465, 83, 40, 90}}, 1070, kLiftOffGuard,
     {1466, 87}, kTwoWay, {1476, 102}, {1467, 85, 38, 78}, 0},
};

// Valve pointers turn about their centre: crossfeed valves lie across the
// line when shut, bypass valves along it.
constexpr PairArt kValveArt = {{1094, {25, 25}}, {1095, {25, 25}}};
// Pointer angles for a valve cell that is on and one that is off. Keeping them as a named pair
// means a row states the kind of valve and not two bare numbers.
struct ValveTurn {
    double on, off;
};
// On turns the pointer to 0, off to -90.
constexpr ValveTurn kCrossfeed = {0.0, -90.0};
// The reverse of kCrossfeed: on turns to -90, off to 0. A bypass row given the crossfeed pair
// would compile and show the opposite position.
constexpr ValveTurn kBypass = {-90.0, 0.0};
// The row takes the on angle before the off angle; both are doubles, so swapping them raises no
// error. The pivot is the panel point where the art's own centre {25, 25} lands: pivot {209, 447}
// puts the picture's corner at {184, 422}.
constexpr ValveRow valve(std::string_view name, Tip tip, ValveTurn turn, Point pivot, Box area) {
    return {cell(name), tip, kValveArt, turn.on, turn.off, pivot, area};
}
// Mouse areas are 66 pixels square, larger than the 50 pixel tooltips, and roughly centred on the
// pivot: 175 + 33 = 208 against a pivot x of 209. Neighbours stay clear of each other, though
// closely: the left aux crossfeed area ends at x 495 and the bypass area starts at 500.
constexpr ValveRow kValves[] = {
    valve("b041SwOhDnVar", tip50("Tank 1 Crossfeed Valve Switch", {184, 423}), kCrossfeed, {209, 447}, {175, 414, 66, 66}),
    valve("b042SwOhDnVar", tip50("Tank 2 Crossfeed Valve Switch", {338, 423}), kCrossfeed, {362, 447}, {328, 414, 66, 66}),
    valve("b043SwOhDnVar", tip50("Left Aux Tank Crossfeed Valve Switch", {438, 423}), kCrossfeed, {461, 446}, {429, 414, 66, 66}),
    valve("b044SwOhDnVar", tip50("Left Aux Tank Bypass Valve Switch", {510, 379}), kBypass, {533, 400}, {500, 369, 66, 66}),
    valve("b045SwOhDnVar", tip50("Left Ext Tank Crossfeed Valve Switch", {590, 423}), kCrossfeed, {614, 447}, {580, 414, 66, 66}),
    valve("b046SwOhDnVar", tip50("Crossfeed Valve Switch", {771, 423}), kCrossfeed, {794, 445}, {762, 414, 66, 66}),
    valve("b047SwOhDnVar", tip50("Right Ext Tank Crossfeed Valve Switch", {949, 423}), kCrossfeed, {972, 446}, {939, 414, 66, 66}),
    valve("b048SwOhDnVar", tip50("Right Aux Tank Bypass Valve Switch", {1026, 379}), kBypass, {1048, 402}, {1016, 368, 66, 66}),
    valve("b049SwOhDnVar", tip50("Right Aux Tank Crossfeed Valve Switch", {1103, 423}), kCrossfeed, {1126, 445}, {1092, 414, 66, 66}),
    valve("b050SwOhDnVar", tip50("Tank 3 Crossfeed Valve Switch", {1204, 423}), kCrossfeed, {1226, 446}, {1194, 414, 66, 66}),
    valve("b051SwOhDnVar", tip50("Tank 4 Crossfeed Valve Switch", {1356, 423}), kCrossfeed, {1378, 446}, {1346, 414, 66, 66}),
};

// Sized for a round dial, with the box centred near the needle's pivot: the total quantity box
// starts at {752, 132}, so its middle is {797, 177}, against a pivot of {796, 176}.
constexpr Tip tip90(const char* text, Point at) { return {text, {at.x, at.y, 90, 90}}; }
// Fuel quantity pairs: the cell times 100 on the dial.
constexpr PairArt kQuantityArt = {{1177, {4, 4}}, {1178, {4, 4}}};
// Uses real_cell, not cell, because the quantity is a fractional value. All quantity dials share
// the art and the factor of 100: a cell of 45.0 reads as 4500, which on the Tank 1 dial falls
// between the points for 4000 and 5000.
constexpr ScaledPairRow quantity(std::string_view name, Tip tip, Point pivot, Dial dial) {
    return {real_cell(name), tip, kQuantityArt, 100.0, pivot, dial};
}
// A dial point is x, y and the scaled value there, in rising order and clockwise around the pivot.
// The coordinates are panel pixels, not offsets, so moving a dial means moving its tooltip, pivot
// and all its points together. Ranges differ: a cell of 90 reaches the last Tank 1 point at 9000,
// while the aux dials end at 6000 and the total dial runs to 65000 in steps of 5000.
constexpr ScaledPairRow kQuantities[] = {
    quantity("f075SwOhDnVar", tip90("Tank 1 Fuel Quantity Indicator", {109, 178}), {152, 223},
     {{134, 255, 0}, {120, 241, 1000}, {114, 220, 2000}, {123, 199, 3000}, {140, 186, 4000}, {165, 185, 5000},
      {182, 199, 6000}, {190, 221, 7000}, {186, 240, 8000}, {174, 252, 9000}}),
    quantity("f076SwOhDnVar", tip90("Tank 2 Fuel Quantity Indicator", {267, 178}), {310, 223},
     {{292, 256, 0}, {276, 241, 1000}, {272, 220, 2000}, {279, 199, 3000}, {297, 186, 4000}, {322, 186, 5000},
      {339, 199, 6000}, {347, 221, 7000}, {343, 240, 8000}}),
    quantity("f077SwOhDnVar", tip90("Left Aux Tank Fuel Quantity Indicator", {420, 178}), {463, 222},
     {{439, 253, 0}, {426, 231, 1000}, {429, 207, 2000}, {444, 189, 3000}, {475, 186, 4000}, {494, 203, 5000},
      {499, 231, 6000}}),
    quantity("f078SwOhDnVar", tip90("Left Ext Tank Fuel Quantity Indicator", {573, 178}), {615, 222},
     {{596, 256, 0}, {582, 241, 1000}, {577, 220, 2000}, {584, 198, 3000}, {602, 186, 4000}, {627, 185, 5000},
      {645, 199, 6000}, {652, 221, 7000}, {648, 240, 8000}, {636, 252, 9000}}),
    quantity("f079SwOhDnVar", tip90("Total Fuel Quantity Indicator", {752, 132}), {796, 176},
     {{777, 210, 0}, {767, 202, 5000}, {759, 191, 10000}, {757, 176, 15000}, {761, 160, 20000}, {770, 148, 25000},
      {781, 140, 30000}, {796, 136, 35000}, {812, 142, 40000}, {822, 150, 45000}, {830, 162, 50000},
      {834, 176, 55000}, {832, 188, 60000}, {825, 200, 65000}}),
    quantity("f080SwOhDnVar", tip90("Right Ext Tank Fuel Quantity Indicator", {931, 178}), {974, 223},
     {{956, 256, 0}, {942, 241, 1000}, {936, 220, 2000}, {944, 199, 3000}, {962, 186, 4000}, {986, 186, 5000},
      {1005, 199, 6000}, {1012, 221, 7000}, {1008, 240, 8000}, {996, 252, 9000}}),
    quantity("f081SwOhDnVar", tip90("Right Aux Tank Fuel Quantity Indicator", {1086, 178}), {1130, 223},
     {{1106, 254, 0}, {1092, 231, 1000}, {1096, 207, 2000}, {1111, 189, 3000}, {1142, 186, 4000}, {1161, 203, 5000},
      {1166, 232, 6000}}),
    quantity("f082SwOhDnVar", tip90("Tank 3 Fuel Quantity Indicator", {1242, 178}), {1285, 223},
     {{1267, 255, 0}, {1252, 241, 1000}, {1246, 220, 2000}, {1255, 198, 3000}, {1272, 186, 4000}, {1297, 186, 5000},
      {1314, 199, 6000}, {1322, 221, 7000}, {1318, 240, 8000}}),
    quantity("f083SwOhDnVar", tip90("Tank 4 Fuel Quantity Indicator", {1399, 178}), {1443, 223},
     {{1424, 258, 0}, {1409, 243, 1000}, {1404, 222, 2000}, {1413, 201, 3000}, {1430, 188, 4000}, {1454, 188, 5000},
      {1473, 201, 6000}, {1480, 223, 7000}, {1476, 242, 8000}, {1464, 254, 9000}}),
};

// A single needle with no factor, so the cell holds the dial value itself: 30 points at {799,
// 291}, almost straight above the pivot {796, 327}.
constexpr MeterRow kCrossfeedPressure[] = {
    {real_cell("f084SwOhDnVar"), tip90("Crossfeed Fuel Pressure Indicator", {755, 284}), {1152, {4, 4}}, {796, 327},
     {{824, 345, 0}, {797, 364, 10}, {765, 348, 20}, {764, 308, 30}, {799, 291, 40}, {827, 307, 50}}},
};

// Passes kPressHoldNoRelease, where hold() further down passes kPressHold, so the two helpers are
// not interchangeable.
constexpr HoldRow test_button(std::string_view name, const char* text, Point parent, Point area_at) {
    return {cell(name), tip40(text, parent), {area_at.x, area_at.y, 43, 43}, 1, kv::kPressHoldNoRelease, kv::kCursorHand};
}
// One button for each tank dial; the total quantity dial has none. The table supplies tooltips and
// mouse areas only, and nothing is drawn from it.
constexpr HoldRow kTestButtons[] = {
    test_button("b062SwOhDnVar", "Tank 1 Fuel Quantity Indicator Test Button", {215, 231}, {212, 230}),
    test_button("b063SwOhDnVar", "Tank 2 Fuel Quantity Indicator Test Button", {368, 231}, {366, 230}),
    test_button("b064SwOhDnVar", "Left Aux Tank Fuel Quantity Indicator Test Button", {522, 199}, {518, 197}),
    test_button("b065SwOhDnVar", "Left Ext Tank Fuel Quantity Indicator Test Button", {686, 199}, {682, 195}),
    test_button("b066SwOhDnVar", "Right Ext Tank Fuel Quantity Indicator Test Button", {869, 199}, {866, 195}),
    test_button("b067SwOhDnVar", "Right Aux Tank Fuel Quantity Indicator Test Button", {1034, 199}, {1032, 195}),
    test_button("b068SwOhDnVar", "Tank 3 Fuel Quantity Indicator Test Button", {1188, 231}, {1186, 230}),
    test_button("b069SwOhDnVar", "Tank 4 Fuel Quantity Indicator Test Button", {1345, 231}, {1342, 230}),
};

// This row carries no value or mouse flags, unlike the hold rows, and adds no picture. The 36
// pixel area lies inside the 40 pixel tooltip box.
constexpr PushRow kPrimer[] = {
    {cell("b085SwOhDnVar"), tip40("Crossfeed Primer Button", {683, 406}), {684, 409, 36, 36}},
};

// ------------------------------------------------- start, boosters and fire

constexpr FaceRow kStarterFaces[] = {
    {cell("b001SwOhDnVar"), {"Engine 1 Starter Switch", {73, 782, 70, 70}}, 1103, {74, 782}},
    {cell("b002SwOhDnVar"), {"Engine 2 Starter Switch", {154, 782, 70, 70}}, 1103, {154, 782}},
    {cell("b003SwOhDnVar"), {"Engine 3 Starter Switch", {235, 782, 70, 70}}, 1103, {235, 782}},
    {cell("b004SwOhDnVar"), {"Engine 4 Starter Switch", {315, 782, 70, 70}}, 1103, {315, 782}},
};
// The first four lamps have no tooltip because they lie inside the starter faces' boxes, which
// already name the switch. They read b001OhDnVar to b004OhDnVar, which are different cells from
// the starter switches' b001SwOhDnVar to b004SwOhDnVar. The last four are lamps too, although
// their names contain Sw.
constexpr LampRow kStartLamps[] = {
    {cell("b001OhDnVar"), {}, 1100, {94, 801}},
    {cell("b002OhDnVar"), {}, 1100, {175, 800}},
    {cell("b003OhDnVar"), {}, 1100, {255, 799}},
    {cell("b004OhDnVar"), {}, 1100, {336, 801}},
    {cell("b005SwOhDnVar"), tip40("Engine 1 Secondat Fuel Pump Pressure Light", {86, 719}), 1100, {90, 722}},
    {cell("b006SwOhDnVar"), tip40("Engine 2 Secondat Fuel Pump Pressure Light", {168, 719}), 1100, {172, 722}},
    {cell("b007SwOhDnVar"), tip40("Engine 3 Secondat Fuel Pump Pressure Light", {253, 719}), 1100, {257, 722}},
    {cell("b008SwOhDnVar"), tip40("Engine 4 Secondat Fuel Pump Pressure Light", {336, 719}), 1100, {342, 722}},
};
// For buttons whose tooltip comes from another table: the tip is left empty, and the cell holds 1
// while the button is pressed.
constexpr HoldRow hold(std::string_view name, Box area) {
    return {cell(name), {}, area, 1, kv::kPressHold, kv::kCursorHand};
}
// These are the same cells that kStarterFaces draws from, so a press here also changes the face
// picture. The two tables have to name the same cell for each engine.
constexpr HoldRow kStarterButtons[] = {
    hold("b001SwOhDnVar", {75, 795, 66, 66}),
    hold("b002SwOhDnVar", {156, 795, 66, 66}),
    hold("b003SwOhDnVar", {236, 795, 66, 66}),
    hold("b004SwOhDnVar", {317, 795, 66, 66}),
};

// The tooltips are empty because one group tip in kGroupTips spans the whole row. Each lamp reads
// its own cell, not the button's, so the tables here do not make a press light the lamp.
constexpr LampRow kBoosterLamps[] = {
    {cell("b017OhDnVar"), {}, 1063, {801, 729}}, {cell("b018OhDnVar"), {}, 1063, {864, 729}},
    {cell("b019OhDnVar"), {}, 1063, {925, 729}}, {cell("b020OhDnVar"), {}, 1063, {988, 729}},
    {cell("b021OhDnVar"), {}, 1063, {1046, 729}}, {cell("b022OhDnVar"), {}, 1063, {1106, 729}},
};
// Each area starts at its lamp's corner and is 54 wide, which leaves gaps of 4 to 9 pixels. The
// tightest is between the fourth, ending at x 1042, and the fifth, starting at 1046.
constexpr HoldRow kBoosterButtons[] = {
    hold("b017SwOhDnVar", {801, 729, 54, 36}),  hold("b018SwOhDnVar", {864, 729, 54, 36}),
    hold("b019SwOhDnVar", {925, 729, 54, 36}),  hold("b020SwOhDnVar", {988, 729, 54, 36}),
    hold("b021SwOhDnVar", {1046, 729, 54, 36}), hold("b022SwOhDnVar", {1106, 729, 54, 36}),
};

// Booster guards: closed frames 0 and 1, frame 2 open. Latches read 0 while open.
constexpr GuardStyle kBoosterGuard = {3, 2, 2, kNonZero};
// One area, 38 by 89, covers guard and switch: for the first booster it runs from y 771 to 860,
// with the guard drawn at 771 and the switch at 805. The tip is empty because a group tip covers
// the row; BoosterSwitches is also absent from the tooltip list, so a tip set here would not
// appear until it is added there.
constexpr GuardedRow booster(std::string_view name, kv::NamedVar* cover, Point guard_at, Point switch_at, Point area_at) {
    return {cell(name), cover,     {},        1065, kBoosterGuard, guard_at, kTwoWay,
            switch_at,  {area_at.x, area_at.y, 38, 89}, 0};
}
// The cell and the guard variable in a row have to carry the same number. A mismatched pair
// compiles, but ties the switch to a neighbour's guard.
constexpr GuardedRow kBoosterSwitches[] = {
    booster("b023SwOhDnVar", &g_cover023, {809, 771}, {820, 805}, {807, 771}),
    booster("b024SwOhDnVar", &g_cover024, {872, 770}, {882, 805}, {870, 770}),
    booster("b025SwOhDnVar", &g_cover025, {933, 770}, {944, 805}, {931, 770}),
    booster("b026SwOhDnVar", &g_cover026, {996, 770}, {1006, 805}, {994, 770}),
    booster("b027SwOhDnVar", &g_cover027, {1055, 770}, {1065, 805}, {1053, 770}),
    booster("b028SwOhDnVar", &g_cover028, {1115, 770}, {1125, 805}, {1113, 770}),
};

// Tooltips with no mouse area of their own, for controls whose rows leave the tip empty. The fire
// test box spans x 98 to 318, over the switches at 128, 200 and 275, and ends before the first
// handle's tip at 344.
constexpr LiveTipRow kGroupTips[] = {
    plain_tip("Booster Off Light", {802, 730, 360, 40}),
    plain_tip("Booster Off Switch", {802, 774, 360, 80}),
    plain_tip("Fire Warning System Test Panel", {98, 533, 220, 130}),
};

// These rows only draw; the clicks come from kFireTestHalves and kDischargeHalves, which use the
// same cells. The three-way switches take -1, 0 and 1, while b035SwOhDnVar is two-way and so has a
// single press area instead of two halves.
constexpr SwitchIconRow kFireSwitchIcons[] = {
    {cell("i033SwOhDnVar"), {}, {128, 575}, kThreeWay},
    {cell("i034SwOhDnVar"), {}, {200, 574}, kThreeWay},
    {cell("b035SwOhDnVar"), {}, {275, 573}, kTwoWay},
    {cell("s036SwOhDnVar"), {"Fire Agent Discharge Switch", {734, 529, 140, 140}}, {791, 580}, kThreeWay},
};
// The fire test switches spring back: each half holds its position while pressed.
constexpr HoldRow kFireTestHalves[] = {
    {cell("i033SwOhDnVar"), {}, {128, 565, 17, 30}, 1, kv::kPressHold, kv::kCursorUp},
    {cell("i033SwOhDnVar"), {}, {128, 595, 17, 30}, -1, kv::kPressHold, kv::kCursorDown},
    {cell("i034SwOhDnVar"), {}, {200, 574, 17, 20}, 1, kv::kPressHold, kv::kCursorUp},
    {cell("i034SwOhDnVar"), {}, {200, 594, 17, 20}, -1, kv::kPressHold, kv::kCursorDown},
    {cell("b035SwOhDnVar"), {}, {275, 573, 17, 41}, 1, kv::kPressHold, kv::kCursorHand},
};

// Covers a whole handle; the boxes are 140 pixels square.
constexpr Tip tip140(const char* text, Point at) { return {text, {at.x, at.y, 140, 140}}; }
// The horizontal distance between a row's two points varies, 36 for engines 1 and 3, 12 for
// engines 2 and 4 and 24 for GTC, so neither point can be worked out from the other. The GTC
// handle also has its own image.
constexpr HandleRow kFireHandles[] = {
    handle("b228SwOhDnVar", tip140("Engine 1 Fire Warning Emergency Control", {344, 529}), 1165, {273, 481}, {309, 568}),
    handle("b229SwOhDnVar", tip140("Engine 2 Fire Warning Emergency Control", {535, 529}), 1165, {500, 481}, {512, 568}),
    handle("b230SwOhDnVar", tip140("Engine 3 Fire Warning Emergency Control", {946, 529}), 1165, {890, 481}, {926, 568}),
    handle("b231SwOhDnVar", tip140("Engine 4 Fire Warning Emergency Control", {1149, 529}), 1165, {1115, 481}, {1127, 568}),
    handle("b232SwOhDnVar", tip140("GTC Fire Warning Emergency Control", {1349, 529}), 1171, {1304, 481}, {1328, 568}),
};

// The discharge switch stays where it is put: up one step from -1 or 0, down
// one step from 0 or 1.
constexpr StepRow kDischargeHalves[] = {
    {cell("s036SwOhDnVar"), {}, {791, 580, 17, 20}, kv::kCursorUp, +1, 1, nullptr},
    {cell("s036SwOhDnVar"), {}, {791, 600, 17, 20}, kv::kCursorDown, -1, -1, nullptr},
};

using Overlay = NightOverlay<1161, &g_oh_dn, kNight>;
using FuelLamps = Lamps<kFuelLamps, &g_oh_dn>;
using FuelSwitches = Toggles<kPumpAndDumpSwitches, &g_oh_dn, kNight, kTwoWay>;
using DumpGuards = GuardedSwitches<kDumpGuards, &g_oh_dn, kNight>;
using ValvePointers = Valves<kValves, &g_oh_dn, kNight>;
using QuantityNeedles = NeedlePairs<kQuantities, &g_oh_dn, kNight>;
using PressureNeedle = Needles<kCrossfeedPressure, &g_oh_dn, kNight>;
using TestButtons = HoldButtons<kTestButtons>;
using Primer = PushButtons<kPrimer>;
using StarterFaces = ButtonFaces<kStarterFaces, &g_oh_dn, kNight, kNonZero>;
using StartLamps = Lamps<kStartLamps, &g_oh_dn>;
using Starters = HoldButtons<kStarterButtons>;
using BoosterLamps = Lamps<kBoosterLamps, &g_oh_dn>;
using BoosterButtons = HoldButtons<kBoosterButtons>;
using BoosterSwitches = GuardedSwitches<kBoosterSwitches, &g_oh_dn, kNight>;
using GroupTips = LiveTips<kGroupTips>;
using FireSwitches = SwitchIcons<kFireSwitchIcons, &g_oh_dn, kNight>;
using FireTest = HoldButtons<kFireTestHalves>;
using Handles = PullHandles<kFireHandles, &g_oh_dn, kNight>;
using Discharge = StepButtons<kDischargeHalves>;
// Every move over the panel closes the guards and returns the fire test switches.
constexpr kv::IntCell* kFireTestCells[] = {cell("i033SwOhDnVar"), cell("i034SwOhDnVar"), cell("b035SwOhDnVar")};
using PanelArea = WholeGaugeArea<kWholePanel, DumpGuards, BoosterSwitches, RestCells<kFireTestCells>>;

// Holds the groups that have a picture; those that only take clicks or show tips are left out.
// Order matters where pictures overlap: StarterFaces comes before StartLamps, whose lamps sit
// inside the faces. constinit builds the list at compile time yet leaves it writable, unlike the
// constexpr row tables.
constinit auto g_children =
    element_list<Overlay, FuelLamps, FuelSwitches, DumpGuards, ValvePointers, QuantityNeedles, PressureNeedle,
                 StarterFaces, StartLamps, BoosterLamps, BoosterSwitches, FireSwitches, Handles>();
// The 1 taken off is the entry that closes the list. Rows added to any drawn table count towards
// the limit, so an overfull panel stops the build here.
static_assert(g_children.size() - 1 <= 120, "a child list holds at most 120 elements");

// A new control has to be named in each list it needs: a group missing from tooltips shows no tip,
// and one missing from areas takes no clicks. A new guarded group also belongs in PanelArea, or
// moving the mouse over the panel will not close its guards.
constexpr auto kMouse = mouse_list(
    tooltips<FuelLamps, FuelSwitches, DumpGuards, ValvePointers, QuantityNeedles, PressureNeedle, TestButtons, Primer,
             StarterFaces, StartLamps, GroupTips, FireSwitches, Handles>(),
    areas<PanelArea, FuelSwitches, DumpGuards, ValvePointers, TestButtons, Primer, Starters, BoosterButtons,
          BoosterSwitches, FireTest, Handles, Discharge>());

// The root picture at the panel's origin; the other elements hang from it through g_children. This
// constant needs only the addresses of g_children and g_oh_dn, so the header can be defined
// further down.
constexpr auto kBackground = std::tuple{drawn(kv::static_image(1160, 0, 0, 0x3, &g_oh_dn, g_children.data()))};
using Background = Chain<kBackground, &g_oh_dn>;

// oh_up connects this gauge's cells: no service does anything here.
constexpr kv::GaugeCallback kServices = services<>;

}  // namespace

// Joins the drawing list, the mouse list and the callback. It stands outside the unnamed namespace
// because the name needs external linkage to be reached from other source files, while the tables
// above stay private to this one.
GaugeHeader g_oh_dn = kv::gauge_header("oh_dn", Background::list(), 1024, kMouse.data(), kServices);

}  // namespace kvpanel
