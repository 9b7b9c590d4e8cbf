// korvan_left through the stand-in host: the captain's panel gauge, its
// services, windows, lists, lighting rules and primary flight instruments.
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

using main_panels::angle_to;
using main_panels::turn;

// Handed to PanelTest by the fixture, and the order matters as well as the content. The service
// tests compare the number of connect calls with this list's size, so a cell the module starts or
// stops connecting has to be added or removed here too, at its place.
const std::vector<std::string> kConnectOrder = {
    "iNightVar", "bChartVar", "fCompassHdgVar", "iTrimModeVar", "f002MainVar", "b002Sw1MainVar", "b002Sw2MainVar",
    "bApLampOffSwVar", "f071MainVar", "f005MainVar", "b005Sw1MainVar", "b005Sw2MainVar", "f006MainVar",
    "b006Sw1MainVar", "b006Sw2MainVar", "b010Sw1MainVar", "b010Sw2MainVar", "f014MainVar", "b014Sw1MainVar",
    "b014Sw2MainVar", "b014SwMainVar", "f016MainVar", "b016Sw1MainVar", "b016Sw2MainVar", "b017SwMainVar",
    "f020MainVar", "b020Sw1MainVar", "b020Sw2MainVar", "b024MainVar", "b025MainVar", "b028MainVar", "b030MainVar",
    "b031MainVar", "b032MainVar", "b034MainVar", "b034SwMainVar", "b035MainVar", "b035SwMainVar", "b036MainVar",
    "b036SwMainVar", "i037MainVar", "b037Sw1MainVar", "b037Sw2MainVar", "b038MainVar", "b039MainVar",
    "b029_1MainVar", "b029_2MainVar", "b029_3MainVar", "b029_4MainVar", "f015Main1Var", "f015Main2Var",
    "f015Main3Var", "f015Main4Var", "f013MainVar", "f013Main1Var", "b013MainVar", "f021MainVar", "f018MainVar",
    "f019Main1Var", "f019Main2Var", "b027MainVar", "b027MainSwVar", "f011Main1Var", "f011Main2Var", "f011Main3Var",
    "f011Main4Var", "f012Main1Var", "f012Main2Var", "f012Main3Var", "f012Main4Var", "b012MainVar", "f007MainVar",
    "f008MainVar", "f004Main1Var", "f004Main2Var", "f004Main3Var", "f004Main4Var", "f004Main5Var", "f004Main6Var",
    "b004Main1Var", "b004Main2Var", "bAgdOffVar", "bAgdOffPitchVar", "bAgdOffBankVar", "f003MainVar",
    "f001Main1Var", "f001Main2Var", "f001Main3Var", "f001Main4Var", "f001Main5Var", "f009Main1Var", "f009Main2Var",
    "fElevatorTrimVar", "fRudderTrimVar", "fAileronTrimVar"};


// Also stands for "cell not registered" in the lighting table. NaN compares unequal even to
// itself, so that table has to test for it with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A place on the panel in pixels, used as the target a selector knob should point at.
struct Point {
    int x, y;
};

// Names the module and its cells for the shared main panel fixture, which supplies host, main and
// helpers such as start(), shown() and hidden(). GoogleTest builds a new fixture for each test, so
// a cell set in one test is not seen by the next.
class Captain : public main_panels::PanelTest {
protected:
    Captain() : PanelTest("left", kConnectOrder) {}
};

TEST_F(Captain, ModuleHoldsTheOneGaugeMain) { expect_main_over_night_overlay(); }

TEST_F(Captain, Services0And14ConnectTheListOnceInOrder) { expect_connects_once_in_order(0); }

TEST_F(Captain, FirstService14ConnectsWhenNo0CameBefore) {
    for (const std::string& n : kConnectOrder) host.register_cell(n);
    // Taken after the registering, so whatever that or the loading added to the counter does not
    // enter the differences below.
    const uint64_t before = host.calls.connect;
    main.service(14);
    EXPECT_EQ(host.calls.connect - before, kConnectOrder.size());
    main.service(14);
    main.service(0);
    // Still measured from the same starting count: a second 14 and a late 0 together add no
    // connect call, so whichever service comes first does the connecting for both.
    EXPECT_EQ(host.calls.connect - before, kConnectOrder.size());
}

TEST_F(Captain, PanelOpenAndCloseWorkTheWindowsInOrder) {
    using W = kvhost::WindowEvent;
    main.service(16);
    // The events are compared as a sequence, so five windows have to get their false event before
    // 11005 gets its true one. Service 17 then undoes just that last one.
    const std::vector<W> opened = {{false, 10030}, {false, 10031}, {false, 10032}, {false, 11000},
                                   {false, 11006}, {true, 11005}};
    EXPECT_EQ(host.windows, opened);
    host.windows.clear();
    main.service(17);
    EXPECT_EQ(host.windows, (std::vector<W>{{false, 11005}}));
    host.windows.clear();
    // These services must leave the windows alone. The list was emptied just before, so a single
    // event from one of them fails the check.
    for (int s : {0, 3, 6, 10, 14, 18}) main.service(s);
    EXPECT_TRUE(host.windows.empty());
}

