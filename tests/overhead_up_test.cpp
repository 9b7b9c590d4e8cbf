// korvan_panel's upper overhead gauge oh_up through the stand-in host: gauge
// table, connect routine, lamps, meters, selectors, switches and guards.
#include <climits>
#include <cmath>
#include <limits>

#include "tests/connect_log.h"
#include "tests/overhead_fixture.h"

namespace {

using overhead_test::angle_to;
using overhead_test::connect_order;
using overhead_test::NamedWriteWatch;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own. The host,
// the module and the two gauges up and dn all come from the base class.
class OhUp : public overhead_test::Overhead {};

TEST_F(OhUp, GaugeTableHoldsTheOverheadGaugesInOrder) {
    // The overhead gauges close the module's table.
    auto gauges = module.gauges();
    // A fatal check, because the next two lines index entries 4 and 5 and would read past the end
    // of a shorter table.
    ASSERT_EQ(gauges.size(), 6u);
    EXPECT_STREQ(gauges[4]->name(), "oh_dn");
    EXPECT_STREQ(gauges[5]->name(), "oh_up");
    const struct {
        kvhost::Gauge* gauge;
        uint32_t background, overlay;
    } cases[] = {{&dn, 1160, 1161}, {&up, 1162, 1163}};
    for (const auto& c : cases) {
        kv::GaugeHeader* h = c.gauge->header();
        EXPECT_EQ(h->default_size, 1024u);
        // The null second entry shows that a gauge has a single root element; all else it draws
        // hangs below that root.
        EXPECT_EQ(h->elements[1], nullptr);
        kv::ElementHeader* bg = c.gauge->root();
        EXPECT_EQ(bg->kind, kv::kStaticImage);
        EXPECT_EQ(bg->bitmap, c.background);
        EXPECT_EQ(bg->image_flags, 0x3u);
        kv::ElementHeader* overlay = bg->children[0];
        EXPECT_EQ(overlay->bitmap, c.overlay);
        EXPECT_EQ(overlay->image_flags, 0x7u);
        EXPECT_EQ(reinterpret_cast<kv::IconElement*>(overlay)->frames, 1u);
        // Every element names its gauge; no child list exceeds 120 entries.
        for (auto [e, depth] : c.gauge->elements()) {
            EXPECT_EQ(e->gauge, h);
            // Child lists end at a null pointer and an element without children has no list at
            // all, so the pointer is tested before the entry. A leaf counts as 0.
            size_t n = 0;
            while (e->children && e->children[n]) ++n;
            EXPECT_LE(n, 120u);
        }
    }
}

TEST_F(OhUp, ConnectRoutineNamesAll288CellsInOrderOnServices14_16_17) {
    test_logs::ConnectLog connects(host);
    // A reference to the recorder's own list, so clearing it in the loop below empties the
    // recorder before the next service call.
    std::vector<std::string>& log = connects.names;
    const std::vector<std::string> expected = connect_order();
    ASSERT_EQ(expected.size(), 288u);

    // The two lists differ on purpose: up is given services that must not connect, while dn is
    // also given 14, 16 and 17 and must still connect nothing, since its cells are named by up's
    // routine.
    for (int s : {0, 1, 2, 3, 6, 10, 18}) up.service(s);
    for (int s : {0, 3, 6, 10, 14, 16, 17}) dn.service(s);
    EXPECT_TRUE(log.empty()) << "first stray connect: " << (log.empty() ? "" : log[0]);

    // Service 16 comes twice so that the last round proves a repeated connect names all the cells
    // again instead of skipping those already connected.
    for (int s : {14, 16, 17, 16}) {
        log.clear();
        up.service(s);
        EXPECT_EQ(log, expected) << "service " << s;
    }
}

TEST_F(OhUp, OhDnStaysDarkUntilOhUpConnects) {
    register_all();
    host.set_cell("b037SwOhDnVar", 1);
    host.set_cell("iNightVar", 1);
    // Both cells already exist and hold 1 here, so the -1 results below come from the missing
    // connect and not from missing or zero values.
    dn.start();
    EXPECT_EQ(shown(dn, 1138, 107, 407), -1);
    EXPECT_EQ(shown(dn, 1161, 0, 0), -1);
    up.start();
    // dn received no further service after its own start; up's start alone brought its lamp and
    // its overlay to frame 0. The two gauges therefore share their connections.
    EXPECT_EQ(shown(dn, 1138, 107, 407), 0);
    EXPECT_EQ(shown(dn, 1161, 0, 0), 0);
}

TEST_F(OhUp, LampsShowTheirCellsAndCarryTheirTooltips) {
    start_both();
    const struct {
        const char* cell;
        uint32_t bitmap;
        int x, y;
        int tip_x, tip_y;
        const char* tooltip;
    } cases[] = {
        {"b096SwOhUpVar", 1130, 111, 965, 110, 964, "Isolated DC Bus On Battery Warning Light"},
        {"b105SwOhUpVar", 1150, 625, 893, 626, 892, "AC Instruments And Engine Fuel Control Bus Off Warning Light"},
        {"b149SwOhUpVar", 1164, 680, 630, 679, 627, "Generator 3 Failed Light"},
        {"b151SwOhUpVar", 1124, 828, 629, 827, 627, "Generator 4 Disconnected Light"},
        {"b200SwOhUpVar", 1121, 745, 157, 744, 156, "Air Turbine Motor Overheat Warning Light"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        kv::ElementHeader* e = element(up, c.bitmap, c.x, c.y);
        EXPECT_EQ(e->image_flags, 0x87u);
        // Lit means nonzero, not positive: -5 and both integer limits must show frame 0, and 0
        // alone gives -1, which leaves the lamp undrawn.
        for (int v : {1, 0, -5, INT_MIN, INT_MAX}) {
            host.set_cell(c.cell, v);
            EXPECT_EQ(shown(up, c.bitmap, c.x, c.y), v != 0 ? 0 : -1) << v;
        }
        EXPECT_EQ(up.tooltip(c.tip_x + 1, c.tip_y + 1), c.tooltip);
        // Together with the probe at 1, 1, this shows that the tooltip area reaches at least 34
        // pixels from its corner in both directions.
        EXPECT_EQ(up.tooltip(c.tip_x + 34, c.tip_y + 34), c.tooltip);
    }
    // A lamp whose cell is gone goes dark.
    host.set_cell("b096SwOhUpVar", 1);
    host.unregister_cell("b096SwOhUpVar");
    // Service 14 runs the connect routine again, which now fails to find the cell. The cell was
    // set to 1 beforehand, so a dark lamp cannot be explained by its value.
    up.service(14);
    EXPECT_EQ(shown(up, 1130, 111, 965), -1);
}

TEST_F(OhUp, LoadmeterFollowsItsDialBetweenAndBeyondThePoints) {
    start_both();
    auto* needle = reinterpret_cast<kv::NeedleElement*>(element(up, 1153, 388, 812));
    EXPECT_EQ(needle->turn_limit, 15);
    ASSERT_EQ(needle->table_entries, 4u);
    EXPECT_EQ(needle->table[3].value, 1.25);
    EXPECT_EQ(needle->header.image_flags & ~kv::kSelfLit, 0x83u);
    // Angles of the dial points for 1 and 1.25, the last two in the table, seen from the pivot at
    // 388, 812. The expected angles below are worked out from this segment.
    const double a1 = angle_to(388, 812, 403, 786), a125 = angle_to(388, 812, 408, 791);
    const struct {
        // Finite readings pass through unclamped, even the -1 below the scale, while NaN and both
        // infinities are replaced by 0.
        double cell, value;
    } cases[] = {{1.1, 1.1}, {1.3, 1.3}, {-1, -1}, {std::nan(""), 0}, {HUGE_VAL, 0}, {-HUGE_VAL, 0}};
    for (const auto& c : cases) {
        host.set_cell("f133SwOhUpVar", c.cell);
        for (int i = 0; i < 30; ++i) up.update();  // let the turn limit settle
        const kvhost::ElementState& st = up.state(&needle->header);
        EXPECT_DOUBLE_EQ(st.value[0], c.value) << c.cell;
        ASSERT_TRUE(st.angle.has_value());
        if (c.cell == 1.1) {
            // 1.1 lies (1.1 - 1) / (1.25 - 1) = 0.4 of the way along the last segment.
            EXPECT_NEAR(*st.angle, a1 + (a125 - a1) * 0.4, 1e-6);
        } else if (c.cell == 1.3) {
            // 1.3 is 0.05 past the last point, which is 0.2 of the segment's 0.25 span. The needle
            // goes on at the same slope instead of stopping at the end of the dial.
            EXPECT_NEAR(*st.angle, a125 + (a125 - a1) * 0.2, 1e-6);
        }
    }
}

TEST_F(OhUp, MetersAreSelfLitAtNightOnly) {
    start_both();
    kv::ElementHeader* volt = element(up, 1154, 1448, 1040);
    const struct {
        bool registered;
        // The lighting level counts as night above 0 only, so -1 stays unlit although it is
        // nonzero.
        int night;
        bool lit;
    } cases[] = {{true, 0, false}, {true, 1, true}, {true, 2, true}, {true, -1, false}, {false, 1, false}};
    for (const auto& c : cases) {
        host.set_cell("iNightVar", c.night);
        // The level is already 1 when the cell is removed, so the unlit result proves that a
        // missing cell counts as day.
        if (!c.registered) host.unregister_cell("iNightVar");
        up.service(14);
        up.update();
        EXPECT_EQ(self_lit(volt), c.lit) << c.night;
        host.register_cell("iNightVar");
    }
}

TEST_F(OhUp, FrequencyMeterTableRisesAndPlaces375BetweenItsNeighbours) {
    auto* n = reinterpret_cast<kv::NeedleElement*>(element(up, 1154, 1325, 700));
    ASSERT_EQ(n->table_entries, 6u);
    // Starts at 1 because each point is compared with the one before it. Values and angles must
    // both rise, or the needle would turn backwards somewhere on the scale.
    for (uint32_t i = 1; i < n->table_entries; ++i) {
        EXPECT_GT(n->table[i].value, n->table[i - 1].value);
        EXPECT_GT(angle_to(1325, 700, n->table[i].x, n->table[i].y),
                  angle_to(1325, 700, n->table[i - 1].x, n->table[i - 1].y));
    }
    EXPECT_EQ(n->table[2].value, 375);
    // Roughly the same radius as the 350 and 400 points.
    const double r = std::hypot(n->table[2].x - 1325, n->table[2].y - 700);
    // The reference point lies 1 left of and 49 above the pivot, a radius of about 49, so the 375
    // point must lie between roughly 46 and 52 pixels out.
    EXPECT_NEAR(r, std::hypot(1324 - 1325, 651 - 700), 3.0);
}

TEST_F(OhUp, SelectorsStepShowTheirAnglesAndPulseAtTheEndStops) {
    start_both();
    // i119: seven positions, -135 ... 135 degrees; areas 1411/1448, 821, 37 x 74.
    auto angle = [&] { return shown(up, 1090, 1449, 857); };
    host.set_cell("i119SwOhUpVar", 0);
    const double expected[] = {-135, -90, -45, 0, 45, 90, 135};
    for (int pos = 0; pos < 7; ++pos) {
        EXPECT_EQ(angle(), expected[pos]) << pos;
        // Cleared before each click so that the 1 read afterwards belongs to this click. The click
        // also steps the knob, which the next round sees as 45 degrees more; the seventh click
        // meets the stop.
        host.set_cell("b119Sw2OhUpVar", 0);
        click_box(up, 1448, 821, 37, 74);
        EXPECT_EQ(host.cell("b119Sw2OhUpVar"), 1);
    }
    // At the top stop the right half still pulses but the knob stays.
    EXPECT_EQ(host.cell("i119SwOhUpVar"), 6);
    EXPECT_EQ(angle(), 135);

    // Values the knob has no position for show -1 degrees; the left half steps
    // a value beyond the top back down.
    const struct {
        // The left half steps down only from values above 0. So 7 becomes 6 and INT_MAX loses one,
        // while -1 and INT_MIN stay put, which also keeps the step from overflowing.
        int written, after_left;
    } bad[] = {{7, 6}, {INT_MAX, INT_MAX - 1}, {-1, -1}, {INT_MIN, INT_MIN}};
    for (const auto& b : bad) {
        host.set_cell("i119SwOhUpVar", b.written);
        EXPECT_EQ(angle(), -1) << b.written;
        host.set_cell("b119Sw1OhUpVar", 0);
        click_box(up, 1411, 821, 37, 74);
        EXPECT_EQ(host.cell("i119SwOhUpVar"), b.after_left) << b.written;
        EXPECT_EQ(host.cell("b119Sw1OhUpVar"), 1);
    }
    // At 0 the left half pulses without stepping.
    host.set_cell("i108SwOhUpVar", 0);
    click_box(up, 313, 977, 37, 74);
    EXPECT_EQ(host.cell("i108SwOhUpVar"), 0);
    EXPECT_EQ(host.cell("b108Sw1OhUpVar"), 1);
    EXPECT_EQ(host.cell("b108Sw2OhUpVar"), 0);
}

TEST_F(OhUp, SelectorDayAndLitKnobsSwapWithTheLighting) {
    start_both();
    kv::ElementHeader* day = element(up, 1096, 385, 714);
    kv::ElementHeader* lit = element(up, 1097, 385, 714);
    // The lit knob hangs below the day knob, yet the two carry separate hidden flags: the parent
    // can be hidden while its child is drawn.
    ASSERT_EQ(day->children[0], lit);
    // The hidden bit changes with the lighting, so it is masked out before the fixed flags are
    // compared.
    EXPECT_EQ(day->image_flags & ~kv::kHidden, 0x83u);
    EXPECT_EQ(lit->image_flags & ~kv::kHidden, 0x87u);
    host.set_cell("i138SwOhUpVar", 3);
    const struct {
        bool registered;
        int night;
        bool day_hidden, lit_hidden;
    } cases[] = {{true, 1, true, false}, {true, 0, false, true}, {true, 2, true, false}, {false, 1, false, true}};
    for (const auto& c : cases) {
        host.set_cell("iNightVar", c.night);
        if (!c.registered) host.unregister_cell("iNightVar");
        up.service(14);
        up.update();
        EXPECT_EQ(hidden(day), c.day_hidden) << c.night;
        EXPECT_EQ(hidden(lit), c.lit_hidden) << c.night;
        // Position 3 means 45 degrees on this selector, where i119 shows 0 for the same number, so
        // the angles are particular to each knob. Both needles follow the cell even while one of
        // them is hidden.
        EXPECT_EQ(up.state(day).value[0], 45);
        EXPECT_EQ(up.state(lit).value[0], 45);
        host.register_cell("iNightVar");
    }
}

TEST_F(OhUp, ToggleSwitchFramesFollowCellAndNight) {
    start_both();
    const struct {
        bool night_registered;
        int night, cell;
        // The frame is 3 at night plus 1 for a nonzero cell: level 2 with cell 7 gives 3 + 1 = 4.
        // A level of -1 or a missing cell counts as day.
        double frame;
        bool lit;
    } cases[] = {
        {true, 0, 0, 0, false}, {true, 0, 1, 1, false}, {true, 1, 0, 3, true},   {true, 1, 1, 4, true},
        {true, 2, 7, 4, true},  {true, -1, 1, 1, false}, {false, 1, 1, 1, false},
    };
    kv::ElementHeader* icon = element(up, 1111, 625, 283);
    for (const auto& c : cases) {
        host.set_cell("iNightVar", c.night);
        if (!c.night_registered) host.unregister_cell("iNightVar");
        up.service(14);
        host.set_cell("b193SwOhUpVar", c.cell);
        EXPECT_EQ(shown(up, 1111, 625, 283), c.frame) << c.night << "/" << c.cell;
        EXPECT_EQ(self_lit(icon), c.lit);
        host.register_cell("iNightVar");
    }
    // A click toggles, and the next frame shows it.
    host.set_cell("iNightVar", 0);
    up.service(14);
    const struct {
        const char* cell;
        int x, y;
    } toggles[] = {{"b193SwOhUpVar", 625, 283}, {"b196SwOhUpVar", 757, 239}, {"b198SwOhUpVar", 542, 155},
                   {"b132SwOhUpVar", 1080, 698}};
    for (const auto& t : toggles) {
        // 5 counts as on, so the first click must write 0 and the second 1. A toggle that merely
        // subtracted from 1 would fail here.
        host.set_cell(t.cell, 5);
        up.click(t.x + 8, t.y + 20);
        EXPECT_EQ(host.cell(t.cell), 0) << t.cell;
        up.click(t.x + 8, t.y + 20);
        EXPECT_EQ(host.cell(t.cell), 1) << t.cell;
        EXPECT_EQ(shown(up, 1111, t.x, t.y), 1) << t.cell;
    }
}

TEST_F(OhUp, GeneratorDisconnectActsOnlyWithItsGuardOpen) {
    start_both();
    // Generator 1: guard 1074 at 271, 709; switch at 285, 744; area 271, 718, 44 x 95.
    const int ax = 271 + 22, ay = 718 + 47;
    EXPECT_EQ(shown(up, 1074, 271, 709), 0);  // closed, day
    up.click(ax, ay);                          // no move over the switch yet
    EXPECT_EQ(host.cell("b128SwOhUpVar"), 0);
    EXPECT_TRUE(host.named_writes.empty());

    // Each entry pairs the value written to a named variable with what the switch cell held at
    // that moment, which makes the order of the two writes visible.
    NamedWriteWatch watch(host, "b128SwOhUpVar");
    up.move(ax, ay);
    EXPECT_EQ(shown(up, 1074, 271, 709), 2);  // open
    up.click(ax, ay);
    EXPECT_EQ(host.cell("b128SwOhUpVar"), 1);
    EXPECT_EQ(host.named("b128OhUpVar_Cov;"), 1);
    ASSERT_EQ(watch.writes.size(), 1u);
    EXPECT_EQ(watch.writes[0], std::make_pair(1.0, 0.0));  // cover written while the cell still read 0
    EXPECT_EQ(shown(up, 1111, 285, 744), 1);

    // Moving elsewhere closes the guard; with the switch on it still shows open.
    up.move(100, 100);
    host.set_cell("iNightVar", 1);
    // 2 for open plus 1 for night. The guard's picture also follows the switch cell, so a drawn
    // open guard does not mean that the latch lets clicks through, as the next click shows.
    EXPECT_EQ(shown(up, 1074, 271, 709), 3);
    up.click(ax, ay);
    EXPECT_EQ(host.cell("b128SwOhUpVar"), 1);
    host.set_cell("b128SwOhUpVar", 0);
    EXPECT_EQ(shown(up, 1074, 271, 709), 1);  // closed, night

    // Another switch's move does not open this guard.
    up.move(457 + 22, 718 + 47);
    up.click(ax, ay);
    EXPECT_EQ(host.cell("b128SwOhUpVar"), 0);
}

TEST_F(OhUp, BusTieSwitchTurnsOnAndOffWithItsGuardOpen) {
    start_both();
    // Guard 1078 and area at 577, 1079 (107 x 47); switch 1117 at 599, 1095.
    const int ax = 577 + 53, ay = 1079 + 23;
    EXPECT_EQ(shown(up, 1078, 577, 1079), 0);  // latch starts clear: guard drawn
    up.click(ax, ay);
    EXPECT_EQ(host.cell("b107SwOhUpVar"), 0);
    EXPECT_FALSE(host.named("b107CovVar") != 0.0);
    EXPECT_TRUE(host.named_writes.empty());

    NamedWriteWatch watch(host, "b107SwOhUpVar");
    up.move(ax, ay);
    EXPECT_EQ(shown(up, 1078, 577, 1079), -1);  // open: not drawn
    up.click(ax, ay);
    EXPECT_EQ(host.cell("b107SwOhUpVar"), 1);
    EXPECT_EQ(host.named("b107CovVar"), 1);
    EXPECT_EQ(shown(up, 1117, 599, 1095), 1);
    host.set_cell("iNightVar", 1);
    EXPECT_EQ(shown(up, 1117, 599, 1095), 3);
    up.click(ax, ay);
    EXPECT_EQ(host.cell("b107SwOhUpVar"), 0);
    EXPECT_EQ(host.named("b107CovVar"), 0);
    EXPECT_EQ(shown(up, 1117, 599, 1095), 2);
    // Cover first in both directions: 1 is written while the cell still reads 0, then 0 while it
    // still reads 1. Unlike the generator disconnect, a second click here switches off again.
    const std::vector<std::pair<double, double>> order = {{1, 0}, {0, 1}};
    EXPECT_EQ(watch.writes, order);

    // The pointer leaves the switch: the guard closes, clicks do nothing.
    up.move(10, 10);
    EXPECT_EQ(shown(up, 1078, 577, 1079), 1);  // closed, night
    host.set_cell("iNightVar", 0);
    EXPECT_EQ(shown(up, 1078, 577, 1079), 0);
    up.click(ax, ay);
    EXPECT_EQ(host.cell("b107SwOhUpVar"), 0);
    // Switched on by the systems model: guard not drawn.
    host.set_cell("b107SwOhUpVar", 1);
    // The pointer is still away and the latch closed, so the cell alone removes the guard from
    // view.
    EXPECT_EQ(shown(up, 1078, 577, 1079), -1);
}

TEST_F(OhUp, PushAreasRequestAndNeverClear) {
    start_both();
    const struct {
        const char* cell;
        int x, y;
    } cases[] = {{"b201SwOhUpVar", 844, 160}, {"b203SwOhUpVar", 987, 160}};
    for (const auto& c : cases) {
        up.press(c.x + 23, c.y + 23);
        EXPECT_EQ(host.cell(c.cell), 1);
        up.release();
        // Neither the release nor the move away may take the request back; the gauge leaves the
        // cell at 1.
        up.move(c.x + 100, c.y + 100);
        EXPECT_EQ(host.cell(c.cell), 1);
        EXPECT_FALSE(up.tooltip(c.x + 23, c.y + 23).has_value());
    }
}

TEST_F(OhUp, ActionAreasComeInTheirOrderAfterTheTooltips) {
    const auto& areas = up.areas();
    // Anchor of each area: top-left corner, events and cursor.
    const struct {
        int x, y;
        // The guarded switches and the whole-gauge area take 0x20400000, which delivers moves as
        // well as clicks where guards depend on them; the other areas take clicks only. In the
        // selector pairs cursor 2 marks the left half and cursor 1 the right.
        uint32_t events;
        int cursor;
    } expected[] = {
        {0, 0, 0x20400000, 0},
        {313, 977, kv::kClickOnly, 2}, {350, 977, kv::kClickOnly, 1}, {466, 977, kv::kClickOnly, 2},
        {503, 977, kv::kClickOnly, 1}, {620, 977, kv::kClickOnly, 2}, {657, 977, kv::kClickOnly, 1},
        {1156, 970, kv::kClickOnly, 2}, {1193, 970, kv::kClickOnly, 1}, {1289, 987, kv::kClickOnly, 2},
        {1326, 987, kv::kClickOnly, 1}, {1292, 820, kv::kClickOnly, 2}, {1329, 820, kv::kClickOnly, 1},
        {1411, 821, kv::kClickOnly, 2}, {1448, 821, kv::kClickOnly, 1},
        {271, 718, 0x20400000, 5}, {457, 718, 0x20400000, 5}, {653, 718, 0x20400000, 5}, {844, 718, 0x20400000, 5},
        {1080, 698, kv::kClickOnly, 5},
        {349, 677, kv::kClickOnly, 2}, {386, 677, kv::kClickOnly, 1}, {541, 677, kv::kClickOnly, 2},
        {578, 677, kv::kClickOnly, 1}, {734, 677, kv::kClickOnly, 2}, {771, 677, kv::kClickOnly, 1},
        {924, 677, kv::kClickOnly, 2}, {961, 677, kv::kClickOnly, 1}, {1147, 677, kv::kClickOnly, 2},
        {1184, 677, kv::kClickOnly, 1},
        {577, 1079, 0x20400000, 5},
        {625, 282, kv::kClickOnly, 5}, {757, 239, kv::kClickOnly, 5},
        {592, 185, kv::kClickOnly, 2}, {629, 185, kv::kClickOnly, 1},
        {542, 155, kv::kClickOnly, 5},
        {844, 160, kv::kClickOnly, 5}, {987, 160, kv::kClickOnly, 5},
    };
    // Fatal, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(areas.size(), std::size(expected));
    for (size_t i = 0; i < areas.size(); ++i) {
        EXPECT_EQ(areas[i].x, expected[i].x) << i;
        EXPECT_EQ(areas[i].y, expected[i].y) << i;
        EXPECT_EQ(areas[i].rect->events, expected[i].events) << i;
        EXPECT_EQ(areas[i].rect->cursor, expected[i].cursor) << i;
    }
    EXPECT_EQ(areas[0].width, 1600);
    EXPECT_EQ(areas[0].height, 1200);
    // The list opens with the whole-gauge parent, then every tooltip parent.
    const kv::MouseRect* m = up.header()->mouse;
    EXPECT_EQ(m[0].kind, kv::kMouseParent);
    EXPECT_EQ(m[0].width, 0);
    // Each tooltip takes three entries: parent, tooltip, end of parent. The walk stops at the
    // first entry that is not a parent, so 62 tooltips must leave i at 1 + 3 * 62 = 187.
    size_t i = 1;
    while (m[i].kind == kv::kMouseParent) {
        EXPECT_EQ(m[i + 1].kind, kv::kMouseTooltip);
        EXPECT_EQ(m[i + 2].kind, kv::kMouseEndParent);
        i += 3;
    }
    EXPECT_EQ(i, 1 + 3 * up.tooltip_areas().size());
    EXPECT_EQ(up.tooltip_areas().size(), 28u + 12 + 13 + 4 + 4 + 1);
}

}  // namespace
