// korvan_right through the stand-in host: the flight officer's panel gauge,
// its services and windows, lists, lighting, landing gear panel, indicators
// and the instruments it shares with the captain's panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "host/host.h"
#include "tests/main_panel_checks.h"

namespace {

// These names serve twice: the fixture checks that the gauge connects them in exactly this order,
// and the last test uses them as the cells to fill with hostile values. A cell added to the gauge
// has to be inserted here at the position where the gauge connects it, not appended at the end.
const std::vector<std::string> kConnectOrder = {
    "iNightVar", "f002MainVar", "b002Sw1MainVar", "b002Sw2MainVar", "f005MainVar", "b005Sw1MainVar",
    "b005Sw2MainVar", "f006MainVar", "b006Sw1MainVar", "b006Sw2MainVar", "f013MainVar", "f013Main1Var",
    "b013MainVar", "f014MainVar", "b014SwMainVar", "b014Sw1MainVar", "b014Sw2MainVar", "f015Main1Var",
    "f015Main2Var", "f015Main3Var", "f015Main4Var", "f016MainVar", "b016Sw1MainVar", "b016Sw2MainVar",
    "b017SwMainVar", "f020MainVar", "b020Sw1MainVar", "b020Sw2MainVar", "f021MainVar", "b036MainVar",
    "b036SwMainVar", "i037MainVar", "b037Sw1MainVar", "b037Sw2MainVar", "i059MainVar", "b059SwMainVar",
    "b059LtMainVar", "b063SwMainVar", "b064SwMainVar", "f070MainVar", "f071MainVar", "b072MainVar",
    "b072SwMainVar", "b073MainVar", "b074MainVar", "b075MainVar", "b076MainVar", "b077MainVar", "b079MainVar",
    "b080MainVar", "b081MainVar", "b082MainVar", "b083MainVar", "b084MainVar", "b085MainVar", "b085SwMainVar",
    "b086MainVar", "b087MainVar", "i086SwMainVar", "i087SwMainVar", "f003MainVar", "f001Main1Var", "f001Main2Var",
    "f001Main3Var", "f001Main4Var", "f001Main5Var", "bAgdOffVar", "bAgdOffPitchVar", "bAgdOffBankVar",
    "f007MainVar", "f008MainVar", "f004Main1Var", "f004Main2Var", "f004Main3Var", "f004Main4Var", "f004Main5Var",
    "f004Main6Var", "b004Main1Var", "b004Main2Var", "f018MainVar", "f019Main1Var", "f019Main2Var", "f078Main1Var",
    "f078Main2Var", "f078Main3Var", "f078Main4Var", "f012Main1Var", "f012Main2Var", "f012Main3Var",
    "f012Main4Var", "b012MainVar", "fNyNeedleVar", "iGearLightLVar", "iGearLightRVar", "iGearLightNVar",
    "bRingPosVar"};

// Marks the row of the lighting test in which the night cell is not registered, and is written to
// a cell to see what a tooltip prints for it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using main_panels::angle_to;
using main_panels::turn;
// How far apart two directions are, in degrees.
double apart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// Binds the shared panel checks to this gauge. The helpers used without an object, such as
// start(), shown(), hidden(), element() and settled_angle(), come from the base fixture, while
// main is the gauge being driven and host holds the cells and the window events.
class FlightOfficer : public main_panels::PanelTest {
protected:
    FlightOfficer() : PanelTest("right", kConnectOrder) {}
};

TEST_F(FlightOfficer, ModuleHoldsTheOneGaugeMainOverItsNightOverlay) { expect_main_over_night_overlay(); }

TEST_F(FlightOfficer, Services0And14ConnectTheListOnceInOrder) { expect_connects_once_in_order(14); }

// In each event the flag is false for a close and true for an open, followed by the window's
// number. Opening the panel (service 16) closes five windows and then opens 11006; closing it
// (service 17) only closes 11006.
TEST_F(FlightOfficer, PanelOpenClosesItsWindowsWindow0IncludedAndOpensItsCompanion) {
    using W = kvhost::WindowEvent;
    main.service(16);
    const std::vector<W> opened = {{false, 10030}, {false, 10031}, {false, 10032},
                                   {false, 0},     {false, 11005}, {true, 11006}};
    // Comparing whole vectors checks the order as well as the content, so the companion has to
    // open after the closes, and window 0 must be passed on like any other number.
    EXPECT_EQ(host.windows, opened);
    host.windows.clear();
    main.service(17);
    EXPECT_EQ(host.windows, (std::vector<W>{{false, 11006}}));
    host.windows.clear();
    // Two opens with no close between them give 12 events, 6 per open. The gauge must not remember
    // that its windows were already handled and skip the second round.
    main.service(16);
    main.service(16);
    EXPECT_EQ(host.windows.size(), 2 * opened.size()) << "every open repeats the whole sequence";
    host.windows.clear();
    // The other services tried here must leave the windows alone, so nothing opens or closes
    // during ordinary running.
    for (int s : {0, 1, 2, 3, 6, 10, 14, 15, 18}) main.service(s);
    EXPECT_TRUE(host.windows.empty());
}

TEST_F(FlightOfficer, TooltipParentsComeFirstInTheirOrder) {
    start();
    const struct {
        const char* text;
        int x, y, w, h;
        // The number of values the text formats: 0 for plain text, 1 where only %1 occurs, and 2
        // for the altitude text, which uses %1 and %2. A text edited to show another number needs
        // its count changed with it.
        uint32_t args;
    } expected[] = {
        {"Radar Altimeter: %1!1.0f! Feet", 531, 433, 130, 130, 1},
        {"Airspeed Indicator: %1!1.0f! Kt", 705, 756, 120, 120, 1},
        {"Chronometer", 1251, 1060, 90, 90, 0},
        {"Radio Magnetic Indicator", 705, 914, 120, 120, 0},
        {"Dual Radio Magnetic Indicator", 1104, 1053, 120, 120, 0},
        {"Vertical Velocity Indicator: %1!1.0f! FPM", 1096, 906, 120, 120, 1},
        {"Attitude Indicator", 898, 760, 120, 120, 0},
        {"Altitude Indicator: Alt: %1!1.0f! Feet, Pressure: %2!1.2f! InHg", 1093, 760, 120, 120, 2},
        {"Horizontal Situation Indicator: Hdg: %1!1.0f! Deg", 903, 983, 120, 120, 1},
        {"Selcal Panel", 1407, 782, 60, 180, 0},
        {"Flaps Position Indicator", 490, 789, 80, 80, 0},
        {"Cabin Pressure Indicator", 497, 676, 80, 80, 0},
        {"Accelerometer", 582, 787, 100, 100, 0},
        {"Landing Gear Horn Silence Button", 512, 1114, 25, 25, 0},
        {"Landing Gear Handle Light Test Button", 601, 1114, 25, 25, 0},
        {"Landing Gear Control Panel", 510, 932, 125, 180, 0},
        {"Nacelle Overheat Warning Panel", 606, 641, 70, 130, 0},
        {"Nacelle Overheat Warning Panel", 711, 702, 135, 30, 0},
        {"Low Altitude Caution Light", 868, 662, 70, 35, 0},
        {"Selected NAV System Off Light", 868, 1161, 70, 35, 0},
        {"Copilot ADI Repeat Light", 945, 1161, 70, 35, 0},
        {"Oxygen Quantity Low Light", 1027, 1161, 35, 35, 0},
        {"Prop Low Oil Quantity Light", 439, 1150, 35, 35, 0},
    };
    const auto& tips = main.tooltip_areas();
    // This has to stop the test on a mismatch, because the loop runs over the gauge's list and
    // indexes the expected table with the same counter; a longer list would read past the table.
    ASSERT_EQ(tips.size(), std::size(expected));
    for (size_t i = 0; i < tips.size(); ++i) {
        EXPECT_STREQ(tips[i].tooltip->handler.text, expected[i].text) << i;
        EXPECT_EQ(tips[i].tooltip->event_id_or_args, expected[i].args) << i;
        EXPECT_EQ(tips[i].x, expected[i].x) << i;
        EXPECT_EQ(tips[i].y, expected[i].y) << i;
    }
    expect_list_opens_with_outer_parent();
}

TEST_F(FlightOfficer, ActionAreasComeInTheirOrder) {
    // Step areas come in pairs that meet without a gap or overlap: 1023 plus a width of 20 gives
    // 1043, where its neighbour starts. The pair at 508 and 523 leaves room for the hold area from
    // 515 to 523. Moving or resizing one of a pair means adjusting the other too.
    const uint32_t step = kv::kClickRepeat, click = kv::kClickOnly, hold = kv::kPressHold;
    main_panels::expect_areas(main, {
        {512, 1057, 40, 40, click, 5},  {1023, 885, 20, 40, step, 2},  {1043, 885, 20, 40, step, 1},
        {863, 1092, 17, 36, step, 2},   {880, 1092, 17, 36, step, 1},  {1024, 1090, 18, 35, step, 2},
        {1042, 1090, 18, 35, step, 1},  {523, 544, 7, 22, step, 1},    {508, 544, 7, 22, step, 2},
        {515, 544, 8, 22, hold, 5},     {1244, 1129, 12, 24, step, 2}, {1256, 1129, 12, 24, step, 1},
        {1328, 1056, 18, 48, click, 5}, {1091, 862, 10, 22, step, 2},  {1101, 862, 10, 22, step, 1},
        {1274, 762, 14, 48, click, 5},  {1246, 854, 35, 69, step, 2},  {1281, 854, 35, 69, step, 1},
        {549, 910, 44, 82, click, 5},   {549, 992, 44, 82, click, 5},  {549, 1074, 44, 82, click, 5},
        {512, 1114, 25, 25, click, 5},  {601, 1114, 25, 25, click, 5}, {628, 638, 14, 47, click, 5},
        {1271, 976, 14, 47, click, 5},  {1417, 826, 35, 35, hold, 5},  {1414, 905, 35, 35, hold, 5},
    });
}

// A press writes 1 to the cell of its area and nothing takes it back: the request outlives both
// the release and the pointer leaving. This is what separates these areas from the hold areas,
// which go back to 0.
TEST_F(FlightOfficer, StepAndPulseAreasWriteTheirRequestsAndNeverZero) {
    start();
    // The cells written by step and pulse areas. The held cells and the ring's toggled cell are
    // left out because they follow other rules and have tests of their own.
    const char* const cells[] = {"b002Sw1MainVar", "b002Sw2MainVar", "b005Sw1MainVar", "b005Sw2MainVar",
                                 "b006Sw1MainVar", "b006Sw2MainVar", "b014Sw2MainVar", "b014Sw1MainVar",
                                 "b016Sw1MainVar", "b016Sw2MainVar", "b017SwMainVar",  "b020Sw1MainVar",
                                 "b020Sw2MainVar", "b036SwMainVar",  "b037Sw1MainVar", "b037Sw2MainVar",
                                 "b059SwMainVar",  "b063SwMainVar",  "b064SwMainVar",  "b072SwMainVar",
                                 "b085SwMainVar"};
    // A point in each pulse area that no other action area covers.
    const struct {
        const char* cell;
        int x, y;
    } cases[] = {
        {"b002Sw1MainVar", 1030, 905}, {"b002Sw2MainVar", 1055, 905}, {"b005Sw1MainVar", 870, 1110},
        {"b005Sw2MainVar", 888, 1110}, {"b006Sw1MainVar", 1030, 1107}, {"b006Sw2MainVar", 1050, 1107},
        {"b014Sw2MainVar", 526, 555},  {"b014Sw1MainVar", 511, 555},   {"b016Sw1MainVar", 1250, 1140},
        {"b016Sw2MainVar", 1262, 1140}, {"b017SwMainVar", 1337, 1080}, {"b020Sw1MainVar", 1095, 873},
        {"b020Sw2MainVar", 1106, 873}, {"b036SwMainVar", 1281, 786},   {"b037Sw1MainVar", 1263, 888},
        {"b037Sw2MainVar", 1298, 888}, {"b059SwMainVar", 570, 950},    {"b059SwMainVar", 570, 1030},
        {"b059SwMainVar", 570, 1130},  {"b063SwMainVar", 524, 1126},   {"b064SwMainVar", 613, 1126},
        {"b072SwMainVar", 635, 660},   {"b085SwMainVar", 1278, 1000},
    };
    for (const auto& c : cases) {
        // Clearing the cells before each case gives a known start, so a 1 left by the previous
        // case can't pass for a write made by this one.
        for (const char* n : cells) host.set_cell(n, 0);
        main.press(c.x, c.y);
        EXPECT_EQ(host.cell(c.cell), 1) << c.cell << " at " << c.x << "," << c.y;
        main.release();
        // The point 5,5 lies outside every action area, so this makes the pointer leave the area
        // after the button is up.
        main.move(5, 5);
        EXPECT_EQ(host.cell(c.cell), 1) << c.cell << " after release and leave";
        // The names are compared as strings because the two pointers come from different tables,
        // and equal literals need not share an address.
        for (const char* n : cells)
            if (std::string(n) != c.cell) {
                EXPECT_EQ(host.cell(n), 0) << c.cell << " at " << c.x << "," << c.y << " also wrote " << n;
            }
    }
}

// The handle is split into three stacked boxes that write one and the same cell. A click is only a
// request: the position cell and both pictures stay as they were, since the pictures follow
// i059MainVar and b059LtMainVar and not the click.
TEST_F(FlightOfficer, HandleClicksRequestAndChangeNoPicture) {
    start();
    host.set_cell("i059MainVar", 1);
    host.set_cell("b059LtMainVar", 1);
    const double handle = shown(1025), light = shown(1031);
    // One height in each box: they start at 910, 992 and 1074 and are 82 high, so 950, 1030 and
    // 1130 fall in the first, second and third.
    for (int y : {950, 1030, 1130}) {
        // The request from the previous height is still 1, so it has to be cleared or the next
        // click would prove nothing.
        host.set_cell("b059SwMainVar", 0);
        main.click(570, y);
        EXPECT_EQ(host.cell("b059SwMainVar"), 1) << y;
        EXPECT_EQ(host.cell("i059MainVar"), 1) << y;
        EXPECT_EQ(shown(1025), handle) << y;
        EXPECT_EQ(shown(1031), light) << y;
    }
}

// A held cell carries its value from the press to the release, and repeats in between must not
// alter it. Leaving the area with the button down counts as a release, so a drag away can't leave
// the cell stuck on.
TEST_F(FlightOfficer, HoldAreasHoldTheirValueWhilePressed) {
    start();
    const struct {
        const char* cell;
        int x, y;
        double held;
    } cases[] = {{"b014SwMainVar", 519, 555, 536870912.0},
                 {"i086SwMainVar", 1434, 843, 1.0},
                 {"i087SwMainVar", 1431, 922, 1.0}};
    for (const auto& c : cases) {
        main.press(c.x, c.y);
        EXPECT_EQ(host.cell(c.cell), c.held) << c.cell;
        main.repeat();
        EXPECT_EQ(host.cell(c.cell), c.held) << c.cell << " on repeat";
        main.release();
        EXPECT_EQ(host.cell(c.cell), 0) << c.cell << " on release";
        main.press(c.x, c.y);
        // Two hundred pixels each way is well outside these boxes, the largest of which is 35 wide
        // and high.
        main.drag(c.x + 200, c.y + 200);
        EXPECT_EQ(host.cell(c.cell), 0) << c.cell << " on leave";
        // Ends the press that was dragged away, so the next case doesn't begin with the button
        // still down.
        main.release();
    }
}

// The two places of the ring: at 523,1056 while bRingPosVar is 0, at
// 515,1072 while it is set.
kv::ElementHeader* ring(kvhost::Gauge& g, int k) {
    // Counts the elements with bitmap 1272 met so far. The && increments it only on a match, so k
    // = 1 skips the first such element and returns the second, whatever other elements lie between
    // them.
    int seen = 0;
    for (auto [e, depth] : g.elements())
        if (e->bitmap == 1272 && seen++ == k) return e;
    // Reached when there are k or fewer matches. Callers dereference the result directly, so the
    // toggle test first asserts that the second one exists, which implies the first.
    return nullptr;
}

// A click turns zero into 1 and any other value into 0, so 7 and -1 both count as set. Of the two
// elements, the one matching the cell shows a frame and the other goes to -1, so the ring appears
// in one place at a time.
TEST_F(FlightOfficer, RingClickTogglesItsCellAndMovesThePicture) {
    start();
    ASSERT_NE(ring(main, 1), nullptr);
    EXPECT_EQ(ring(main, 0)->x, 523);
    EXPECT_EQ(ring(main, 1)->y, 1072);
    const struct {
        double before;
        double after;
    } clicks[] = {{0, 1}, {1, 0}, {7, 0}, {-1, 0}};
    for (int level : {0, 2})
        for (const auto& c : clicks) {
            host.set_cell("bRingPosVar", c.before);
            host.set_cell("iNightVar", level);
            // The ring's box spans x 512 to 552 and y 1057 to 1097. The handle's boxes start at x
            // 549 and the silence button at y 1114, so this point can't trigger either of them.
            main.click(520, 1065);  // only the ring's area
            EXPECT_EQ(host.cell("bRingPosVar"), c.after) << c.before << " at level " << level;
            main.update();
            const double in = main.state(ring(main, 0)).value[0], out = main.state(ring(main, 1)).value[0];
            // The lighting picks the frame, 0 by day and 1 when lit, while the cell picks which
            // element shows it. At level 2 with the cell set, the first element gives -1 and the
            // second gives 1.
            const double frame = level > 0 ? 1 : 0;
            EXPECT_EQ(in, c.after == 0 ? frame : -1) << c.before << " at level " << level;
            EXPECT_EQ(out, c.after != 0 ? frame : -1) << c.before << " at level " << level;
            EXPECT_EQ((ring(main, 0)->image_flags & kv::kSelfLit) != 0, level > 0);
        }
}

// The name passed to start() is the cell left unregistered. A click must not create it, nor keep a
// toggled state of its own, so the ring stays where a zero would put it.
TEST_F(FlightOfficer, RingClickWithItsCellUnconnectedChangesNothing) {
    start("bRingPosVar");
    main.click(520, 1065);
    main.click(520, 1065);
    EXPECT_FALSE(host.cell("bRingPosVar").has_value());
    main.update();
    EXPECT_EQ(main.state(ring(main, 0)).value[0], 0);  // shown at its rest place
    EXPECT_EQ(main.state(ring(main, 1)).value[0], -1);
}

// The two boxes share the small patch from x 549 to 552 and y 1074 to 1097. A click there has to
// go on to the second area after the first has handled it, so both cells are written.
TEST_F(FlightOfficer, ClickWhereRingAndHandleOverlapReachesBoth) {
    start();
    host.set_cell("bRingPosVar", 0);
    host.set_cell("b059SwMainVar", 0);
    main.click(550, 1080);  // inside the ring's box and the handle's lower box
    EXPECT_EQ(host.cell("bRingPosVar"), 1);
    EXPECT_EQ(host.cell("b059SwMainVar"), 1);
}

// Positions 0, 1 and 2 select the frame of the same number and anything else falls back to frame
// 0, so an odd value can't ask for a picture that doesn't exist.
TEST_F(FlightOfficer, GearLightsShowTheirPositionAndADefinedFrameOutOfRange) {
    start();
    const struct {
        const char* cell;
        int k;  // which of the three 1269 elements
    } lights[] = {{"iGearLightNVar", 0}, {"iGearLightLVar", 1}, {"iGearLightRVar", 2}};
    const struct {
        // The last two are the limits of a signed 32-bit integer, where a careless range check or
        // conversion would go wrong first.
        double value, frame;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {2147483647.0, 0}, {-2147483648.0, 0}};
    for (const auto& l : lights)
        for (const auto& c : cases) {
            // The lights not under test are held at 1, which differs from most expected frames, so
            // a light reading its neighbour's cell shows up. Comparing the pointers is enough
            // because both come from the same table.
            for (const auto& o : lights) host.set_cell(o.cell, o.cell == l.cell ? c.value : 1);
            main.update();
            for (const auto& o : lights)
                EXPECT_EQ(main.state(element(1269, o.k)).value[0], o.cell == l.cell ? c.frame : 1)
                    << l.cell << " = " << c.value << ", looking at " << o.cell;
        }
    EXPECT_EQ(element(1269, 1)->x, 512);
    EXPECT_EQ(element(1269, 2)->x, 602);
    host.set_cell("iNightVar", 1);
    main.update();
    EXPECT_TRUE(self_lit(1269, 0));
    EXPECT_EQ(element(1269, 0)->image_flags, 0x3u | kv::kSelfLit);
}

TEST_F(FlightOfficer, GearLightsRestAtFrame0WithoutTheirCells) {
    // Starting the gauge directly, not through the fixture's start(), leaves the cells
    // unregistered. The gear lights and the handle then rest at frame 0, while the handle's light,
    // an icon that can be absent, is at -1.
    main.start();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(shown(1269, k), 0);
    EXPECT_EQ(shown(1025), 0);
    EXPECT_EQ(shown(1031), -1);
}

// The handle's frame is its position, plus 3 when the lighting is on: position 2 at level 1 gives
// 5. Positions outside 0 to 2 count as 0, so -1 at level 1 gives 3. The lamp takes the same
// position without the 3, and is -1 while its own cell is zero; a light value of -3 still counts
// as on.
TEST_F(FlightOfficer, HandleAndItsLightFollowThePositionAndTheLighting) {
    start();
    const struct {
        double position, light, level;
        double handle, lamp;
    } cases[] = {
        {0, 0, 0, 0, -1}, {1, 0, 0, 1, -1}, {2, 1, 0, 2, 2},  {2, 1, 1, 5, 2},  {0, 1, 2, 3, 0},
        {1, -3, 1, 4, 1}, {5, 1, 0, 0, 0},  {-1, 1, 1, 3, 0}, {2, 0, 2, 5, -1},
    };
    for (const auto& c : cases) {
        host.set_cell("i059MainVar", c.position);
        host.set_cell("b059LtMainVar", c.light);
        host.set_cell("iNightVar", c.level);
        main.update();
        const std::string at = "handle " + std::to_string(c.position) + " light " + std::to_string(c.light) +
                               " level " + std::to_string(c.level);
        EXPECT_EQ(main.state(element(1025)).value[0], c.handle) << at;
        EXPECT_EQ(main.state(element(1031)).value[0], c.lamp) << at;
        EXPECT_EQ(self_lit(1025), c.level > 0) << at;
        // The lamp's flags stay the same at every level, unlike the handle's, which gains and
        // loses the self-lit flag.
        EXPECT_EQ(element(1031)->image_flags, 0x7u) << at;
    }
}

// A depth one greater than the previous element's means it is that element's child. The first gear
// light therefore carries both rings, the handle and its lamp in one line, while the other two
// lights are siblings of the first.
TEST_F(FlightOfficer, GearPanelIsOneChainAndTwoLights) {
    std::vector<std::pair<uint32_t, int>> chain;
    for (auto [e, depth] : main.elements())
        if (e->bitmap == 1269 || e->bitmap == 1272 || e->bitmap == 1025 || e->bitmap == 1031)
            chain.push_back({e->bitmap, depth});
    ASSERT_EQ(chain.size(), 7u);
    // Depths are taken relative to the first gear light, so the check doesn't depend on how deep
    // the panel hangs the chain.
    const int top = chain[0].second;
    const std::vector<std::pair<uint32_t, int>> expected = {{1269, top},     {1272, top + 1}, {1272, top + 2},
                                                            {1025, top + 3}, {1031, top + 4}, {1269, top},
                                                            {1269, top}};
    EXPECT_EQ(chain, expected);
}

// Night means a level above zero, so a missing cell, 0 and -3 all give daylight. The overlay tells
// the levels apart: -1 by day, frame 0 at level 1 and frame 1 from level 2 up, with 7 treated like
// 2.
TEST_F(FlightOfficer, LightingRulesL1ToL5AtEachLevel) {
    // L1 (radar knob 1009/1010), L2 (radar flag 1175, accelerometer 1268),
    // L3 (face 1208), L4 (overlay 1001), L5 (faces 1073/1084, 1233/1257,
    // 1013/1014).
    const struct {
        // The NaN row has to stay first. Later rows write the cell, and nothing in this test
        // unregisters it again.
        double level;  // NaN: the cell is not registered
        bool night;
        double overlay;
    } cases[] = {{kNaN, false, -1}, {0, false, -1}, {1, true, 0}, {2, true, 1}, {-3, false, -1}, {7, true, 1}};
    start("iNightVar");
    // The radar flag is absent while this cell is zero, so it is switched on before its self-lit
    // flag is examined.
    host.set_cell("b013MainVar", 1);
    for (const auto& c : cases) {
        if (!std::isnan(c.level)) host.set_cell("iNightVar", c.level);
        main.update();
        const std::string at = "level " + std::to_string(c.level);
        EXPECT_EQ(hidden(1009), c.night) << at;
        EXPECT_EQ(hidden(1010), !c.night) << at;
        EXPECT_EQ(self_lit(1175), c.night) << at;
        EXPECT_EQ(self_lit(1268), c.night) << at;
        EXPECT_EQ(shown(1208), c.night ? 1 : 0) << at;
        EXPECT_EQ(shown(1001), c.overlay) << at;
        for (uint32_t night_face : {1084u, 1257u, 1014u}) EXPECT_EQ(shown(night_face), c.night ? 0 : -1) << at;
        EXPECT_EQ(shown(1279), 0) << at << ": the mark on the indicator always shows";
        EXPECT_EQ(self_lit(1279), c.night) << at;
    }
    // The day faces are statics under their night icons, with the recorded flags.
    const struct {
        uint32_t day, night, day_flags, night_flags;
    } faces[] = {{1073, 1084, 0x3, 0x7}, {1082, 1093, 0x3, 0x7}, {1233, 1257, 0x3, 0x7}, {1013, 1014, 0x83, 0x87}};
    for (const auto& f : faces) {
        kv::ElementHeader* day = element(f.day);
        EXPECT_EQ(day->kind, kv::kStaticImage) << f.day;
        EXPECT_EQ(day->image_flags, f.day_flags) << f.day;
        // The next lines index the child list, so a missing list must end the test here.
        ASSERT_NE(day->children, nullptr) << f.day;
        EXPECT_EQ(day->children[0], element(f.night)) << f.day;
        // The child list ends with a null pointer, so this proves that the night icon is the only
        // child.
        EXPECT_EQ(day->children[1], nullptr) << f.day;
        EXPECT_EQ(element(f.night)->image_flags, f.night_flags) << f.night;
        // The header alone doesn't hold the frame count, so the cast relies on the night face
        // being an icon element. With one frame, 0 is the only picture it can show.
        EXPECT_EQ(reinterpret_cast<kv::IconElement*>(element(f.night))->frames, 1u) << f.night;
    }
}

// In each pair the lit half is the parent and the day half its child. Exactly one of them is
// hidden at a time, yet both keep computing the same value, so a change of lighting can't make a
// needle jump.
TEST_F(FlightOfficer, AirspeedAndChronometerPairsPutTheLitHalfFirst) {
    start();
    host.set_cell("f018MainVar", 250);
    host.set_cell("f015Main1Var", 4);
    const struct {
        uint32_t lit, day;
    } pairs[] = {{1109, 1106}, {1110, 1107}, {1152, 1147}, {1149, 1144}, {1150, 1145}, {1151, 1146}};
    for (int level : {0, 1}) {
        host.set_cell("iNightVar", level);
        main.update();
        for (const auto& p : pairs) {
            kv::ElementHeader* lit = element(p.lit);
            ASSERT_NE(lit->children, nullptr) << p.lit;
            EXPECT_EQ(lit->children[0], element(p.day)) << p.lit;
            EXPECT_EQ(lit->children[1], nullptr) << p.lit;
            EXPECT_EQ(hidden(p.lit), level == 0) << p.lit;
            EXPECT_EQ(hidden(p.day), level != 0) << p.day;
            EXPECT_EQ(main.state(lit).value[0], main.state(element(p.day)).value[0]) << p.lit;
        }
    }
    // An airspeed of 250 leaves 50 on the long needle and the whole 250 on the short one. These
    // are the day halves, read after the pass at level 1, so they also show that a hidden needle
    // keeps its value current.
    EXPECT_EQ(main.state(element(1106)).value[0], 50);
    EXPECT_EQ(main.state(element(1107)).value[0], 250);
    // The long needle's day half carries the short needle.
    EXPECT_EQ(element(1106)->children[0], element(1110));
}

// The overlay is the root's first child, and everything else on the panel hangs below it. The list
// of heads fixes the order of its direct children, in which repeated bitmaps stand for separate
// elements.
TEST_F(FlightOfficer, EverySubtreeHangsUnderTheOverlayInThePanelsOrder) {
    kv::ElementHeader** subtrees = main.root()->children[0]->children;
    std::vector<uint32_t> heads;
    // The list ends at a null pointer; the limit of 120 stops the walk if that end is missing.
    for (size_t i = 0; subtrees[i] && i < 120; ++i) heads.push_back(subtrees[i]->bitmap);
    const std::vector<uint32_t> expected = {
        1003, 1005, 1007, 1009, 1011, 1013, 1015, 1017, 1021, 1269, 1269, 1269, 1058, 1054,
        1059, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1274, 1274, 1170,
        1180, 1183, 1175, 1152, 1073, 1223, 1109, 1119, 1262, 1206, 1268};
    EXPECT_EQ(heads, expected);
    std::set<const kv::ElementHeader*> seen;
    for (auto [e, depth] : main.elements()) {
        EXPECT_EQ(e->gauge, main.header()) << e->bitmap;
        // insert() reports false for an element already met, so this fails if one element hangs in
        // two places.
        EXPECT_TRUE(seen.insert(e).second) << e->bitmap;
    }
    // Within the attitude indicator: face and night face, ball, bank, bars,
    // inner face, side pointer, bottom pointer, flags.
    std::vector<uint32_t> order;
    bool in = false;
    for (auto [e, depth] : main.elements()) {
        if (e->bitmap == 1073) in = true;
        // The heads lie at depth 2, so the next element that shallow begins another instrument.
        // Bitmap 1073 is a head itself and has to be excepted, or the loop would stop before
        // collecting anything.
        if (in && depth <= 2 && e->bitmap != 1073) break;
        if (in) order.push_back(e->bitmap);
    }
    const std::vector<uint32_t> attitude = {1073, 1084, 1075, 1086, 1083, 1094, 1080, 1091, 1078, 1089,
                                            1082, 1093, 1077, 1088, 1074, 1085, 1276, 1277, 1278};
    EXPECT_EQ(order, attitude);
    EXPECT_EQ(element(1077)->image_flags, 0x3u);
    // The hidden flag changes with the lighting, so it is masked out to leave only the fixed
    // flags.
    EXPECT_EQ(element(1088)->image_flags & ~kv::kHidden, 0x7u);
}

// Angles grow clockwise from the right, as y grows downwards. The needle runs from about 5 degrees
// at -6000, through 36 at -4000 and 180 at zero, to about 355 at the top end. The sweep of some
// 350 degrees stays under a full turn, so no two readings share a direction.
TEST_F(FlightOfficer, VerticalSpeedReadsOneClockwiseSweepWithMinus5000BelowTheZeroLine) {
    start();
    host.set_cell("f021MainVar", 0);
    main.update();
    const std::vector<double> dial = main.state(element(1180)).dial;
    ASSERT_EQ(dial.size(), 11u);
    // Rising entries keep the needle turning one way. One entry wrapped by 360 degrees would send
    // it backwards across the dial between two neighbouring points.
    for (size_t i = 1; i < dial.size(); ++i) EXPECT_GT(dial[i], dial[i - 1]) << i;
    EXPECT_LT(dial.back() - dial.front(), 360.0);
    const double zero = settled_angle(1180);
    EXPECT_LT(apart(zero, angle_to(1152, 968, 1094, 968)), 1e-6);
    // Sets the cell and returns the angle at which the needle comes to rest, so each reading is
    // free of the movement from the one before.
    auto at = [&](double fpm) {
        host.set_cell("f021MainVar", fpm);
        return settled_angle(1180);
    };
    const double m4 = at(-4000), m5 = at(-5000), m6 = at(-6000);
    EXPECT_LT(apart(m4, angle_to(1152, 968, 1199, 1002)), 1e-6);
    EXPECT_LT(apart(m6, angle_to(1152, 968, 1209, 973)), 1e-6);
    // These two compare plain angles, not directions, and place -5000 between -6000 and -4000, on
    // the lower right of the dial.
    EXPECT_GT(m5, m6);
    EXPECT_LT(m5, m4);
    EXPECT_GT(std::sin(m5 * M_PI / 180), 0) << "below the pivot";
    EXPECT_LT(apart(at(-9000), m6), 1e-6);  // clamped
    EXPECT_LT(apart(at(9000), angle_to(1152, 968, 1210, 963)), 1e-6);
}

// Each row gives a pivot and then a point on the dial, and the needle must point from one to the
// other. On the clock, 3 points from 1295,1104 to 1335,1104, straight right, and 30 points to
// 1295,1144, straight down.
TEST_F(FlightOfficer, IndicatorsPointAtTheirTablePoints) {
    start();
    const struct {
        const char* cell;
        double value;
        uint32_t bitmap;
        int px, py, x, y;
    } cases[] = {
        {"f070MainVar", 0, 1170, 530, 827, 526, 791},      {"f070MainVar", 50, 1172, 530, 827, 567, 827},
        {"f070MainVar", 100, 1170, 530, 827, 524, 862},    {"f071MainVar", 20000, 1183, 539, 722, 498, 702},
        {"f071MainVar", 0, 1185, 539, 722, 539, 768},      {"fNyNeedleVar", 1, 1268, 633, 836, 593, 837},
        {"fNyNeedleVar", -2, 1268, 633, 836, 672, 842},    {"f013MainVar", 200, 1174, 593, 495, 622, 437},
        {"f013Main1Var", 1000, 1275, 593, 495, 664, 486},  {"f003MainVar", -1, 1074, 960, 761, 940, 913},
        {"f018MainVar", 20, 1106, 761, 812, 816, 795},     {"f018MainVar", 600, 1107, 761, 812, 740, 841},
        {"f015Main1Var", 3, 1144, 1295, 1104, 1335, 1104}, {"f015Main3Var", 30, 1146, 1295, 1104, 1295, 1144},
        {"i037MainVar", 2, 1023, 1279, 890, 1322, 866},    {"f012Main4Var", 5, 1206, 1195, 1090, 1216, 1090},
    };
    for (const auto& c : cases) {
        host.set_cell(c.cell, c.value);
        // Whole turns are ignored, so -10 and 350 degrees agree. Without that, a needle resting on
        // the right mark could fail merely for having turned past zero.
        EXPECT_LT(apart(settled_angle(c.bitmap), angle_to(c.px, c.py, c.x, c.y)), 1e-6) << c.cell << " = " << c.value;
    }
    // Above 50000 the cabin pressure needle holds at 50000, on the last
    // segment carried on past 40000.
    host.set_cell("f071MainVar", 50000);
    // Called to bring the needle to rest. The angle is then read from the state, to be compared
    // with the dial's own entries.
    settled_angle(1183);
    const double top = *main.state(element(1183)).angle;
    const std::vector<double> dial = main.state(element(1183)).dial;
    ASSERT_EQ(dial.size(), 3u);
    // 50000 lies 10000 beyond the last point at 40000, which is half of the 20000 between the last
    // two points, so half of that segment's angle is added.
    EXPECT_NEAR(top, dial[2] + (dial[2] - dial[1]) / 2, 1e-6);
    host.set_cell("f071MainVar", 60000);
    settled_angle(1183);
    EXPECT_NEAR(*main.state(element(1183)).angle, top, 1e-6);
    // By day the accelerometer's self-lit flag is clear.
    host.set_cell("fNyNeedleVar", 1);
    main.update();
    EXPECT_FALSE(self_lit(1268));
}

TEST_F(FlightOfficer, LightsAndSwitchesShowOnlyTheirOwnCells) {
    start();
    const struct {
        const char* cell;
        uint32_t bitmap;
        int k;
    } lights[] = {{"b073MainVar", 1058, 0}, {"b074MainVar", 1059, 0}, {"b075MainVar", 1060, 0},
                  {"b076MainVar", 1061, 0}, {"b077MainVar", 1062, 0}, {"b079MainVar", 1063, 0},
                  {"b080MainVar", 1064, 0}, {"b081MainVar", 1065, 0}, {"b082MainVar", 1066, 0},
                  {"b083MainVar", 1067, 0}, {"b084MainVar", 1068, 0}, {"b086MainVar", 1274, 0},
                  {"b087MainVar", 1274, 1}, {"b013MainVar", 1175, 0}, {"bAgdOffVar", 1276, 0}};
    for (const auto& on : lights) {
        // One cell at a time is set, to -2, so the check covers negative values counting as on as
        // well as a light wired to another light's cell.
        for (const auto& l : lights) host.set_cell(l.cell, l.cell == on.cell ? -2 : 0);
        main.update();
        // Bitmap 1274 serves two lights, so its elements are told apart by the index k as well as
        // the bitmap.
        for (const auto& l : lights)
            EXPECT_EQ(main.state(element(l.bitmap, l.k)).value[0], l.cell == on.cell ? 0 : -1)
                << on.cell << " on, " << l.cell;
    }
    EXPECT_EQ(element(1274, 1)->y, 912);
    const struct {
        const char* cell;
        uint32_t day, lit;
    } switches[] = {{"b036MainVar", 1017, 1019}, {"b072MainVar", 1054, 1056}, {"b085MainVar", 1069, 1071}};
    // Each switch has a day and a lit element that follow one cell together: zero gives frame 0,
    // and 1 or -1 gives frame 1. The other two switches are held at 0 and must stay there.
    for (const auto& sw : switches) {
        for (double v : {0.0, 1.0, -1.0}) {
            for (const auto& o : switches) host.set_cell(o.cell, o.cell == sw.cell ? v : 0);
            main.update();
            for (const auto& o : switches) {
                const double want = o.cell == sw.cell && v != 0 ? 1 : 0;
                EXPECT_EQ(main.state(element(o.day)).value[0], want) << sw.cell << " = " << v << ", " << o.cell;
                EXPECT_EQ(main.state(element(o.lit)).value[0], want) << sw.cell << " = " << v << ", " << o.cell;
            }
        }
        EXPECT_EQ(element(sw.day)->image_flags & ~kv::kHidden, 0x3u);
        EXPECT_EQ(element(sw.lit)->image_flags & ~kv::kHidden, 0x7u);
    }
}

TEST_F(FlightOfficer, NavigationInstruments) {
    start();
    // The two counters treat the fraction differently. For 123.6 the units drum stands at 3.6,
    // between two digits, with whole digits 2 and 1 on the others; for 987.2 the units drum stands
    // at exactly 7.
    host.set_cell("f007MainVar", 123.6);
    host.set_cell("f008MainVar", 987.2);
    host.set_cell("f004Main3Var", 30);
    host.set_cell("b004Main1Var", 0.0);
    host.set_cell("b004Main2Var", 1.0);
    host.set_cell("f078Main4Var", 45);
    main.update();
    auto drum = [&](uint32_t b) { return main.state(element(b)).value[1]; };
    EXPECT_NEAR(drum(1215), 3.6, 1e-9);
    EXPECT_EQ(drum(1213), 2);
    EXPECT_EQ(drum(1211), 1);
    EXPECT_EQ(drum(1221), 7);
    EXPECT_EQ(drum(1219), 8);
    EXPECT_EQ(drum(1217), 9);
    // One cell drives both elements with opposite signs: 30 becomes -30 in the first value of 1225
    // and stays 30 in the third value of 1230.
    EXPECT_EQ(main.state(element(1225)).value[0], -30);
    EXPECT_EQ(main.state(element(1230)).value[2], 30);
    EXPECT_TRUE(hidden(1228));
    EXPECT_TRUE(hidden(1252));
    EXPECT_FALSE(hidden(1229));
    EXPECT_EQ(main.state(element(1262)).value[0], 45);
    // The radio magnetic indicator's flag: frame 0 by day, 1 at night.
    host.set_cell("b012MainVar", 1.0);
    // shown() brings the element up to date itself, so no update() is needed after each change, as
    // it is before reading main.state().
    EXPECT_EQ(shown(1202), 0);
    host.set_cell("iNightVar", 1);
    EXPECT_EQ(shown(1202), 1);
    host.set_cell("b012MainVar", 0.0);
    EXPECT_EQ(shown(1202), -1);
    // The counter flag never shows and looks nothing up.
    const uint64_t lookups = host.calls.connect;
    EXPECT_EQ(shown(1232), -1);
    EXPECT_EQ(shown(1256), -1);
    EXPECT_EQ(host.calls.connect, lookups);
    EXPECT_EQ(element(1232)->image_flags & ~kv::kHidden, 0x3u);
    EXPECT_EQ(element(1256)->image_flags & ~kv::kHidden, 0x7u);
}

// The tooltips apply their own limits and conversions: a radar height of 7000 is shown as 5000,
// and -45 reads as heading 45. A value that isn't finite prints as 0.
TEST_F(FlightOfficer, TooltipsShowLiveNumbers) {
    start();
    host.set_cell("f018MainVar", 650);
    host.set_cell("f013MainVar", 7000);
    host.set_cell("f021MainVar", -700);
    host.set_cell("f019Main1Var", 12500.4);
    // The pressure is in hundredths and loses its fraction before the division: 3012.9 becomes
    // 3012 and prints as 30.12, where rounding would have given 30.13.
    host.set_cell("f019Main2Var", 3012.9);
    host.set_cell("f004Main1Var", -45);
    EXPECT_EQ(main.tooltip(760, 810), "Airspeed Indicator: 650 Kt");
    EXPECT_EQ(main.tooltip(590, 490), "Radar Altimeter: 5000 Feet");
    EXPECT_EQ(main.tooltip(1150, 960), "Vertical Velocity Indicator: -700 FPM");
    EXPECT_EQ(main.tooltip(1150, 800), "Altitude Indicator: Alt: 12500 Feet, Pressure: 30.12 InHg");
    EXPECT_EQ(main.tooltip(960, 1040), "Horizontal Situation Indicator: Hdg: 45 Deg");
    EXPECT_EQ(main.tooltip(540, 720), "Cabin Pressure Indicator");
    host.set_cell("f018MainVar", kNaN);
    host.set_cell("f019Main2Var", -kInf);
    EXPECT_EQ(main.tooltip(760, 810), "Airspeed Indicator: 0 Kt");
    EXPECT_EQ(main.tooltip(1150, 800), "Altitude Indicator: Alt: 12500 Feet, Pressure: 0.00 InHg");
}

// With no cells registered the panel takes its daylight look: overlay, night face and lights
// absent, day elements visible and the switch at frame 0. Pressing a hold area must not create its
// cell either.
TEST_F(FlightOfficer, WithoutTheSystemsModelThePanelRestsInDaylight) {
    main.start();
    main.update();
    EXPECT_EQ(shown(1001), -1);
    EXPECT_EQ(shown(1084), -1);
    EXPECT_FALSE(hidden(1003));
    EXPECT_TRUE(hidden(1004));
    EXPECT_EQ(shown(1058), -1);
    EXPECT_EQ(shown(1175), -1);
    EXPECT_EQ(shown(1054), 0);
    main.click(1434, 843);
    EXPECT_FALSE(host.cell("i086SwMainVar").has_value());
}

TEST_F(FlightOfficer, HostileCellValuesGiveFiniteValuesAndDefinedFrames) {
    start();
    // Passing the connect list means that a cell added to it is covered here without another edit.
    main_panels::expect_defined_under_hostile_values(host, main, kConnectOrder);
}

}  // namespace