TEST_F(Captain, TooltipParentsComeFirstInTheirOrder) {
    start();
    const char* const texts[] = {
        "Door Open Warning Light", "Chronometer", "Airspeed Indicator: %1!1.0f! Kt", "Standby Attitude Indicator",
        "Radar Altimeter: %1!1.0f! Feet", "Radio Magnetic Indicator", "Dual Radio Magnetic Indicator",
        "Vertical Velocity Indicator: %1!1.0f! FPM", "Attitude Indicator",
        "Altitude Indicator: Alt: %1!1.0f! Feet, Pressure: %2!1.2f! InHg",
        "Horizontal Situation Indicator: Hdg: %1!1.0f! Deg", "Master Fire Warning Light",
        "Electronic Fuel Correction Panel", "Autopilot Off Light", "Selcal Panel", "Marker Beacon Panel", "%1!1s!",
        "Engine Low Oil Quantity Warning Light", "Magnetic Compass: Hdg: %1!1.0f! Deg"};
    // The number of inserts in the text at the same index. The altitude text has %1 and %2, so
    // index 9 holds 2, and a plain text such as "Chronometer" holds 0.
    const uint32_t args[] = {0, 0, 1, 0, 1, 0, 0, 1, 0, 2, 1, 0, 0, 0, 0, 0, 1, 0, 1};
    const auto& tips = main.tooltip_areas();
    // An assertion rather than an expectation, because the loop below runs to tips.size() and
    // would read past the end of texts and args if the module had more areas than expected.
    ASSERT_EQ(tips.size(), std::size(texts));
    for (size_t i = 0; i < tips.size(); ++i) {
        EXPECT_STREQ(tips[i].tooltip->handler.text, texts[i]) << i;
        // The field has two uses, as its name says. For these parent areas it is the argument
        // count that is checked.
        EXPECT_EQ(tips[i].tooltip->event_id_or_args, args[i]) << i;
    }
    // Two spot checks that the texts sit on the right boxes: index 2 is the airspeed indicator and
    // index 18 the magnetic compass.
    EXPECT_EQ(tips[2].x, 489);
    EXPECT_EQ(tips[18].y, 25);
    expect_list_opens_with_outer_parent();
}

TEST_F(Captain, ActionAreasComeInTheirOrder) {
    const uint32_t step = kv::kClickRepeat, click = kv::kClickOnly, hold = kv::kPressHold;
    // Columns are x, y, width, height, click kind and a last number that is 2 on the left half of
    // a step knob, 1 on the right half and 5 elsewhere. The halves adjoin: 810 + 20 = 830. The
    // knob at y 996 has three strips 12 pixels wide, listed right (324), left (300), then the held
    // middle (312).
    main_panels::expect_areas(main, {
        {1026, 962, 70, 70, click, 5}, {810, 880, 20, 40, step, 2}, {830, 880, 20, 40, step, 1},
        {652, 1085, 17, 35, step, 2}, {669, 1085, 17, 35, step, 1}, {813, 1083, 17, 35, step, 2},
        {830, 1083, 17, 35, step, 1}, {588, 1005, 14, 28, step, 2}, {602, 1005, 14, 28, step, 1},
        {324, 996, 12, 36, step, 1}, {300, 996, 12, 36, step, 2}, {312, 996, 12, 36, hold, 5},
        {353, 827, 13, 26, step, 2}, {366, 827, 13, 26, step, 1}, {435, 750, 20, 20, click, 5},
        {876, 855, 11, 24, step, 2}, {887, 855, 11, 24, step, 1}, {243, 1158, 35, 35, hold, 5},
        {975, 1043, 15, 52, click, 5}, {1030, 1050, 13, 51, click, 5}, {1061, 752, 15, 49, click, 5},
        {1033, 847, 35, 69, step, 2}, {1068, 847, 35, 69, step, 1}, {669, 1156, 68, 37, click, 5},
    });
}

// A press writes 1 and the gauge leaves it there; setting the cell back to 0 is up to whoever
// consumes the request. This is the opposite of the push areas tested further down, which clear
// their own cell.
TEST_F(Captain, StepAndPulseAreasWriteTheirRequestsAndNeverZero) {
    start();
    const struct {
        const char* cell;
        int x, y, w, h;
    } cases[] = {
        {"b002Sw1MainVar", 810, 880, 20, 40}, {"b002Sw2MainVar", 830, 880, 20, 40},
        {"b005Sw1MainVar", 652, 1085, 17, 35}, {"b005Sw2MainVar", 669, 1085, 17, 35},
        {"b006Sw1MainVar", 813, 1083, 17, 35}, {"b006Sw2MainVar", 830, 1083, 17, 35},
        {"b010Sw1MainVar", 588, 1005, 14, 28}, {"b010Sw2MainVar", 602, 1005, 14, 28},
        {"b014Sw2MainVar", 324, 996, 12, 36}, {"b014Sw1MainVar", 300, 996, 12, 36},
        {"b016Sw1MainVar", 353, 827, 13, 26}, {"b016Sw2MainVar", 366, 827, 13, 26},
        {"b017SwMainVar", 435, 750, 20, 20}, {"b020Sw1MainVar", 876, 855, 11, 24},
        {"b020Sw2MainVar", 887, 855, 11, 24}, {"b034SwMainVar", 975, 1043, 15, 52},
        {"b035SwMainVar", 1030, 1050, 13, 51}, {"b036SwMainVar", 1061, 752, 15, 49},
        {"b037Sw1MainVar", 1033, 847, 35, 69}, {"b037Sw2MainVar", 1068, 847, 35, 69},
        {"bApLampOffSwVar", 669, 1156, 68, 37},
    };
    for (const auto& c : cases) {
        // The comparison o.cell != c.cell is between pointers, not texts. That works because both
        // come from the same table, where each cell has one row.
        for (const auto& o : cases)
            if (o.cell != c.cell) host.set_cell(o.cell, 0);
        // Zeroed before the press, so that the 1 read next can only have been written by this
        // press and not by an earlier case.
        host.set_cell(c.cell, 0);
        centre(main, c.x, c.y, c.w, c.h);
        EXPECT_EQ(host.cell(c.cell), 1) << c.cell;
        main.release();
        // The point 5,5 lies outside all the action areas, so this also exercises whatever runs
        // when the mouse leaves one. The request has to survive it.
        main.move(5, 5);
        EXPECT_EQ(host.cell(c.cell), 1) << c.cell << " after release and leave";
        for (const auto& o : cases)
            if (o.cell != c.cell) {
                // Catches an area wired to its neighbour's cell, an easy slip where the two halves
                // of a knob touch.
                EXPECT_EQ(host.cell(o.cell), 0) << c.cell << " also wrote " << o.cell;
            }
    }
}

