// korvan_panel's lower overhead gauge oh_dn through the stand-in host: fuel
// gauges, valves, guarded switches, buttons, fire test and fire handles.
#include <climits>

#include "tests/overhead_fixture.h"

namespace {

using overhead_test::angle_to;
using overhead_test::NamedWriteWatch;

// Each test runs on a fresh fixture with its own host. Most begin with start_both, which registers
// the cells, starts oh_up and then starts oh_dn. A test then sets cells or plays pointer events on
// the gauge and checks the host cells, the named writes or the value an element's callback gave.
// shown() runs an update before it reads, while a direct dn.state() read shows the last update, so
// a set_cell needs an update in between. Elements are found by bitmap number and exact position,
// so a moved or renumbered element fails its lookup.
class OhDn : public overhead_test::Overhead {};

TEST_F(OhDn, InertUntilOhUpHasConnected) {
    register_all();
    host.set_cell("b052SwOhDnVar", 0);
    // This is the reverse of start_both's order: oh_dn runs first, while the cells exist but oh_up
    // has not connected.
    dn.start();
    dn.click(144 + 8, 339 + 20);  // tank 1 boost pump
    dn.move(94 + 19, 85 + 39);     // left dump guard
    dn.click(94 + 19, 85 + 39);
    dn.press(75 + 33, 795 + 33);  // engine 1 starter
    EXPECT_EQ(host.cell("b052SwOhDnVar"), 0);
    EXPECT_EQ(host.cell("b086SwOhDnVar"), 0);
    EXPECT_EQ(host.cell("b001SwOhDnVar"), 0);
    // A guarded switch writes its cover as a named variable as well as its cell, so the cells
    // staying 0 would not be enough to show that the guard click did nothing.
    EXPECT_TRUE(host.named_writes.empty());
    dn.release();

    // oh_dn is not restarted here. The same click that was ignored before now takes tank 1's cell
    // from 0 to 1, so oh_up's start alone brings the lower gauge to life.
    up.start();
    dn.click(144 + 8, 339 + 20);
    EXPECT_EQ(host.cell("b052SwOhDnVar"), 1);
    EXPECT_EQ(shown(dn, 1111, 144, 339), 1);
}

TEST_F(OhDn, QuantityNeedlesShowHundredsOnTheirDials) {
    start_both();
    // Tank 1: 45.5 is 4550, between the 4000 and 5000 points.
    host.set_cell("f075SwOhDnVar", 45.5);
    // The checks below read dn.state() directly, so without this update they would see the values
    // from before the set_cell.
    dn.update();
    kv::ElementHeader* day = element(dn, 1177, 152, 223);
    kv::ElementHeader* lit = element(dn, 1178, 152, 223);
    EXPECT_EQ(dn.state(day).value[0], 4550);
    EXPECT_EQ(dn.state(lit).value[0], 4550);
    EXPECT_EQ(reinterpret_cast<kv::NeedleElement*>(day)->turn_limit, 0);
    ASSERT_TRUE(dn.state(day).angle.has_value());
    {
        // 4550 lies 55% of the way between the two dial points. Seen from the pivot they are at
        // about 252.0 and 288.9 degrees, so the needle should stand near 272.3.
        const double a4 = angle_to(152, 223, 140, 186), a5 = angle_to(152, 223, 165, 185);
        EXPECT_NEAR(*dn.state(day).angle, a4 + (a5 - a4) * 0.55, 1e-6);
    }
    // The total passes 35000 at 12 o'clock without a jump: small, rising steps.
    kv::ElementHeader* total = element(dn, 1177, 796, 176);
    // Minus one marks that there is no earlier reading, so the first pass skips the comparison.
    // The nine readings run from 33000 to 37000, and each angle must exceed the one before by less
    // than 15 degrees.
    double previous = -1;
    for (double v = 330; v <= 370; v += 5) {
        host.set_cell("f079SwOhDnVar", v);
        dn.update();
        EXPECT_EQ(dn.state(total).value[0], v * 100);
        ASSERT_TRUE(dn.state(total).angle.has_value());
        const double a = *dn.state(total).angle;
        if (previous >= 0) {
            EXPECT_GT(a, previous) << v;
            EXPECT_LT(a - previous, 15) << v;
        }
        previous = a;
    }
    // Not a number shows the empty tank.
    host.set_cell("f075SwOhDnVar", std::nan(""));
    EXPECT_EQ(shown(dn, 1177, 152, 223), 0);
}

TEST_F(OhDn, ValvePointersAndTheirClicks) {
    start_both();
    // px and py locate the drawn pointer, while ax and ay are the corner of its click area. The
    // two kinds of valve turn opposite ways: an open aux bypass reads -90 and an open crossfeed
    // valve reads 0.
    const struct {
        const char* cell;
        int px, py, ax, ay;
        double open_angle, closed_angle;
    } cases[] = {
        {"b044SwOhDnVar", 533, 400, 500, 369, -90, 0},  // left aux bypass
        {"b048SwOhDnVar", 1048, 402, 1016, 368, -90, 0},
        {"b041SwOhDnVar", 209, 447, 175, 414, 0, -90},  // crossfeed valves
        {"b046SwOhDnVar", 794, 445, 762, 414, 0, -90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        host.set_cell(c.cell, 1);
        EXPECT_EQ(shown(dn, 1094, c.px, c.py), c.open_angle);
        dn.click(c.ax + 33, c.ay + 33);
        EXPECT_EQ(host.cell(c.cell), 0);
        EXPECT_EQ(shown(dn, 1094, c.px, c.py), c.closed_angle);
        // A second element, bitmap 1095, sits at the same position and must follow the cell just
        // as 1094 does.
        EXPECT_EQ(dn.state(element(dn, 1095, c.px, c.py)).value[0], c.closed_angle);
    }
}

TEST_F(OhDn, DumpValveGuardOpensOnHoverAndWritesCoverThenCell) {
    start_both();
    const int ax = 94 + 19, ay = 85 + 39;
    EXPECT_EQ(shown(dn, 1068, 95, 87), 0);
    host.set_cell("iNightVar", 2);
    EXPECT_EQ(shown(dn, 1068, 95, 87), 1);
    // The pointer has not moved over the guard yet, so this click must leave the switch at 0.
    dn.click(ax, ay);
    EXPECT_EQ(host.cell("b086SwOhDnVar"), 0);

    // The watch replaces the host's named-write function until it goes out of scope, and it
    // records writes from this point on.
    NamedWriteWatch watch(host, "b086SwOhDnVar");
    dn.move(ax, ay);
    EXPECT_EQ(shown(dn, 1068, 95, 87), -1);  // open: not drawn
    dn.click(ax, ay);
    EXPECT_EQ(host.cell("b086SwOhDnVar"), 1);
    EXPECT_EQ(host.named("b086OhDnVar_Cov"), 1);
    EXPECT_EQ(shown(dn, 1111, 100, 102), 4);
    dn.click(ax, ay);
    EXPECT_EQ(host.cell("b086SwOhDnVar"), 0);
    EXPECT_EQ(host.named("b086OhDnVar_Cov"), 0);
    // Each pair is the cover value written and the switch cell at that moment. {1, 0} means the
    // cover went to 1 while the cell was still 0, and {0, 1} means it went back to 0 while the
    // cell was still 1. Writing the cell first would give {1, 1} and {0, 0}.
    const std::vector<std::pair<double, double>> order = {{1, 0}, {0, 1}};
    EXPECT_EQ(watch.writes, order);
    // The right guard was never opened.
    dn.click(1467 + 19, 85 + 39);
    EXPECT_EQ(host.cell("b095SwOhDnVar"), 0);
}

TEST_F(OhDn, BoosterOffSwitchesAreGuarded) {
    start_both();
    const int ax = 807 + 19, ay = 771 + 44;
    EXPECT_EQ(shown(dn, 1065, 809, 771), 0);
    dn.click(ax, ay);
    EXPECT_EQ(host.cell("b023SwOhDnVar"), 0);
    EXPECT_TRUE(host.named_writes.empty());
    dn.move(ax, ay);
    EXPECT_EQ(shown(dn, 1065, 809, 771), 2);
    dn.click(ax, ay);
    EXPECT_EQ(host.cell("b023SwOhDnVar"), 1);
    // The size is asserted, not just expected, because the next lines index the first entry.
    ASSERT_EQ(host.named_writes.size(), 1u);
    EXPECT_EQ(host.named_writes[0].name, "b023CovVar");
    EXPECT_EQ(host.named_writes[0].value, 1);
    // A move elsewhere on the panel closes it; with the switch on it stays drawn open.
    dn.move(20, 20);
    EXPECT_EQ(shown(dn, 1065, 809, 771), 2);
    // With the switch off and the pointer elsewhere, nothing holds the guard open, so it returns
    // to its closed frame, which is 1 at night and 0 by day.
    host.set_cell("b023SwOhDnVar", 0);
    host.set_cell("iNightVar", 1);
    EXPECT_EQ(shown(dn, 1065, 809, 771), 1);
    EXPECT_EQ(dn.tooltip(900, 800), "Booster Off Switch");
    EXPECT_EQ(dn.tooltip(900, 740), "Booster Off Light");
}

TEST_F(OhDn, PressAndHoldButtons) {
    start_both();
    // Engine 2 starter: the face hides while the button is held in.
    dn.press(156 + 33, 795 + 33);
    EXPECT_EQ(host.cell("b002SwOhDnVar"), 1);
    EXPECT_EQ(shown(dn, 1103, 154, 782), -1);
    // A repeat while the button is held must leave the cell at 1; a toggle on each event would
    // clear it here.
    dn.repeat();
    EXPECT_EQ(host.cell("b002SwOhDnVar"), 1);
    dn.release();
    EXPECT_EQ(host.cell("b002SwOhDnVar"), 0);
    EXPECT_EQ(shown(dn, 1103, 154, 782), 0);
    // This cell has no "Sw" in its name and is separate from the button's own. It drives the lamp
    // element, which shows although the button is released.
    host.set_cell("b002OhDnVar", 1);
    EXPECT_EQ(shown(dn, 1100, 175, 800), 0);

    // A test button has no release event: it stays 1 until the pointer leaves.
    dn.click(212 + 21, 230 + 21);
    EXPECT_EQ(host.cell("b062SwOhDnVar"), 1);
    dn.move(212 + 30, 230 + 30);
    EXPECT_EQ(host.cell("b062SwOhDnVar"), 1);
    dn.move(400, 600);
    EXPECT_EQ(host.cell("b062SwOhDnVar"), 0);

    // A booster-off lamp is a button of its own "Sw" cell.
    dn.press(988 + 27, 729 + 18);
    EXPECT_EQ(host.cell("b020SwOhDnVar"), 1);
    dn.release();
    EXPECT_EQ(host.cell("b020SwOhDnVar"), 0);
    // The primer requests and never clears.
    dn.click(684 + 18, 409 + 18);
    dn.move(10, 10);
    EXPECT_EQ(host.cell("b085SwOhDnVar"), 1);
}

TEST_F(OhDn, FireTestSwitchesSpringBackOnAnyMove) {
    start_both();
    const struct {
        int x, y;
        const char* cell;
        int held;
        int icon_x, icon_y;
        double frame;
    } cases[] = {
        {128 + 8, 565 + 15, "i033SwOhDnVar", 1, 128, 575, 1}, {128 + 8, 595 + 15, "i033SwOhDnVar", -1, 128, 575, 0},
        {200 + 8, 574 + 10, "i034SwOhDnVar", 1, 200, 574, 1}, {200 + 8, 594 + 10, "i034SwOhDnVar", -1, 200, 574, 0},
        {275 + 8, 573 + 20, "b035SwOhDnVar", 1, 275, 573, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        dn.press(c.x, c.y);
        EXPECT_EQ(host.cell(c.cell), c.held);
        EXPECT_EQ(shown(dn, 1111, c.icon_x, c.icon_y), c.frame);
        // One pixel of travel is enough to send the cell back to 0, even with the button still
        // down.
        dn.drag(c.x, c.y + 1);  // still over the switch: the panel area rests it
        EXPECT_EQ(host.cell(c.cell), 0);
        dn.release();
        // The second press is released without any movement, so the spring back is also checked on
        // the release alone.
        dn.press(c.x, c.y);
        dn.release();
        EXPECT_EQ(host.cell(c.cell), 0);
    }
    // Three-position frames by day and night; values without a position draw nothing.
    const struct {
        // By day -1, 1 and 0 give frames 0, 1 and 2, and night adds 3, so 0 at night gives 5. The
        // values 2 and INT_MIN match no position and give -1.
        int value, night;
        double frame;
    } frames[] = {{-1, 0, 0}, {1, 0, 1}, {0, 0, 2}, {-1, 1, 3}, {1, 1, 4}, {0, 1, 5}, {2, 0, -1}, {INT_MIN, 1, -1}};
    for (const auto& f : frames) {
        host.set_cell("i033SwOhDnVar", f.value);
        host.set_cell("iNightVar", f.night);
        EXPECT_EQ(shown(dn, 1111, 128, 575), f.frame) << f.value << "/" << f.night;
    }
    // An unconnected three-position switch shows its centre.
    host.unregister_cell("i033SwOhDnVar");
    host.set_cell("iNightVar", 0);
    // The last frame case left INT_MIN in the cell, which draws nothing. Getting the centre frame
    // 2 afterwards shows that the old value is not kept once the cell is gone.
    up.service(14);
    EXPECT_EQ(shown(dn, 1111, 128, 575), 2);
}

TEST_F(OhDn, FireAgentDischargeSwitchStepsAndStays) {
    start_both();
    auto upper = [&] { dn.click(791 + 8, 580 + 10); };
    auto lower = [&] { dn.click(791 + 8, 600 + 10); };
    host.set_cell("s036SwOhDnVar", 1);
    upper();
    EXPECT_EQ(host.cell("s036SwOhDnVar"), 1);
    // Starting from 1, the lower half steps to 0, then to -1, and the third click stays at that
    // end. The upper half likewise stops at 1.
    const int after_lower[] = {0, -1, -1};
    for (int expected : after_lower) {
        lower();
        EXPECT_EQ(host.cell("s036SwOhDnVar"), expected);
    }
    EXPECT_EQ(shown(dn, 1111, 791, 580), 0);
    dn.move(400, 400);  // not a spring-loaded switch
    EXPECT_EQ(host.cell("s036SwOhDnVar"), -1);
    upper();
    upper();
    EXPECT_EQ(host.cell("s036SwOhDnVar"), 1);
    EXPECT_EQ(shown(dn, 1111, 791, 580), 1);
}

TEST_F(OhDn, FireHandlesShowPositionWarningAndNight) {
    start_both();
    kv::ElementHeader* icon = element(dn, 1165, 500, 481);
    // A lit handle gives frame 5 when its position cell is set and 2 when it is not, whatever the
    // night value. Unlit, the frame is 3 or 0 by day and 4 or 1 at night. A position of 7 counts
    // as set. The icon is self-lit when the handle is lit or it is night.
    const struct {
        int lit, hor, night;
        double frame;
        bool self_lit;
    } cases[] = {
        {1, 1, 0, 5, true},  {1, 1, 1, 5, true},   {1, 0, 0, 2, true},   {0, 1, 1, 4, true},
        {0, 1, 0, 3, false}, {0, 0, 1, 1, true},   {0, 0, 0, 0, false},  {0, 7, 0, 3, false},
    };
    for (const auto& c : cases) {
        host.set_cell("b229LitSwOhDnVar", c.lit);
        host.set_cell("b229HorSwOhDnVar", c.hor);
        host.set_cell("iNightVar", c.night);
        EXPECT_EQ(shown(dn, 1165, 500, 481), c.frame) << c.lit << c.hor << c.night;
        EXPECT_EQ(self_lit(icon), c.self_lit) << c.lit << c.hor << c.night;
    }
    // Lit with its position cell gone: frame 2.
    host.set_cell("b229LitSwOhDnVar", 1);
    // The position cell last held 7, so frame 2 instead of 5 shows that a missing cell counts as
    // not set.
    host.unregister_cell("b229HorSwOhDnVar");
    up.service(14);
    EXPECT_EQ(shown(dn, 1165, 500, 481), 2);
    // A click requests the pull; the GTC handle has its own bitmap.
    dn.click(1328 + 91, 568 + 29);
    EXPECT_EQ(host.cell("b232SwOhDnVar"), 1);
    EXPECT_EQ(host.cell("b231SwOhDnVar"), 0);
    EXPECT_EQ(shown(dn, 1171, 1304, 481), 0);
    EXPECT_EQ(dn.tooltip(1349 + 70, 529 + 70), "GTC Fire Warning Emergency Control");
}

TEST_F(OhDn, CrossfeedPressureNeedleAndLampsAndTooltips) {
    start_both();
    auto* n = reinterpret_cast<kv::NeedleElement*>(element(dn, 1152, 796, 327));
    EXPECT_EQ(n->turn_limit, 15);
    EXPECT_EQ(n->table_entries, 6u);
    host.set_cell("f084SwOhDnVar", 25);
    host.set_cell("iNightVar", 1);
    EXPECT_EQ(shown(dn, 1152, 796, 327), 25);
    EXPECT_TRUE(self_lit(&n->header));
    host.set_cell("b072SwOhDnVar", 1);
    EXPECT_EQ(shown(dn, 1142, 783, 240), 0);
    EXPECT_EQ(shown(dn, 1161, 0, 0), 0);
    // Bitmap 1161 is drawn at night value 1 but not at -1, so a nonzero value is not enough for
    // it.
    host.set_cell("iNightVar", -1);
    EXPECT_EQ(shown(dn, 1161, 0, 0), -1);
    const struct {
        int x, y;
        const char* text;
    } tips[] = {{780, 250, "Refuel Panel Warning Light"},
                {760, 300, "Crossfeed Fuel Pressure Indicator"},
                {90, 725, "Engine 1 Secondat Fuel Pump Pressure Light"},
                {100, 550, "Fire Warning System Test Panel"},
                {800, 600, "Fire Agent Discharge Switch"}};
    for (const auto& t : tips) EXPECT_EQ(dn.tooltip(t.x, t.y), t.text);
    // The panel area comes first among the action areas.
    ASSERT_FALSE(dn.areas().empty());
    // The order matters to the tests above: the panel-wide area is what closes guards and rests
    // spring-loaded switches when the pointer moves.
    EXPECT_EQ(dn.areas()[0].width, 1600);
    EXPECT_EQ(dn.areas()[0].rect->events, 0x20400000u);
}

}  // namespace
