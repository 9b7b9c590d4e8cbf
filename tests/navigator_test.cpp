// korvan_navigator through the stand-in host: the gauge and its element
// chains, the connect routine, altimeter and pressure drums, radar altimeter,
// knobs and buttons, tooltips, lighting and hostile cell values.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/host.h"
#include "tests/connect_log.h"

namespace {

// The exact order the connect log is compared with, so a cell added to the module has to be added
// here at the same place. Names starting with `f` are the ones the last test fills with extreme
// doubles.
const std::vector<std::string> kConnectOrder = {
    "bNightSwRadioVar", "fSpdKnotVar",     "fSpdKnot10Var",   "fSpdTrueVar",     "fNavAltVar",
    "fNavAltPressVar",  "fRadioAltVar",    "fRadioAltSetVar", "bRadioAltLightVar", "fArk2HdgVar",
    "fArk2HdgSmVar",    "fArk2Needle1Var", "fArk2Needle2Var", "bArk2OffVar",     "fArk1HdgVar",
    "fArk1Needle1Var",  "fArk1Needle2Var", "fClockHourVar",   "fClockMinuteVar", "fClockSecondVar",
    "fClockArrowVar",   "b020Sw1MainVar",  "b020Sw2MainVar",  "b014Sw1MainVar",  "b014Sw2MainVar",
    "b014SwMainVar",    "b016Sw2MainVar",  "b016Sw1MainVar",  "b017SwMainVar",
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A fresh host and module for every test. The order of the members matters: `module` is loaded
// from `host` and `g` is taken from `module`, so each must be declared after the one it uses.
class Navigator : public ::testing::Test {
protected:
    kvhost::Host host;
    kvhost::Module& module = host.load_module("navigator");
    kvhost::Gauge& g = module.gauge("Main");

    // Registers every cell before the gauge starts, so that its connects find them. Tests about
    // missing cells call g.start() themselves instead.
    void start() {
        for (const std::string& n : kConnectOrder) host.register_cell(n);
        g.start();
    }
    // Looks up by bitmap and position together, because bitmaps repeat: 1002 is a needle on two
    // instruments and 1011 serves four pressure drums. A miss records a failure and returns a
    // blank element, not null.
    kv::ElementHeader* element(uint32_t bitmap, int x, int y) {
        for (auto [e, depth] : g.elements())
            if (e->bitmap == bitmap && e->x == x && e->y == y) return e;
        ADD_FAILURE() << "no element of bitmap " << bitmap << " at " << x << ", " << y;
        static kv::ElementHeader none{};
        return &none;
    }
    // What the element's callback returned on a fresh update (y for a drum).
    double shown(uint32_t bitmap, int x, int y) {
        g.update();
        kv::ElementHeader* e = element(bitmap, x, y);
        // Drums have no x callback; their reading is the second value. Every other kind is read
        // from the first.
        return g.state(e).value[e->kind == kv::kMovingImage ? 1 : 0];
    }
    // Altimeter: pointer angle, hundreds, thousands, ten-thousands drum.
    std::vector<double> altimeter() {
        // A single update feeds all four readings, so they belong to the same altitude.
        g.update();
        return {g.state(element(1010, 678, 186)).value[0], g.state(element(1004, 662, 174)).value[1],
                g.state(element(1006, 651, 180)).value[1], g.state(element(1008, 639, 180)).value[1]};
    }
    // Pressure drums from left to right: thousands, hundreds, tens, units.
    std::vector<double> pressure() {
        g.update();
        std::vector<double> out;
        // The x positions run from left to right, the reverse of the chain, which draws the units
        // drum at 706 first.
        for (int x : {688, 694, 700, 706}) out.push_back(g.state(element(1011, x, 200)).value[1]);
        return out;
    }
    // Read from the day picture. The angle is the module's own and comes from no cell, so it keeps
    // its value between calls and between clicks.
    double knob() { return shown(1033, 624, 245); }
    static bool hidden(const kv::ElementHeader* e) { return e->image_flags & kv::kHidden; }
    static bool self_lit(const kv::ElementHeader* e) { return e->image_flags & kv::kSelfLit; }
};

TEST_F(Navigator, OneGaugeMainOverTheDayPanelAndItsLitOverlay) {
    auto gauges = module.gauges();
    ASSERT_EQ(gauges.size(), 1u);
    EXPECT_STREQ(gauges[0]->name(), "Main");
    kv::GaugeHeader* h = g.header();
    EXPECT_EQ(h->default_size, 1600u);
    EXPECT_NE(h->mouse, nullptr);
    // A null second entry ends the list: the gauge has a single root.
    EXPECT_EQ(h->elements[1], nullptr);
    kv::ElementHeader* root = g.root();
    EXPECT_EQ(root->kind, kv::kStaticImage);
    EXPECT_EQ(root->bitmap, 1000u);
    EXPECT_EQ(root->image_flags, 0x3u);
    ASSERT_NE(root->children, nullptr);
    kv::ElementHeader* overlay = root->children[0];
    EXPECT_EQ(root->children[1], nullptr);
    EXPECT_EQ(overlay->kind, kv::kIcon);
    EXPECT_EQ(overlay->bitmap, 1001u);
    EXPECT_EQ(overlay->image_flags, 0x7u);
    EXPECT_EQ(reinterpret_cast<kv::IconElement*>(overlay)->frames, 1u);
    // Each element, however deep in a chain, must point back to this gauge's header.
    for (auto [e, depth] : g.elements()) EXPECT_EQ(e->gauge, h) << e->bitmap;
}

// The eight instruments under the overlay, each a chain whose every element
// is the only child of the one before.
TEST_F(Navigator, EachInstrumentIsAChainInDrawingOrder) {
    // One expected element. What `a` and `b` mean depends on the kind: kind 5 rows are drums with
    // a y range, kind 4 rows icons with a frame count in `a`, and kind 1 rows needles that leave
    // both at 0.
    struct Row {
        uint32_t kind, bitmap;
        int x, y, ox, oy;
        uint32_t flags;
        int turn;       // needles
        double a, b;    // drums: y range; icons: frames in a
    };
    // The order of chains and of rows is the drawing order, so it is part of what is tested. The
    // ten-thousands drum 1008 runs to 11 where the other digit drums stop at 10, since its
    // positions are shifted up by one.
    const std::vector<std::vector<Row>> chains = {
        {{1, 1003, 837, 192, 17, 10, 0x83, 0, 0, 0}, {1, 1002, 837, 192, 22, 3, 0x83, 0, 0, 0}},
        {{1, 1002, 990, 192, 22, 3, 0x83, 0, 0, 0}},
        {{1, 1033, 624, 245, 10, 11, 0x83, 0, 0, 0}, {1, 1034, 624, 245, 10, 11, 0x87, 0, 0, 0}},
        {{5, 1004, 662, 174, 0, 0, 0x83, 0, 0, 1000},
         {5, 1006, 651, 180, 0, 0, 0x83, 0, 0, 10},
         {5, 1008, 639, 180, 0, 0, 0x83, 0, 0, 11},
         {5, 1011, 706, 200, 0, 0, 0x83, 0, 0, 10},
         {5, 1011, 700, 200, 0, 0, 0x83, 0, 0, 10},
         {5, 1011, 694, 200, 0, 0, 0x83, 0, 0, 10},
         {5, 1011, 688, 200, 0, 0, 0x83, 0, 0, 10},
         {1, 1010, 678, 186, 2, 45, 0x83, 0, 0, 0}},
        {{4, 1014, 669, 364, 0, 0, 0x83, 0, 1, 0},
         {1, 1035, 680, 341, 0, 4, 0x83, 0, 0, 0},
         {1, 1013, 680, 341, 11, 12, 0x83, 6, 0, 0}},
        {{1, 1019, 871, 322, 21, 21, 0x83, 0, 0, 0},
         {1, 1020, 871, 322, 21, 21, 0x87, 0, 0, 0},
         {1, 1017, 842, 345, 63, 63, 0x83, 0, 0, 0},
         {1, 1018, 842, 345, 63, 63, 0x87, 0, 0, 0},
         {4, 1015, 770, 269, 0, 0, 0x3, 0, 2, 0},
         {4, 1023, 829, 317, 0, 0, 0x3, 0, 1, 0},
         {1, 1022, 842, 345, 9, 55, 0x83, 0, 0, 0},
         {1, 1021, 842, 345, 4, 53, 0x83, 0, 0, 0}},
        {{1, 1026, 992, 347, 52, 53, 0x83, 0, 0, 0},
         {4, 1024, 929, 286, 0, 0, 0x3, 0, 2, 0},
         {1, 1028, 992, 347, 9, 46, 0x83, 0, 0, 0},
         {1, 1027, 992, 347, 4, 44, 0x83, 0, 0, 0}},
        {{1, 1029, 1104, 199, 3, 14, 0x83, 0, 0, 0},
         {1, 1032, 1120, 200, 7, 25, 0x83, 0, 0, 0},
         {1, 1031, 1120, 200, 3, 33, 0x83, 0, 0, 0},
         {1, 1030, 1120, 200, 2, 33, 0x83, 0, 0, 0}},
    };
    // The instruments hang under the night overlay, not directly under the root.
    kv::ElementHeader** heads = g.root()->children[0]->children;
    ASSERT_NE(heads, nullptr);
    for (size_t c = 0; c < chains.size(); ++c) {
        kv::ElementHeader* e = heads[c];
        for (size_t k = 0; k < chains[c].size(); ++k) {
            const Row& r = chains[c][k];
            SCOPED_TRACE("chain " + std::to_string(c + 1) + " element " + std::to_string(r.bitmap));
            // Also guards the list of heads: if an instrument is missing, its null entry stops the
            // test here before anything past the end is read.
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->kind, r.kind);
            EXPECT_EQ(e->bitmap, r.bitmap);
            EXPECT_EQ(e->x, r.x);
            EXPECT_EQ(e->y, r.y);
            EXPECT_EQ(e->offset_x, r.ox);
            EXPECT_EQ(e->offset_y, r.oy);
            EXPECT_EQ(e->image_flags, r.flags);
            if (r.kind == kv::kNeedle) {
                auto* n = reinterpret_cast<kv::NeedleElement*>(e);
                EXPECT_EQ(n->turn_limit, r.turn);
                EXPECT_NE(n->callback, nullptr);
            } else if (r.kind == kv::kMovingImage) {
                // Drums move only vertically, so the x range must be empty and the x callback
                // null.
                auto* m = reinterpret_cast<kv::MovingImageElement*>(e);
                EXPECT_EQ(m->y_start, r.a);
                EXPECT_EQ(m->y_end, r.b);
                EXPECT_EQ(m->x_start, 0.0);
                EXPECT_EQ(m->x_end, 0.0);
                EXPECT_EQ(m->x_callback, nullptr);
                EXPECT_NE(m->y_callback, nullptr);
            } else {
                auto* i = reinterpret_cast<kv::IconElement*>(e);
                EXPECT_EQ(i->frames, uint32_t(r.a));
                EXPECT_EQ(i->switch_mode, 3u);
            }
            const bool last = k + 1 == chains[c].size();
            // The last element has no child. The break keeps the step below from following its
            // null list.
            if (last) {
                EXPECT_EQ(e->children, nullptr);
                break;
            }
            ASSERT_NE(e->children, nullptr);
            EXPECT_EQ(e->children[1], nullptr);
            e = e->children[0];
        }
    }
    // The list must end right after the eighth chain, so an extra instrument fails here.
    EXPECT_EQ(heads[chains.size()], nullptr);
}

// Tables: the three dials as stored (pivot plus offset), and the needles
// without a table.
TEST_F(Navigator, DialTablesAndUntabledNeedles) {
    // One needle's table: its values, whose number is also the expected entry count, and the
    // screen positions of the first and last points. The airspeed needle, with its pivot at (837,
    // 192), starts at (836, 141), almost straight above.
    struct Dial {
        uint32_t bitmap;
        int x, y;
        std::vector<double> values;
        int first_x, first_y, last_x, last_y;
    };
    // Needles that share an instrument have the same table, such as 1035 and 1013 on the radar
    // altimeter. The two 1002 needles share a bitmap but not a scale, so position has to tell them
    // apart.
    const Dial dials[] = {
        {1003, 837, 192, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, 836, 141, 836, 141},
        {1002, 837, 192, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, 836, 141, 836, 141},
        {1002, 990, 192, {0, 100, 150, 200, 250, 300, 350, 400, 450}, 990, 141, 974, 143},
        {1035, 680, 341, {0, 25, 50, 75, 100, 125, 150, 175, 200, 500, 1000, 2000, 3000, 4000, 5000}, 683, 398, 718, 385},
        {1013, 680, 341, {0, 25, 50, 75, 100, 125, 150, 175, 200, 500, 1000, 2000, 3000, 4000, 5000}, 683, 398, 718, 385},
    };
    start();
    g.update();
    for (const Dial& d : dials) {
        SCOPED_TRACE(d.bitmap);
        auto* n = reinterpret_cast<kv::NeedleElement*>(element(d.bitmap, d.x, d.y));
        // Stops on a wrong count, because the lines below index the table by the expected size.
        ASSERT_EQ(n->table_entries, d.values.size());
        for (size_t k = 0; k < d.values.size(); ++k) EXPECT_EQ(n->table[k].value, d.values[k]);
        EXPECT_EQ(n->table[0].x, d.first_x);
        EXPECT_EQ(n->table[0].y, d.first_y);
        EXPECT_EQ(n->table[d.values.size() - 1].x, d.last_x);
        EXPECT_EQ(n->table[d.values.size() - 1].y, d.last_y);
        // One clockwise sweep: the host's unwrapped angles never fall.
        const std::vector<double>& a = g.state(&n->header).dial;
        ASSERT_EQ(a.size(), d.values.size());
        // Strictly greater, so two neighbouring points can't share an angle and no stretch runs
        // backwards.
        for (size_t k = 1; k < a.size(); ++k) EXPECT_GT(a[k], a[k - 1]) << "point " << k;
    }
    // The airspeed dial closes its circle: 1000 lies one turn past 0.
    auto& speed = g.state(element(1003, 837, 192)).dial;
    // The first and last points lie on the same spot. Only the unwrapped angles tell 0 from 1000,
    // and they must differ by one whole turn.
    EXPECT_NEAR(speed.back() - speed.front(), 360.0, 1e-9);
    for (auto [e, depth] : g.elements()) {
        if (e->kind != kv::kNeedle) continue;
        auto* n = reinterpret_cast<kv::NeedleElement*>(e);
        // The needles with a dial table; any other needle must have neither a table nor an entry
        // count.
        const bool tabled = e->bitmap == 1002 || e->bitmap == 1003 || e->bitmap == 1013 || e->bitmap == 1035;
        EXPECT_EQ(n->table != nullptr, tabled) << e->bitmap;
        if (!tabled) { EXPECT_EQ(n->table_entries, 0u) << e->bitmap; }
    }
}

TEST_F(Navigator, EveryWindowConnectNamesThe29CellsInOrderAndNothingElseConnects) {
    test_logs::ConnectLog connects(host);
    // A reference to the log's own list, so clear() below empties what the next service call is
    // recorded in.
    std::vector<std::string>& log = connects.names;
    // None of these service calls may connect anything, 0 included.
    for (int s : {0, 1, 2, 3, 6, 10, 16, 17, 18}) g.service(s);
    EXPECT_TRUE(log.empty()) << "first stray connect: " << (log.empty() ? "" : log[0]);
    // The second round shows that the connect happens on every 14 and not just the first. The log
    // is cleared before each, so both must give the complete list.
    for (int round = 0; round < 2; ++round) {
        log.clear();
        g.service(14);
        EXPECT_EQ(log, kConnectOrder) << "round " << round;
    }
}

// Altitude: pointer angle, hundreds (continuous), thousands digit and the
// ten-thousands drum position (digit + 1), by the floor rule.
TEST_F(Navigator, AltimeterPointerAndDrumsByTheFloorRule) {
    start();
    struct Case {
        double a, pointer, hundreds, thousands, ten_thousands;
    };
    // The pointer is the remainder by 1000 times 0.36: 12345 leaves 345 and gives 124.2 degrees.
    // Flooring makes negatives count down from the top: -250 leaves 750, its thousands digit is 9,
    // and the ten-thousands drum stands at 9 + 1 = 10.
    const Case cases[] = {
        {-250, 270, 750, 9, 10},    // reads ...9750
        {0, 0, 0, 0, 1},            // position 1 is digit 0
        {12345, 124.2, 345, 2, 2},  // ten-thousands digit 1
        {999.5, 359.82, 999.5, 0, 1},
        {99999, 359.64, 999, 9, 10},
        {100000, 0, 0, 0, 1},
        {-1, 359.64, 999, 9, 10},
        {45678.25, 244.17, 678.25, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        host.set_cell("fNavAltVar", c.a);
        const std::vector<double> v = altimeter();
        // The pointer and hundreds drum move continuously and get a tolerance; the other two must
        // be exact whole positions.
        EXPECT_NEAR(v[0], c.pointer, 1e-6);
        EXPECT_NEAR(v[1], c.hundreds, 1e-6);
        EXPECT_EQ(v[2], c.thousands);
        EXPECT_EQ(v[3], c.ten_thousands);
    }
}

// Values that are not numbers, infinite or far beyond any altitude read as an
// altitude of 0 or stand at an end of the drums' ranges: always inside them.
TEST_F(Navigator, HostileAltitudesGiveDrumPositionsInsideTheirRanges) {
    start();
    // Includes values past the 32-bit range, the largest doubles and tiny ones next to 0. A
    // floored remainder of -1e-17 can round up to exactly 1000, which is why the upper limits
    // below are inclusive.
    const double hostile[] = {kNaN, kInf, -kInf, 1e300, -1e300, 1e17, -1e17, DBL_MAX, -DBL_MAX, 4e9, -4e9, -1e-17, 5e-324};
    for (double a : hostile) {
        SCOPED_TRACE(a);
        host.set_cell("fNavAltVar", a);
        const std::vector<double> v = altimeter();
        EXPECT_TRUE(v[0] >= 0 && v[0] <= 360) << v[0];
        EXPECT_TRUE(v[1] >= 0 && v[1] <= 1000) << v[1];
        // The digit drums must also stand on a whole position, never between two digits.
        EXPECT_TRUE(v[2] >= 0 && v[2] <= 10 && v[2] == std::floor(v[2])) << v[2];
        EXPECT_TRUE(v[3] >= 1 && v[3] <= 11 && v[3] == std::floor(v[3])) << v[3];
    }
    // Anything not finite reads as altitude 0, and position 1 of the last drum is its digit 0.
    for (double a : {kNaN, kInf, -kInf}) {
        host.set_cell("fNavAltVar", a);
        EXPECT_EQ(altimeter(), (std::vector<double>{0, 0, 0, 1})) << a;
    }
    // Far out, yet still a number: the drums read its remainder.
    host.set_cell("fNavAltVar", 4e9 + 12345);
    // An exact comparison, so the pointer is written as the product 345 * 0.36 and not as a
    // rounded 124.2. The altitude lies beyond a 32-bit integer, yet its last five digits must
    // survive.
    EXPECT_EQ(altimeter(), (std::vector<double>{345 * 0.36, 345, 2, 2}));
}

TEST_F(Navigator, PressureDrumsAndTheirTooltips) {
    start();
    struct Case {
        double p;
        std::vector<double> drums;  // thousands, hundreds, tens, units
        const char* handle_tip;
    };
    // Only the units drum keeps the fraction: 2992.7 gives 2, 9, 9 and 2.7, while the tooltip cuts
    // it to 29.92. For -5 the drums wrap as 9995, but the tooltip keeps the sign and prints -0.05.
    const Case cases[] = {
        {2992, {2, 9, 9, 2}, "Altimeter Pressure Handle: Pressure: 29.92 InHg"},
        {2992.7, {2, 9, 9, 2.7}, "Altimeter Pressure Handle: Pressure: 29.92 InHg"},
        {3100, {3, 1, 0, 0}, "Altimeter Pressure Handle: Pressure: 31.00 InHg"},
        {2799.99, {2, 7, 9, 9.99}, "Altimeter Pressure Handle: Pressure: 27.99 InHg"},
        {-5, {9, 9, 9, 5}, "Altimeter Pressure Handle: Pressure: -0.05 InHg"},
        {kNaN, {0, 0, 0, 0}, "Altimeter Pressure Handle: Pressure: 0.00 InHg"},
        {-kInf, {0, 0, 0, 0}, "Altimeter Pressure Handle: Pressure: 0.00 InHg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        host.set_cell("fNavAltPressVar", c.p);
        const std::vector<double> v = pressure();
        for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(v[k], c.drums[k], 1e-9) << "drum " << k;
        EXPECT_EQ(g.tooltip(625, 247), c.handle_tip);
    }
    // Both numbers of the altitude tooltip, each by its own conversion.
    host.set_cell("fNavAltVar", 950.4);
    host.set_cell("fNavAltPressVar", 2992.7);
    EXPECT_EQ(g.tooltip(620, 128), "Altitude Indicator: Alt: 950 Feet, Pressure: 29.92 InHg");
    // A bad altitude turns only its own number to 0; the pressure beside it still reads 29.92.
    host.set_cell("fNavAltVar", kNaN);
    EXPECT_EQ(g.tooltip(740, 250), "Altitude Indicator: Alt: 0 Feet, Pressure: 29.92 InHg");
}

TEST_F(Navigator, RadarAltitudeTruncatedAndHeldAt5000) {
    start();
    struct Case {
        double v, shown;
        const char* tip;
    };
    // The fraction is cut toward zero, so -3.5 gives -3 where flooring would give -4. Large values
    // stop at 5000, but infinity counts as no number and reads 0. Below zero nothing is held until
    // the integer's own minimum, as -1e300 shows.
    const Case cases[] = {
        {4999.9, 4999, "Radar Altimeter: 4999 Feet"},
        {6000, 5000, "Radar Altimeter: 5000 Feet"},
        {5000, 5000, "Radar Altimeter: 5000 Feet"},
        {-3.5, -3, "Radar Altimeter: -3 Feet"},
        {150.99, 150, "Radar Altimeter: 150 Feet"},
        {kNaN, 0, "Radar Altimeter: 0 Feet"},
        {kInf, 0, "Radar Altimeter: 0 Feet"},
        {1e300, 5000, "Radar Altimeter: 5000 Feet"},
        {-1e300, INT_MIN, "Radar Altimeter: -2147483648 Feet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        host.set_cell("fRadioAltVar", c.v);
        // shown() updates the gauge first; the tooltip must then agree with the needle.
        EXPECT_EQ(shown(1013, 680, 341), c.shown);
        EXPECT_EQ(g.tooltip(700, 300), c.tip);
    }
}

TEST_F(Navigator, RadarPointerTurnsAtMostSixDegreesWhileTheIndexJumps) {
    start();
    host.set_cell("fRadioAltVar", 0);
    host.set_cell("fRadioAltSetVar", 0);
    // Brings both needles to 0, so the starting angles read below are known.
    g.update();
    kv::ElementHeader* pointer = element(1013, 680, 341);
    kv::ElementHeader* index = element(1035, 680, 341);
    const double from = *g.state(pointer).angle;
    const double index_from = *g.state(index).angle;
    host.set_cell("fRadioAltVar", 200);
    host.set_cell("fRadioAltSetVar", 200);
    g.update();
    // One update moves the pointer by its limit of 6 degrees only, however far the target is.
    EXPECT_NEAR(*g.state(pointer).angle - from, 6.0, 1e-9);
    // The index has no turn limit, so it is already at 200. Both needles share one table, which
    // makes its angle the pointer's target too.
    const double target = *g.state(index).angle;
    // Makes sure the distance is far more than one step, or the 6 degree check would prove little.
    EXPECT_GT(target - index_from, 150.0);
    // With the first step that makes 41 updates, enough for 246 degrees of travel.
    for (int k = 0; k < 40; ++k) g.update();
    EXPECT_NEAR(*g.state(pointer).angle, target, 1e-9);
    EXPECT_EQ(g.state(index).value[0], 200.0);
}

TEST_F(Navigator, AirspeedTrueAirspeedRmisAndChronometerShowTheirCells) {
    start();
    struct Case {
        const char* cell;
        double value;
        uint32_t bitmap;
        int x, y;
        double shown;
    };
    // Most needles pass the cell through unchanged, even 400 or -45, with no wrapping. The clock
    // hands scale theirs: 3.5 hours times 30 is 105, and 45 minutes times 6 is 270. Values that
    // are not finite give 0.
    const Case cases[] = {
        {"fSpdKnotVar", 250, 1003, 837, 192, 250},       {"fSpdKnot10Var", 1000, 1002, 837, 192, 1000},
        {"fSpdTrueVar", 300, 1002, 990, 192, 300},       {"fArk2HdgVar", 270, 1017, 842, 345, 270},
        {"fArk2HdgVar", 270, 1018, 842, 345, 270},       {"fArk2HdgSmVar", -45, 1019, 871, 322, -45},
        {"fArk2HdgSmVar", -45, 1020, 871, 322, -45},     {"fArk2Needle1Var", 30, 1021, 842, 345, 30},
        {"fArk2Needle2Var", 400, 1022, 842, 345, 400},   {"fArk1HdgVar", 90, 1026, 992, 347, 90},
        {"fArk1Needle1Var", 12.5, 1027, 992, 347, 12.5}, {"fArk1Needle2Var", 359, 1028, 992, 347, 359},
        {"fClockHourVar", 3.5, 1032, 1120, 200, 105},    {"fClockMinuteVar", 45, 1031, 1120, 200, 270},
        {"fClockSecondVar", 59, 1030, 1120, 200, 354},   {"fClockArrowVar", 123, 1029, 1104, 199, 123},
        {"fClockHourVar", kNaN, 1032, 1120, 200, 0},     {"fArk1HdgVar", -kInf, 1026, 992, 347, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + std::to_string(c.value));
        host.set_cell(c.cell, c.value);
        EXPECT_EQ(shown(c.bitmap, c.x, c.y), c.shown);
    }
    // Full circle: 1000 knots is one clockwise turn past 0.
    host.set_cell("fSpdKnot10Var", 0);
    g.update();
    const double zero = *g.state(element(1002, 837, 192)).angle;
    host.set_cell("fSpdKnot10Var", 1000);
    g.update();
    EXPECT_NEAR(*g.state(element(1002, 837, 192)).angle - zero, 360.0, 1e-9);

    // These tooltips round to the nearest knot, 187.6 to 188 and 201.4 to 201, unlike the radar
    // altimeter's, which cuts the fraction.
    host.set_cell("fSpdKnotVar", 187.6);
    host.set_cell("fSpdTrueVar", 201.4);
    EXPECT_EQ(g.tooltip(780, 135), "Airspeed Indicator: 188 Kt");
    EXPECT_EQ(g.tooltip(1000, 200), "True Airspeed Indicator: 201 Kt");
    EXPECT_EQ(g.tooltip(800, 300), "Radio Magnetic Indicator");
    EXPECT_EQ(g.tooltip(950, 300), "Dual Radio Magnetic Indicator");
    EXPECT_EQ(g.tooltip(1100, 190), "Chronometer");
}

TEST_F(Navigator, LampAndOffFlagShowWhileTheirCellsAreSet) {
    start();
    const struct {
        const char* cell;
        uint32_t bitmap;
        int x, y;
    } icons[] = {{"bRadioAltLightVar", 1014, 669, 364}, {"bArk2OffVar", 1023, 829, 317}};
    for (const auto& i : icons) {
        // Frame -1 draws nothing and frame 0 is the picture. -7 shows it too, so the rule is "not
        // zero" rather than "above zero"; the closing 0 proves it goes away again.
        for (auto [value, frame] : {std::pair{0, -1.0}, {1, 0.0}, {-7, 0.0}, {0, -1.0}}) {
            host.set_cell(i.cell, value);
            EXPECT_EQ(shown(i.bitmap, i.x, i.y), frame) << i.cell << " " << value;
        }
    }
}

// 2a and 2b: each delivery pulses the request and turns the knob 15 degrees,
// kept in 0 <= angle < 360.
TEST_F(Navigator, PressureKnobTurnsOnEveryDeliveryAndWrapsItsAngle) {
    start();
    EXPECT_EQ(knob(), 0.0);
    // The press itself is the first delivery; the 24 repeats bring the count to 25.
    g.press(632, 247);  // right half
    for (int k = 0; k < 24; ++k) g.repeat();
    g.release();
    EXPECT_EQ(knob(), 15.0);  // 25 deliveries: 375 degrees
    EXPECT_EQ(host.cell("b020Sw2MainVar"), 1.0);
    // Turning right must leave the left half's request alone.
    EXPECT_EQ(host.cell("b020Sw1MainVar"), 0.0);
    // The lit picture has to follow the same angle, or the knob would jump when night falls.
    EXPECT_EQ(shown(1034, 624, 245), 15.0);

    g.click(615, 240);  // left half: 0
    EXPECT_EQ(knob(), 0.0);
    g.click(615, 240);  // below 0: 345
    EXPECT_EQ(knob(), 345.0);
    EXPECT_EQ(host.cell("b020Sw1MainVar"), 1.0);
    // 345 + 15 is 360, which must be stored as 0 to stay below a full turn.
    g.click(635, 240);  // reaches 360: 0
    EXPECT_EQ(knob(), 0.0);

    // The module never writes a request back to 0.
    host.set_cell("b020Sw2MainVar", 0);
    g.update();
    EXPECT_EQ(host.cell("b020Sw2MainVar"), 0.0);
    // Only clicks and repeats act: a release or a move does nothing.
    g.move(632, 247);
    g.release();
    EXPECT_EQ(knob(), 0.0);
    EXPECT_EQ(host.cell("b020Sw2MainVar"), 0.0);
}

TEST_F(Navigator, KnobTurnsEvenWhenItsRequestCellIsMissing) {
    // Registers just the lighting cell, so the requests of both knob halves have nowhere to go.
    host.register_cell("bNightSwRadioVar");
    g.start();
    g.click(632, 247);
    g.click(632, 247);
    EXPECT_EQ(knob(), 30.0);
    // The click must not create the cell: it still has no value at all, which is different from 0.
    EXPECT_FALSE(host.cell("b020Sw2MainVar").has_value());
}

TEST_F(Navigator, RadarAltimeterPushHoldsTheClickBitWhilePressed) {
    start();
    g.press(611, 390);
    // The cell holds the click bit itself, not 1. Cells are read back as doubles, and this power
    // of two is exact in one.
    EXPECT_EQ(host.cell("b014SwMainVar"), double(0x20000000));
    g.repeat();
    // A repeat leaves the held value as it is.
    EXPECT_EQ(host.cell("b014SwMainVar"), double(0x20000000));
    g.release();
    EXPECT_EQ(host.cell("b014SwMainVar"), 0.0);
    // Pressed and dragged out of the area: 0 when the pointer leaves.
    g.press(611, 390);
    EXPECT_EQ(host.cell("b014SwMainVar"), double(0x20000000));
    // The button is still down but the pointer is outside the area. Leaving has to clear the cell
    // by itself, before any release.
    g.drag(700, 600);
    EXPECT_EQ(host.cell("b014SwMainVar"), 0.0);
    g.release();
}

TEST_F(Navigator, KnobHalvesPulseOnClickAndRepeatAndTheButtonOnClick) {
    start();
    const struct {
        int x, y;
        const char* cell;
        bool repeats;
    } areas[] = {
        {600, 390, "b014Sw1MainVar", true},  {620, 390, "b014Sw2MainVar", true},
        {1070, 235, "b016Sw1MainVar", true}, {1085, 235, "b016Sw2MainVar", true},
        {1155, 165, "b017SwMainVar", false},
    };
    for (const auto& a : areas) {
        SCOPED_TRACE(a.cell);
        g.press(a.x, a.y);
        EXPECT_EQ(host.cell(a.cell), 1.0);
        // Cleared between the steps, so a 1 seen after the repeat can only come from the repeat
        // and not from the press. The same is done before the release.
        host.set_cell(a.cell, 0);
        g.repeat();
        // The knob halves ask again on every repeat; the chronometer button acts on the click
        // alone.
        EXPECT_EQ(host.cell(a.cell), a.repeats ? 1.0 : 0.0);
        host.set_cell(a.cell, 0);
        g.release();
        EXPECT_EQ(host.cell(a.cell), 0.0);
        // No other request moved.
        for (const auto& other : areas)
            if (other.cell != a.cell) { EXPECT_EQ(host.cell(other.cell), 0.0) << other.cell; }
    }
}

// Night is bNightSwRadioVar equal to 1: the overlay shows, the lit halves of
// the knob and RMI cards replace the day halves, the faces turn to their night
// frames and every other element is self-lit.
TEST_F(Navigator, NightLook) {
    start();
    // Turns the lamp and the off flag on, so that their icons have a frame to draw while their
    // lighting is checked.
    host.set_cell("bRadioAltLightVar", 1);
    host.set_cell("bArk2OffVar", 1);
    const uint32_t day_halves[] = {1033, 1019, 1017};
    const uint32_t lit_halves[] = {1034, 1020, 1018};
    auto is = [](uint32_t b, const uint32_t (&set)[3]) { return b == set[0] || b == set[1] || b == set[2]; };
    // 2 and -1 count as day, because only a level of exactly 1 is night. Ending on 1 again checks
    // the change in both directions.
    for (auto [level, night] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}, {1, true}}) {
        SCOPED_TRACE(level);
        host.set_cell("bNightSwRadioVar", level);
        g.update();
        for (auto [e, depth] : g.elements()) {
            SCOPED_TRACE(e->bitmap);
            const double v = g.state(e).value[0];
            if (e->bitmap == 1000) {  // the top bit is the host's (set again after every draw)
                EXPECT_EQ(e->image_flags & ~kv::kRedraw, 0x3u);
            } else if (e->bitmap == 1001) {
                // The overlay is switched by its frame, -1 by day, and not by its flags, which
                // stay the same.
                EXPECT_EQ(v, night ? 0.0 : -1.0);
                EXPECT_EQ(e->image_flags, 0x7u);
            } else if (is(e->bitmap, day_halves)) {
                // Day halves are never self-lit; at night they are hidden and the lit halves stand
                // in at the same place.
                EXPECT_EQ(hidden(e), night);
                EXPECT_FALSE(self_lit(e));
            } else if (is(e->bitmap, lit_halves)) {
                EXPECT_EQ(hidden(e), !night);
                // The lit halves keep their self-lit bit by day too, when they are hidden.
                EXPECT_TRUE(self_lit(e));
            } else {
                EXPECT_EQ(self_lit(e), night);
                EXPECT_FALSE(hidden(e));
                // The two faces have two frames each: 0 is the day picture and 1 the night one.
                if (e->bitmap == 1015 || e->bitmap == 1024) { EXPECT_EQ(v, night ? 1.0 : 0.0); }
            }
        }
    }
}

// Before any connect, or with no cell registered at all, the panel rests: day
// pictures, overlay, lamp and off flag hidden, pointers at 0, drums at 0 with
// the ten-thousands drum at digit 0, and nothing written.
TEST_F(Navigator, WithoutCellsThePanelRestsAndWritesNothing) {
    // Round 0 runs before the gauge is started, round 1 after a start that found no registered
    // cell. Both must look the same.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) g.start();
        g.update();
        for (auto [e, depth] : g.elements()) {
            const kvhost::ElementState& s = g.state(e);
            // The root picture has no callback value to check.
            if (e->kind == kv::kStaticImage) continue;
            const bool lit_half = e->bitmap == 1034 || e->bitmap == 1020 || e->bitmap == 1018;
            if (lit_half) {
                EXPECT_TRUE(hidden(e)) << e->bitmap;
            } else if (e->bitmap != 1001) {
                // The overlay is left out because it carries the self-lit bit at all times.
                EXPECT_FALSE(self_lit(e) || hidden(e)) << e->bitmap;
            }
            // Left out of the zero check, since the click at the end of round 0 has already turned
            // the knob to 15 when round 1 begins.
            const bool knob_picture = e->bitmap == 1033 || e->bitmap == 1034;  // the module's own angle
            if (e->kind == kv::kNeedle && !knob_picture) { EXPECT_EQ(s.value[0], 0.0) << e->bitmap; }
            if (e->kind == kv::kMovingImage) { EXPECT_EQ(s.value[1], e->bitmap == 1008 ? 1.0 : 0.0) << e->bitmap; }
            if (e->bitmap == 1001 || e->bitmap == 1014 || e->bitmap == 1023) {
                EXPECT_EQ(s.value[0], -1.0) << e->bitmap;
            }
        }
        // Clicks with no cell behind them: the knob, the radar altimeter's push and the
        // chronometer's button. Each round adds one knob click, which makes the 30 degrees checked
        // at the end.
        g.click(632, 247);
        g.click(611, 390);
        g.click(1155, 165);
    }
    // The knob turned all the same.
    EXPECT_EQ(knob(), 30.0);
}

// Every cell at once not a number, infinite or huge: every callback still hands
// the host a finite value.
TEST_F(Navigator, HostileValuesInEveryCellGiveFiniteValues) {
    start();
    // The last two values lie just outside the 32-bit integer range on either side, where a plain
    // conversion to int would be undefined.
    for (double v : {kNaN, kInf, -kInf, 1e308, -1e308, 2147483648.0, -2147483649.0}) {
        SCOPED_TRACE(v);
        for (const std::string& n : kConnectOrder)
            if (n[0] == 'f') host.set_cell(n, v);
        // The flag cells are not given these doubles; the night cell gets the lowest integer
        // instead.
        host.set_cell("bNightSwRadioVar", INT_MIN);
        g.update();
        for (auto [e, depth] : g.elements()) {
            const kvhost::ElementState& s = g.state(e);
            // Every stored value is checked, not only the one the element's kind uses.
            for (double x : s.value) EXPECT_TRUE(std::isfinite(x)) << e->bitmap;
        }
        // The five areas whose tooltips print a number: altitude, pressure handle, airspeed, true
        // airspeed and radar altimeter. A spot without a tooltip counts as empty text.
        for (auto [x, y] : {std::pair{620, 128}, {625, 247}, {780, 135}, {1000, 200}, {700, 300}}) {
            const std::string tip = g.tooltip(x, y).value_or("");
            EXPECT_EQ(tip.find("nan"), std::string::npos) << tip;
            EXPECT_EQ(tip.find("inf"), std::string::npos) << tip;
        }
    }
}

}  // namespace