TEST_F(Captain, HeldStepKnobRequestsAgainOnEveryRepeat) {
    start();
    // The right half starts at x 887 and is 11 wide, so 892 is inside it. The left half ends where
    // it starts.
    main.press(892, 867);  // altimeter knob, right half
    EXPECT_EQ(host.cell("b020Sw2MainVar"), 1);
    for (int i = 0; i < 3; ++i) {
        host.set_cell("b020Sw2MainVar", 0);  // the systems model consumed the request
        main.repeat();
        EXPECT_EQ(host.cell("b020Sw2MainVar"), 1) << "repeat " << i;
    }
    main.release();
    // Nothing has consumed the request since the last repeat, so it must still stand after the
    // release.
    EXPECT_EQ(host.cell("b020Sw2MainVar"), 1);
    // Holding the right half must never ask for a step the other way.
    EXPECT_EQ(host.cell("b020Sw1MainVar"), 0);
}

// Unlike the step areas, these cells follow the button: the held value while it is down, and 0 on
// release or when the mouse leaves.
TEST_F(Captain, PushAreasHoldTheirValueWhilePressed) {
    start();
    const struct {
        const char* cell;
        int x, y;
        double held;
    } cases[] = {{"b014SwMainVar", 318, 1014, 536870912.0}, {"b027MainSwVar", 260, 1175, 1.0}};
    // The held value differs from cell to cell, so the comparison is with the row's own number. A
    // check for 1 would be wrong for b014SwMainVar.
    for (const auto& c : cases) {
        main.press(c.x, c.y);
        EXPECT_EQ(host.cell(c.cell), c.held) << c.cell;
        // A repeat while the button is down must neither clear the value nor change it.
        main.repeat();
        EXPECT_EQ(host.cell(c.cell), c.held) << c.cell << " on repeat";
        main.release();
        EXPECT_EQ(host.cell(c.cell), 0) << c.cell << " on release";
        // Pressed, then dragged out of the area: the leave clears it.
        main.press(c.x, c.y);
        EXPECT_EQ(host.cell(c.cell), c.held) << c.cell;
        // From 318,1014 this goes to 518,814 and from 260,1175 to 460,975, both clear of the
        // action areas, so no other cell is touched on the way out.
        main.drag(c.x + 200, c.y - 200);
        EXPECT_EQ(host.cell(c.cell), 0) << c.cell << " on leave";
        // Ends the press that was dragged away, so the next row starts with the button up.
        main.release();
    }
}

TEST_F(Captain, LightingRulesAtEachLevel) {
    // L1 (airspeed long needle day 1077 / lit 1080), L2 (radar knob 1011),
    // L3 (attitude face 1044), L4 (overlay 1001).
    const struct {
        double level;  // NaN: the cell is not registered
        bool day_hidden, lit_hidden, self_lit;
        // Expected frames, where -1 draws nothing. The overlay's frame is the level held to 0..2,
        // less one: 7 counts as 2 and gives frame 1, -3 counts as 0 and gives -1. The face has
        // just two frames, 0 by day and 1 at any lit level.
        double face, overlay;
    } cases[] = {
        {kNaN, false, true, false, 0, -1}, {0, false, true, false, 0, -1}, {1, true, false, true, 1, 0},
        {2, true, false, true, 1, 1}, {-3, false, true, false, 0, -1}, {7, true, false, true, 1, 1},
    };
    // The lighting cell is left out so that the first row runs without it. That row has to stay
    // first: the later ones set the cell, and nothing takes it away again.
    for (const std::string& n : kConnectOrder)
        if (n != "iNightVar") host.register_cell(n);
    main.start();
    for (const auto& c : cases) {
        if (!std::isnan(c.level)) host.set_cell("iNightVar", c.level);
        main.update();
        const std::string at = "level " + std::to_string(c.level);
        EXPECT_EQ(hidden(1077), c.day_hidden) << at;
        EXPECT_EQ(hidden(1080), c.lit_hidden) << at;
        EXPECT_EQ(self_lit(1011), c.self_lit) << at;
        EXPECT_EQ(self_lit(1044), c.self_lit) << at;
        EXPECT_EQ(shown(1044), c.face) << at;
        EXPECT_EQ(shown(1001), c.overlay) << at;
        // Flags the rules do not own stay as recorded.
        EXPECT_EQ(element(1077)->image_flags & ~kv::kHidden, 0x83u) << at;
        // The lit half is recorded with one bit more than the day half, 0x87 against 0x83. The
        // rules may switch kHidden, and everything else has to come through all the levels
        // unchanged.
        EXPECT_EQ(element(1080)->image_flags & ~kv::kHidden, 0x87u) << at;
    }
}

// No update() is called between setting the cells and asking for the texts, so the numbers have to
// be read when the tooltip is asked for.
TEST_F(Captain, TooltipsShowLiveNumbers) {
    start();
    host.set_cell("f018MainVar", 650);
    // Held to the instrument's 5000 in the text as well. The airspeed of 650 and the vertical
    // speed of -7000 are given as they are, although their needles stop at 600 and -6000.
    host.set_cell("f013MainVar", 7000);
    host.set_cell("f021MainVar", -7000);
    host.set_cell("f019Main1Var", 950.4);
    // The fraction is cut before the division: 2992.7 becomes 2992 and then 29.92. Dividing first
    // would give 29.927, which two decimals would round to 29.93.
    host.set_cell("f019Main2Var", 2992.7);
    // The cell holds a negative heading, and the tooltip gives it as 90 without the sign.
    host.set_cell("f004Main1Var", -90);
    host.set_cell("fCompassHdgVar", 271.4);
    EXPECT_EQ(main.tooltip(540, 800), "Airspeed Indicator: 650 Kt");
    EXPECT_EQ(main.tooltip(380, 950), "Radar Altimeter: 5000 Feet");
    EXPECT_EQ(main.tooltip(940, 960), "Vertical Velocity Indicator: -7000 FPM");
    EXPECT_EQ(main.tooltip(940, 800), "Altitude Indicator: Alt: 950 Feet, Pressure: 29.92 InHg");
    EXPECT_EQ(main.tooltip(740, 1030), "Horizontal Situation Indicator: Hdg: 90 Deg");
    EXPECT_EQ(main.tooltip(1100, 50), "Magnetic Compass: Hdg: 271 Deg");
    EXPECT_EQ(main.tooltip(540, 950), "Standby Attitude Indicator");
    // Hostile values show as 0, never as a number that is not one.
    host.set_cell("f018MainVar", kNaN);
    host.set_cell("f019Main1Var", kInf);
    host.set_cell("f019Main2Var", -kInf);
    host.set_cell("f013MainVar", kNaN);
    EXPECT_EQ(main.tooltip(540, 800), "Airspeed Indicator: 0 Kt");
    EXPECT_EQ(main.tooltip(940, 800), "Altitude Indicator: Alt: 0 Feet, Pressure: 0.00 InHg");
    EXPECT_EQ(main.tooltip(380, 950), "Radar Altimeter: 0 Feet");
}

TEST_F(Captain, TrimTooltipTextFollowsTheModeAndItsClickCycles) {
    start();
    const struct {
        // A click adds one, and a result above 2 becomes 0: 2 gives 3 and so 0, 5 gives 6 and so
        // 0. Nothing is done about the low end, so -2 moves to -1. Modes outside 0..2 have an
        // empty text, padded to one blank.
        int mode;
        const char* text;
        int after_click;
    } cases[] = {{0, "Elevator Trim Indicator", 1}, {1, "Rudder Trim Indicator", 2},
                 {2, "Aileron Trim Indicator", 0}, {5, " ", 0}, {-2, " ", -1}};  // "%1!1s!": width 1
    for (const auto& c : cases) {
        host.set_cell("iTrimModeVar", c.mode);
        EXPECT_EQ(main.tooltip(1030, 965), c.text) << c.mode;
        main.press(1060, 995);
        main.release();
        EXPECT_EQ(host.cell("iTrimModeVar"), c.after_click) << c.mode;
    }
    kvhost::Host fresh;  // a module whose mode cell was never there
    kvhost::Gauge& g = fresh.load_module("left").gauge("Main");
    g.start();
    EXPECT_EQ(g.tooltip(1030, 965), "Elevator Trim Indicator");
    // The click must neither write nor create the cell. Without it the mode counts as 0, which is
    // why the tooltip above names the elevator.
    g.press(1060, 995);
    EXPECT_FALSE(fresh.cell("iTrimModeVar").has_value());
}

TEST_F(Captain, AirspeedNeedlesClampAndTurnOncePerHundredKnots) {
    start();
    const struct {
        // Speed is held to 0..600 first. The long needle then shows what is left over after whole
        // hundreds: 250 gives 50, and 650 becomes 600 and gives 0. The short needle shows the held
        // speed itself. An infinity counts as 0, not as the nearer end of the scale.
        double knots, long_value, short_value;
    } cases[] = {{650, 0, 600}, {-5, 0, 0}, {250, 50, 250}, {99.5, 99.5, 99.5}, {kNaN, 0, 0}, {kInf, 0, 0}, {-kInf, 0, 0}};
    for (const auto& c : cases) {
        host.set_cell("f018MainVar", c.knots);
        EXPECT_DOUBLE_EQ(shown(1077), c.long_value) << c.knots;
        // The lit half of the long needle has to carry the same value as the day half, or the
        // speed would jump when the lighting changes.
        EXPECT_DOUBLE_EQ(shown(1080), c.long_value) << c.knots;
        EXPECT_DOUBLE_EQ(shown(1078), c.short_value) << c.knots;
    }
}

TEST_F(Captain, AltimeterDrumsAndPointer) {
    start();
    // Drums: pressure units 1090, tens 1092, hundreds 1094, thousands 1096;
    // altitude hundreds 1084, thousands 1086, ten thousands 1088; pointer 1083.
    const struct {
        // For 12340 feet the hundreds drum rolls to 3.4, the thousands drum stands at a whole 2,
        // and the pointer is at 340 × 0.36 − 90 = 32.4 degrees. For -200 the drums rest at 0 while
        // the pointer wraps round: 800 × 0.36 − 90 = 198. The symbol drum has position 0 below ten
        // thousand feet, 1 for a negative height and 3 at 12340, so its position is not simply the
        // digit.
        double alt, pressure;
        double p1, p10, p100, p1000, hundreds, thousands, symbol, pointer;
    } cases[] = {
        {12340, 2992, 2, 9, 9, 2, 3.4, 2, 3, 32.4},
        {-200, 2992, 2, 9, 9, 2, 0, 0, 1, 198},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, -90},
        {9999, 3100, 0, 0, 1, 3, 9.99, 9, 0, 269.64},
        {kNaN, kInf, 0, 0, 0, 0, 0, 0, 0, -90},  // shown as 0 feet, 0 inHg
    };
    for (const auto& c : cases) {
        host.set_cell("f019Main1Var", c.alt);
        host.set_cell("f019Main2Var", c.pressure);
        main.update();
        const std::string at = "alt " + std::to_string(c.alt);
        // Index 1 of value is the vertical motion and index 0 the sideways one. The four pressure
        // drums show the digits of the cell from the units up: 2992 gives 2, 9, 9, 2.
        EXPECT_DOUBLE_EQ(main.state(element(1090)).value[1], c.p1) << at;
        EXPECT_DOUBLE_EQ(main.state(element(1092)).value[1], c.p10) << at;
        EXPECT_DOUBLE_EQ(main.state(element(1094)).value[1], c.p100) << at;
        EXPECT_DOUBLE_EQ(main.state(element(1096)).value[1], c.p1000) << at;
        // The hundreds and the pointer come from a division or a fractional factor, so they are
        // compared with a small tolerance. The other drums are expected at whole positions.
        EXPECT_NEAR(main.state(element(1084)).value[1], c.hundreds, 1e-9) << at;
        EXPECT_DOUBLE_EQ(main.state(element(1086)).value[1], c.thousands) << at;
        EXPECT_DOUBLE_EQ(main.state(element(1088)).value[1], c.symbol) << at;
        EXPECT_NEAR(main.state(element(1083)).value[0], c.pointer, 1e-9) << at;
        EXPECT_DOUBLE_EQ(main.state(element(1090)).value[0], -1) << "drums never move sideways";
    }
}

TEST_F(Captain, ClampedInstrumentsHoldAtTheirEnds) {
    start();
    // Rows where the value and the shown number are equal matter too: they show that the
    // instrument does not clamp there. f013Main1Var passes 7000 through, while f013MainVar on the
    // same instrument stops at 5000.
    const struct {
        const char* cell;
        double value;
        uint32_t bitmap;
        double shown;
    } cases[] = {
        {"f013MainVar", 7000, 1145, 5000}, {"f013MainVar", -50, 1145, 0}, {"f013Main1Var", 7000, 1249, 7000},
        {"f021MainVar", -7000, 1150, -6000}, {"f021MainVar", 6500, 1152, 6000}, {"f003MainVar", 3, 1048, 1},
        {"f003MainVar", kNaN, 1057, 0}, {"f014MainVar", 123.5, 1011, 123.5}, {"f020MainVar", -40, 1017, -40},
        {"f001Main1Var", 30, 1056, 30}, {"f009Main1Var", -20, 1072, -20},
    };
    for (const auto& c : cases) {
        host.set_cell(c.cell, c.value);
        EXPECT_DOUBLE_EQ(shown(c.bitmap), c.shown) << c.cell << " = " << c.value;
    }
}

TEST_F(Captain, AttitudeBallsBarsAndSidePointer) {
    start();
    host.set_cell("f001Main1Var", 20);
    // Beyond the ball's pitch limit: 80 is expected back as 50. The standby ball has its own,
    // tighter limit, so -60 comes back as -40. Bank is not limited on either.
    host.set_cell("f001Main2Var", 80);
    host.set_cell("f009Main1Var", -15);
    host.set_cell("f009Main2Var", -60);
    host.set_cell("f001Main4Var", 0.25);
    host.set_cell("f001Main5Var", -2);
    // This one cell feeds three parts: the x of 1054, the y of 1052 and the y of 1051. The other
    // test values all differ, so a part reading the wrong cell shows up below.
    host.set_cell("f001Main3Var", 0.5);
    main.update();
    const auto* ball = reinterpret_cast<kv::SpriteElement*>(element(1049));
    // Without an x callback the ball can move up and down and turn, but not slide sideways.
    EXPECT_EQ(ball->x_callback, nullptr);
    EXPECT_DOUBLE_EQ(ball->y.scale, 1.333);
    EXPECT_DOUBLE_EQ(ball->rotation.scale, -1.0);
    EXPECT_EQ(ball->header.offset_x, 746);
    EXPECT_EQ(ball->header.offset_y, 815);
    EXPECT_DOUBLE_EQ(main.state(element(1049)).value[1], 50);   // pitch held at 50
    // The state holds the value before the element's scale is applied: it reads 20 here although
    // the rotation scale checked above is -1, which turns the ball against the bank.
    EXPECT_DOUBLE_EQ(main.state(element(1049)).value[2], 20);
    EXPECT_DOUBLE_EQ(main.state(element(1070)).value[1], -40);  // standby held at -40
    EXPECT_DOUBLE_EQ(main.state(element(1070)).value[2], -15);
    EXPECT_FLOAT_EQ(reinterpret_cast<kv::SpriteElement*>(element(1070))->texture_scale_x, 1.5f);
    // Bars are not clamped: the moving image decides what lies beyond.
    EXPECT_DOUBLE_EQ(main.state(element(1054)).value[0], 0.5);
    EXPECT_DOUBLE_EQ(main.state(element(1054)).value[1], -2);
    EXPECT_DOUBLE_EQ(main.state(element(1052)).value[0], 0.25);
    EXPECT_DOUBLE_EQ(main.state(element(1052)).value[1], 0.5);
    // None of the cells set above holds 1.0, so the sideways value does not come from them. The
    // pointer's height follows f001Main3Var.
    EXPECT_DOUBLE_EQ(main.state(element(1051)).value[0], 1.0);
    EXPECT_DOUBLE_EQ(main.state(element(1051)).value[1], 0.5);
    EXPECT_DOUBLE_EQ(reinterpret_cast<kv::SliderElement*>(element(1051))->y.scale, 30);
}

TEST_F(Captain, WarningFlagsShowWhileTheirCellsAreSet) {
    start();
    const struct {
        const char* cell;
        uint32_t bitmap;
    } cases[] = {{"bAgdOffVar", 1253}, {"bAgdOffPitchVar", 1254}, {"bAgdOffBankVar", 1255}, {"b013MainVar", 1146}};
    for (const auto& c : cases) {
        host.set_cell(c.cell, 0);
        EXPECT_EQ(shown(c.bitmap), -1) << c.cell;
        // A negative value still counts as set, so the module has to test for "not 0" rather than
        // "above 0" or "equal to 1".
        host.set_cell(c.cell, -4);
        EXPECT_EQ(shown(c.bitmap), 0) << c.cell;
    }
    // The attitude flags light up at night; the radar flag follows no rule.
    host.set_cell("iNightVar", 2);
    main.update();
    EXPECT_TRUE(self_lit(1253));
    // Without the lighting rule the radar flag keeps the image flags it was recorded with, which
    // the next line compares in full.
    EXPECT_FALSE(self_lit(1146));
    EXPECT_EQ(element(1146)->image_flags, 0x3u);
}

TEST_F(Captain, WithoutTheSystemsModelThePanelRestsInDaylight) {
    // The gauge's own start, with no cell registered or set beforehand, so every instrument has to
    // fall back to its rest value.
    main.start();
    main.update();
    EXPECT_EQ(shown(1001), -1);
    EXPECT_FALSE(hidden(1077));
    EXPECT_TRUE(hidden(1080));
    EXPECT_EQ(shown(1077), 0);
    EXPECT_EQ(shown(1253), -1);
    EXPECT_EQ(shown(1146), -1);
    EXPECT_EQ(shown(1088, 0, 1), 0);
    // The middle of the radar knob's push area, which normally holds a value in the cell. With no
    // such cell the click must do nothing, and above all not create one.
    main.click(318, 1014);
    EXPECT_FALSE(host.cell("b014SwMainVar").has_value());
}

TEST_F(Captain, SubtreesHangUnderTheOverlayInDrawingOrder) {
    // The root's first child is the night overlay, and the instruments hang under that. The array
    // ends with a null pointer; the limit of 120 in the loop keeps a missing end from running on.
    kv::ElementHeader** subtrees = main.root()->children[0]->children;
    ASSERT_NE(subtrees, nullptr);
    std::vector<uint32_t> heads;
    for (size_t i = 0; subtrees[i] && i < 120; ++i) heads.push_back(subtrees[i]->bitmap);
    // Standby attitude, attitude, altimeter, radar altimeter, airspeed, vertical
    // speed, standby knob, radar knob, altimeter knob (the primary flight
    // instruments and their knobs, in the panel's order).
    const std::vector<uint32_t> primary = {1066, 1044, 1090, 1146, 1077, 1150, 1009, 1011, 1017};
    // Keeps just the heads of interest in the order they were found, so other subtrees may stand
    // between them. The full list is checked by the next test.
    std::vector<uint32_t> seen;
    for (uint32_t b : heads)
        if (std::find(primary.begin(), primary.end(), b) != primary.end()) seen.push_back(b);
    EXPECT_EQ(seen, primary);
    // Within the attitude indicator the parts follow the face in order, lit
    // halves right after their day halves, the flags last.
    std::vector<uint32_t> order;
    bool in = false;
    for (auto [e, depth] : main.elements()) {
        if (e->bitmap == 1044) in = true;
        // The root has depth 0, the overlay 1 and the instruments' heads 2, so the next element at
        // depth 2 or less ends the attitude indicator. Its own head is at that depth too and has
        // to be excepted, or the walk would stop before collecting anything.
        if (in && depth <= 2 && e->bitmap != 1044) break;
        if (in) order.push_back(e->bitmap);
    }
    const std::vector<uint32_t> attitude = {1044, 1049, 1058, 1056, 1065, 1054, 1063, 1052, 1061, 1046,
                                            1051, 1060, 1048, 1057, 1253, 1254, 1255};
    EXPECT_EQ(order, attitude);
}

TEST_F(Captain, EverySubtreeHangsUnderTheOverlayInThePanelsOrder) {
    kv::ElementHeader** subtrees = main.root()->children[0]->children;
    std::vector<uint32_t> heads;
    for (size_t i = 0; subtrees[i] && i < 120; ++i) heads.push_back(subtrees[i]->bitmap);
    const std::vector<uint32_t> expected = {
        1066, 1044, 1187, 1168, 1223, 1090, 1250, 1146, 1077, 1118, 1150, 1245, 1003, 1009, 1011, 1013, 1015, 1017,
        1019, 1020, 1244, 1022, 1023, 1024, 1025, 1026, 1030, 1034, 1038, 1042, 1043, 1232, 1233, 1234, 1235, 1229,
        1236};
    EXPECT_EQ(heads, expected);
    // Every element names its gauge, and no element is listed twice.
    std::set<const kv::ElementHeader*> seen;
    // Insertion fails for a pointer already in the set, so an element reached by two paths through
    // the tree is reported.
    for (auto [e, depth] : main.elements()) {
        EXPECT_EQ(e->gauge, main.header()) << e->bitmap;
        EXPECT_TRUE(seen.insert(e).second) << e->bitmap;
    }
}


TEST_F(Captain, TrimIndicatorShowsOneModeAtATime) {
    start();
    host.set_cell("fElevatorTrimVar", 10);
    host.set_cell("fRudderTrimVar", -5);
    host.set_cell("fAileronTrimVar", 20);
    // Needles in drawing order: elevator, rudder, left and right aileron.
    std::vector<kv::ElementHeader*> needles;
    // Needles share bitmap numbers here, four of them with only two numbers, so they are told
    // apart by their place in the walk rather than looked up by bitmap.
    for (auto [e, depth] : main.elements())
        if (e->bitmap == 1242 || e->bitmap == 1243) needles.push_back(e);
    ASSERT_EQ(needles.size(), 4u);
    // The face frame is twice the mode plus one when lit: mode 1 at level 1 gives 3, mode 2 at
    // level 2 gives 5. A mode outside 0..2 gets the elevator's face, 0 or 1, but no needle at all.
    const struct {
        int mode, night;
        double face;
        bool shown[4];
    } cases[] = {
        {0, 0, 0, {true, false, false, false}}, {1, 1, 3, {false, true, false, false}},
        {2, 0, 4, {false, false, true, true}},  {2, 2, 5, {false, false, true, true}},
        {5, 0, 0, {false, false, false, false}}, {-1, 1, 1, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        host.set_cell("iTrimModeVar", c.mode);
        host.set_cell("iNightVar", c.night);
        main.update();
        const std::string at = "mode " + std::to_string(c.mode) + " level " + std::to_string(c.night);
        EXPECT_EQ(main.state(element(1236)).value[0], c.face) << at;
        EXPECT_EQ(self_lit(1236), c.night > 0) << at;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ((needles[k]->image_flags & kv::kHidden) == 0, c.shown[k]) << at << " needle " << k;
            EXPECT_EQ((needles[k]->image_flags & kv::kSelfLit) != 0, c.night > 0) << at << " needle " << k;
        }
    }
    // Aileron 20: the two needles mirror each other onto their own points.
    host.set_cell("iTrimModeVar", 2);
    main.update();
    // Both needles read the same cell, but each has its own pivot and its own point, to the left
    // for this one and to the right for the next.
    EXPECT_NEAR(turn(*main.state(needles[2]).angle), angle_to(1058, 998, 1038, 970), 1e-6);
    EXPECT_NEAR(turn(*main.state(needles[3]).angle), angle_to(1064, 998, 1083, 970), 1e-6);
}

// A missing mode cell is not the same as one holding 0. The face and the tooltip fall back to the
// elevator in both cases, but the elevator needle shows only when the cell is there.
TEST_F(Captain, TrimNeedlesHideWithoutTheModeCellButTheFaceShowsElevator) {
    for (const std::string& n : kConnectOrder)
        if (n != "iTrimModeVar") host.register_cell(n);
    main.start();
    main.update();
    EXPECT_EQ(shown(1236), 0);
    for (auto [e, depth] : main.elements()) {
        if (e->bitmap == 1242 || e->bitmap == 1243) {
            EXPECT_TRUE(e->image_flags & kv::kHidden);
        }
    }
    EXPECT_EQ(main.tooltip(1030, 965), "Elevator Trim Indicator");
}

TEST_F(Captain, SelectorShowsExactlyOneKnobPointingAtItsPosition) {
    start();
    // Day pair first, then the lit pair, which is why the bitmap numbers are not in order. Within
    // a pair the first serves positions 0 and 1, the second 2 and 3.
    const uint32_t knobs[] = {1038, 1040, 1039, 1041};
    const Point points[] = {{1027, 903}, {1030, 854}, {1109, 858}, {1108, 899}};
    for (int level : {0, 1, 2}) {
        for (int pos = 0; pos <= 3; ++pos) {
            host.set_cell("iNightVar", level);
            host.set_cell("i037MainVar", pos);
            main.update();
            // For level 2 and position 3 this is 2 + 1 = 3, so bitmap 1041. Levels 1 and 2 use the
            // same lit pair.
            const uint32_t want = knobs[(level > 0 ? 2 : 0) + (pos >= 2 ? 1 : 0)];
            const std::string at = "level " + std::to_string(level) + " position " + std::to_string(pos);
            for (uint32_t k : knobs) EXPECT_EQ(hidden(k), k != want) << at << " knob " << k;
            // The expected angle runs from the knob's centre at 1068,882 to the mark of the
            // position. Just the visible knob is checked.
            EXPECT_NEAR(turn(*main.state(element(want)).angle), angle_to(1068, 882, points[pos].x, points[pos].y),
                        1e-6)
                << at;
        }
    }
}

TEST_F(Captain, TwoPositionSwitchesShowTheirPositionCells) {
    start();
    const struct {
        const char* cell;
        uint32_t day, lit;
    } switches[] = {{"b034MainVar", 1026, 1028}, {"b035MainVar", 1030, 1032}, {"b036MainVar", 1034, 1036}};
    // 5 and -1 are there because any value but 0 means the second position. Used directly as a
    // frame number, they would point outside the switch's two frames.
    for (const auto& sw : switches)
        for (double v : {0.0, 1.0, 5.0, -1.0}) {
            host.set_cell(sw.cell, v);
            EXPECT_EQ(shown(sw.day), v != 0 ? 1 : 0) << sw.cell << " = " << v;
            EXPECT_EQ(shown(sw.lit), v != 0 ? 1 : 0) << sw.cell << " = " << v;
        }
    // Both halves follow the cell at any level, as checked above; the lighting only decides which
    // of them is hidden.
    host.set_cell("iNightVar", 1);
    main.update();
    EXPECT_TRUE(hidden(1026));
    EXPECT_FALSE(hidden(1028));
    EXPECT_EQ(element(1026)->image_flags & ~kv::kHidden, 0x3u);
    EXPECT_EQ(element(1028)->image_flags & ~kv::kHidden, 0x7u);
}

TEST_F(Captain, LightsShowOnlyTheirOwnCells) {
    start();
    const struct {
        const char* cell;
        uint32_t bitmap;
    } lights[] = {{"b024MainVar", 1019},   {"b025MainVar", 1020},   {"b027MainVar", 1244},   {"b028MainVar", 1022},
                  {"b030MainVar", 1023},   {"b031MainVar", 1024},   {"b032MainVar", 1025},   {"b038MainVar", 1042},
                  {"b039MainVar", 1043},   {"b029_1MainVar", 1232}, {"b029_2MainVar", 1233}, {"b029_3MainVar", 1234},
                  {"b029_4MainVar", 1235}};
    for (const auto& lit : lights) {
        // Sets one light and clears all the others, comparing pointers from the same table. Two
        // lights wired to one cell, or to each other's, would then show a wrong frame.
        for (const auto& l : lights) host.set_cell(l.cell, l.cell == lit.cell ? 1 : 0);
        main.update();
        for (const auto& l : lights) EXPECT_EQ(main.state(element(l.bitmap)).value[0], l.cell == lit.cell ? 0 : -1) << lit.cell << " on, " << l.cell;
    }
}

TEST_F(Captain, ChartFollowsItsCellAndTheLevel) {
    start();
    const struct {
        int chart, level;
        double frame;
    } cases[] = {{0, 0, -1}, {0, 2, -1}, {1, 0, 0}, {1, 1, 1}, {1, 2, 2}, {1, 9, 2}, {1, -4, 0}, {-3, 1, 1}};
    // Any chart value but 0 shows the chart, even -3. Its frame is the level held to 0..2, so 9
    // gives 2 and -4 gives 0. The self-lit flag follows the level even while the chart is hidden.
    for (const auto& c : cases) {
        host.set_cell("bChartVar", c.chart);
        host.set_cell("iNightVar", c.level);
        EXPECT_EQ(shown(1229), c.frame) << c.chart << " at level " << c.level;
        EXPECT_EQ(self_lit(1229), c.level > 0);
    }
}

TEST_F(Captain, HorizontalSituationIndicator) {
    start();
    // Both counters get the same number, so the difference expected below, 3.6 on one units drum
    // and 3 on the other, lies in the drums and not in the input.
    host.set_cell("f007MainVar", 123.6);
    host.set_cell("f008MainVar", 123.6);
    host.set_cell("f004Main3Var", 30);
    host.set_cell("f004Main4Var", 12);
    host.set_cell("b004Main1Var", 1.0);
    host.set_cell("b004Main2Var", 0.0);
    main.update();
    auto drum = [&](uint32_t b) { return main.state(element(b)).value[1]; };
    EXPECT_NEAR(drum(1179), 3.6, 1e-9);  // left units roll
    EXPECT_EQ(drum(1177), 2);
    EXPECT_EQ(drum(1175), 1);
    EXPECT_EQ(drum(1185), 3);
    EXPECT_EQ(drum(1183), 2);
    EXPECT_EQ(drum(1181), 1);
    // The cards turn against their cells, hence the changed signs: 30 gives -30 here and 12 gives
    // -12 on the next. The deviation bar below takes the same 30 unchanged.
    EXPECT_EQ(main.state(element(1189)).value[0], -30);
    EXPECT_EQ(main.state(element(1190)).value[0], -12);
    EXPECT_EQ(main.state(element(1194)).value[2], 30);  // the deviation bar turns with the course
    // By day only the first arrow's day half shows.
    EXPECT_FALSE(hidden(1192));
    EXPECT_TRUE(hidden(1214));
    EXPECT_TRUE(hidden(1193));
    EXPECT_TRUE(hidden(1215));
    host.set_cell("iNightVar", 1);
    // Not 0, yet it would become 0 if cut to a whole number. The second arrow must still show, so
    // the gate has to test the value as it is.
    host.set_cell("b004Main2Var", -0.5);
    main.update();
    EXPECT_TRUE(hidden(1192));
    EXPECT_FALSE(hidden(1214));
    EXPECT_FALSE(hidden(1215));
    // The counter flag's cell is never named: it never shows and no update
    // looks a cell up.
    const uint64_t lookups = host.calls.connect;
    main.update();
    EXPECT_EQ(shown(1196), -1);
    EXPECT_EQ(shown(1218), -1);
    EXPECT_EQ(host.calls.connect, lookups);
}

TEST_F(Captain, RadioMagneticIndicatorFlagAndWheel) {
    start();
    host.set_cell("b012MainVar", 0.0);
    EXPECT_EQ(shown(1163), -1);
    host.set_cell("b012MainVar", 1.0);
    EXPECT_EQ(shown(1163), 0);
    host.set_cell("iNightVar", 2);
    // The flag's frame is 0 by day and 1 when lit, and -1 while its cell is clear.
    EXPECT_EQ(shown(1163), 1);
    EXPECT_TRUE(self_lit(1163));
    host.set_cell("f012Main4Var", 5);
    main.update();
    EXPECT_NEAR(turn(*main.state(element(1172)).angle), angle_to(418, 1089, 439, 1089), 1e-6);
}

// A gate cell holding NaN or an infinity reads as 0: the course arrows and
// the radio magnetic indicator's flag hide as they do at 0.
TEST_F(Captain, GatesReadANonFiniteCellAsClear) {
    start();
    // NaN and the infinities all compare as "not 0" in C++, so a plain test of that kind would
    // show the arrows and the flag. The 0.0 at the end is the ordinary case the others have to
    // match.
    for (const double v : {kNaN, double(INFINITY), -double(INFINITY), 0.0}) {
        host.set_cell("b004Main1Var", v);
        host.set_cell("b012MainVar", v);
        main.update();
        EXPECT_TRUE(hidden(1192)) << v;
        EXPECT_TRUE(hidden(1214)) << v;
        EXPECT_EQ(shown(1163), -1) << v;
    }
    // A good value afterwards has to bring both parts back, so a bad one must not leave anything
    // stuck.
    host.set_cell("b004Main1Var", 1.0);
    host.set_cell("b012MainVar", 1.0);
    main.update();
    EXPECT_FALSE(hidden(1192));
    EXPECT_EQ(shown(1163), 0);
}

TEST_F(Captain, ChronometerHandsCarryOnPastTheirLastPoint) {
    start();
    // On a scale of 60, 9 o'clock is 45 and 12 o'clock is 60, so 52.5 is half of a quarter turn,
    // or 45 degrees, past nine.
    host.set_cell("f015Main2Var", 52.5);  // half-way between 9 and 12 o'clock
    host.set_cell("f015Main1Var", 3);
    main.update();
    const double nine = angle_to(408, 799, 366, 799);
    // A whole degree of tolerance here, against a millionth below. Dial points are whole pixels,
    // so quarters are not exactly 90 degrees apart: the 3 o'clock point at 449,798 is about 1.4
    // degrees off level.
    EXPECT_NEAR(turn(*main.state(element(1116)).angle), nine + 45, 1.0);
    EXPECT_NEAR(turn(*main.state(element(1115)).angle), angle_to(408, 799, 449, 798), 1e-6);
}

TEST_F(Captain, HostileCellValuesGiveFiniteValuesAndDefinedFrames) {
    start();
    main_panels::expect_defined_under_hostile_values(host, main, kConnectOrder);
}

}  // namespace
