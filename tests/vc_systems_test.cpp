// korvan_vc's navigation instruments, system indicators, clocks and gear
// lights through the stand-in host.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "host/host.h"

namespace {

using kv::ElementHeader;

// Gives each test a new host with the vc module loaded, so cells set by one test do not reach the
// next. A test starts a gauge, writes cells by name, calls update and reads what the element
// callbacks gave on that update, looking elements up by bitmap number. A cell written after the
// last update therefore has no effect on what is read. While iNightVar is unset the lighting
// counts as day.
class VcSystemsTest : public ::testing::Test {
protected:
    kvhost::Host host;
    kvhost::Module& module = host.load_module("vc");

    // Returns the first match in the element walk. A miss records a non-fatal failure and hands
    // back a blank static header, so the calling expression has no null pointer to read through.
    static ElementHeader* find(kvhost::Gauge& g, uint32_t bitmap) {
        for (auto [e, depth] : g.elements())
            if (e->bitmap == bitmap) return e;
        ADD_FAILURE() << g.name() << " has no element of bitmap " << bitmap;
        static ElementHeader none{};
        return &none;
    }
    // An icon has its frame on axis 0 and a needle its reading; an element that shifts and turns
    // uses 0 for sideways, 1 for up and down and 2 for rotation.
    double value(kvhost::Gauge& g, uint32_t bitmap, int axis = 0) { return g.state(find(g, bitmap)).value[axis]; }
    double angle(kvhost::Gauge& g, uint32_t bitmap) { return g.state(find(g, bitmap)).angle.value_or(NAN); }
    static bool hidden(const ElementHeader* e) { return (e->image_flags & kv::kHidden) != 0; }
    // An icon on frame -1 draws nothing even with its hidden flag clear, so both are checked. The
    // parent's flag is not looked at.
    bool drawn(kvhost::Gauge& g, uint32_t bitmap) {
        ElementHeader* e = find(g, bitmap);
        return !hidden(e) && (e->kind != kv::kIcon || g.state(e).value[0] >= 0);
    }
    kvhost::Gauge& started(const char* name) {
        kvhost::Gauge& g = module.gauge(name);
        g.start();
        g.update();
        return g;
    }
    // Angle in degrees from the pivot (px, py) to a mark (x, y), brought into 0 to 360. Pixel y
    // grows downwards, so atan2 runs clockwise from 3 o'clock. From (192, 189) to (158, 19) the
    // offsets are -34 and -170, atan2 gives -101.3 and the result is 258.7.
    static double clockwise(int px, int py, int x, int y) {
        const double a = std::atan2(double(y - py), double(x - px)) * 180 / M_PI;
        return a < 0 ? a + 360 : a;
    }
};

// Each of the seven cells holds its own number times 0.5, so the reading tells which system was
// picked: index 3 reads 2.0, index 6 reads 3.5. The text must match a name exactly. Another case,
// a stray space or newline, or a bare prefix selects nothing, which shows as label frame -1 and a
// needle at 0.
TEST_F(VcSystemsTest, PressureGaugeShowsTheSystemItsParameterTextNames) {
    kvhost::Gauge& pgs = started("pgs");
    for (int k = 1; k <= 7; ++k) host.set_cell("f104Main" + std::to_string(k) + "Var", k * 0.5);
    const std::string long_text(100000, 'B');
    const struct {
        std::optional<std::string> text;
        int system;  // -1: none
    } cases[] = {
        {"Auxiliary", 0},        {"Booster", 1},           {"Brakes Emergency", 2}, {"Brakes Normal", 3},
        {"Rudder Booster", 4},   {"Rudder Utility", 5},    {"Utility", 6},          {"brakes normal", -1},
        {"Brakes Normal ", -1},  {" Brakes Normal", -1},   {"Brakes", -1},          {"", -1},
        {std::nullopt, -1},      {long_text, -1},          {"Brakes Normal\n", -1}, {"UTILITY", -1},
        {std::string("Booster\0Utility", 15), 1},  // the text ends at its first zero
    };
    for (const auto& c : cases) {
        pgs.set_parameter(c.text);
        pgs.update();
        const std::string what = c.text ? "\"" + c.text->substr(0, 20) + "\"" : "no text";
        EXPECT_EQ(value(pgs, 1235), c.system) << what;  // label frame
        EXPECT_EQ(value(pgs, 1244), c.system) << what;
        EXPECT_EQ(value(pgs, 1234), c.system < 0 ? 0 : (c.system + 1) * 0.5) << what;
    }
    // Not clamped: a pressure past the last point carries the needle on.
    pgs.set_parameter("Utility");
    // The last segment runs from 3 to 4, so 4.5 lies half a segment beyond it. With those marks at
    // 258.7 and 338.8 degrees the needle should settle near 378.9, not wrapped to 18.9.
    host.set_cell("f104Main7Var", 4.5);
    for (int k = 0; k < 80; ++k) pgs.update();  // the needle turns at most 6 degrees an update
    const double at3 = clockwise(192, 189, 158, 19) , at4 = clockwise(192, 189, 352, 127);
    EXPECT_NEAR(angle(pgs, 1234), at4 + 0.5 * (at4 - at3), 1e-9);
    // A system whose cell is not there reads 0.
    host.unregister_cell("f104Main1Var");
    kvhost::Host fresh;
    kvhost::Gauge& other = fresh.load_module("vc").gauge("pgs");
    other.start();
    other.set_parameter("Auxiliary");
    other.update();
    EXPECT_EQ(other.state(other.root()->children[1]).value[0], 0);
}

// Expected angles are 270 plus 6 degrees a unit for hands 1074 and 1075, and 270 plus 30 a unit
// for 1073 and 1076: 52.5 gives 270 + 315 = 585, and so does 10.5 on the other scale. One update
// per case suffices, so these hands are not slowed as the pressure needle is.
TEST_F(VcSystemsTest, ClockHandsSitOnTheirMarksAndCarryOnPastTheTables) {
    kvhost::Gauge& clock = started("clock");
    const struct {
        const char* cell;
        uint32_t hand;
        double v, expected;  // degrees clockwise from 3 o'clock, unwrapped
    } cases[] = {
        {"f015Main2Var", 1074, 0, 270},   {"f015Main2Var", 1074, 15, 360},  {"f015Main2Var", 1074, 30, 450},
        {"f015Main2Var", 1074, 45, 540},  {"f015Main2Var", 1074, 52.5, 585}, {"f015Main2Var", 1074, 60, 630},
        {"f015Main3Var", 1075, 52.5, 585}, {"f015Main1Var", 1073, 3, 360},  {"f015Main1Var", 1073, 10.5, 585},
        {"f015Main1Var", 1073, 12, 630},  {"f015Main4Var", 1076, 6, 450},   {"f015Main2Var", 1074, 75, 720},
    };
    for (const auto& c : cases) {
        host.set_cell(c.cell, c.v);
        clock.update();
        // Within a degree: the marks lie on whole pixels round the pivot.
        EXPECT_NEAR(angle(clock, c.hand), c.expected, 1.0) << c.cell << " = " << c.v;
        // The lit hand's bitmap is 7 above the day hand's, 1074 pairing with 1081, and both must
        // get the identical angle.
        EXPECT_EQ(angle(clock, c.hand), angle(clock, c.hand - 1073 + 1080)) << "lit twin";
    }
    kvhost::Gauge& clock2 = started("clock2");
    host.set_cell("f109Main2Var", 52.5);
    host.set_cell("f109Main1Var", 12);
    clock2.update();
    EXPECT_NEAR(angle(clock2, 1088), 585, 1.0);
    EXPECT_NEAR(angle(clock2, 1087), 630, 1.0);
}

// Values 0, 1 and 2 pick the frame of that number and the others tried fall back to frame 0, so
// the light stays drawn. Lamp gauges differ here: they go to frame -1 when off.
TEST_F(VcSystemsTest, GearLightsShowTheirCellAsAFrame) {
    const char* gauges[][2] = {{"GearL", "iGearLightLVar"}, {"GearR", "iGearLightRVar"}, {"GearN", "iGearLightNVar"}};
    for (auto [gauge, cell] : gauges) {
        kvhost::Gauge& g = started(gauge);
        EXPECT_EQ(g.root()->image_flags & ~kv::kRedraw, 0x40000003u) << "the host marks a drawn background with the top bit";
        ElementHeader* light = g.root()->children[0];
        EXPECT_EQ(reinterpret_cast<kv::IconElement*>(light)->frames, 3u);
        EXPECT_EQ(light->image_flags, 0x87u);
        EXPECT_EQ(g.state(light).value[0], 0) << gauge << " unconnected";
        for (auto [v, frame] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {INT32_MIN, 0}, {2, 2}}) {
            host.set_cell(cell, v);
            g.update();
            EXPECT_EQ(g.state(light).value[0], frame) << gauge << " = " << v;
        }
    }
}

// The seven double flag cells: read as doubles, set when not 0.0 (the arrow
// flags of npp only at exactly 1.0); a NaN or an infinity reads as 0.0.
TEST_F(VcSystemsTest, DoubleFlagCellsAtZeroOneAndAHalf) {
    const struct {
        const char* gauge;
        const char* cell;
        uint32_t element;
        bool exactly_one;
    } flags[] = {
        {"npp", "b004Main1Var", 1169, true},   {"npp", "b004Main2Var", 1170, true},
        {"ark_double", "b012MainVar", 1134, false}, {"elevator", "b022Main1Var", 1098, false},
        {"elevator", "b022Main2Var", 1099, false}, {"ske_range", "b023MainVar", 1124, false},
        {"sar", "b105MainVar", 1253, false},
    };
    for (const auto& f : flags) {
        kvhost::Gauge& g = started(f.gauge);
        EXPECT_FALSE(drawn(g, f.element)) << f.cell << " unconnected";
        // 1.0 comes straight before an infinity, so a flag that merely kept its last state would
        // be caught. 5e-324 is the smallest positive double and still counts as set, except for
        // the npp arrows.
        for (double v : {0.0, 1.0, 0.5, -2.0, std::nan(""), 1.0, double{INFINITY}, 5e-324, -double{INFINITY}, 1.0, 0.0}) {
            host.set_cell(f.cell, v);
            ASSERT_TRUE(kvhost::cell_holds_double(f.cell));
            g.update();
            const bool set = f.exactly_one ? v == 1.0 : (v != 0.0 && std::isfinite(v));
            EXPECT_EQ(drawn(g, f.element), set) << f.cell << " = " << v;
        }
    }
}

TEST_F(VcSystemsTest, HorizontalSituationArrowsAndCounters) {
    host.set_cell("b004Main1Var", 1.0);
    host.set_cell("b004Main2Var", 0.0);
    kvhost::Gauge& npp = started("npp");
    // The arrow pairs: day twin at level 0, lit above 0, neither below 0;
    // the other parts follow the level-1 rule.
    const struct {
        int level;
        bool arrow_day, arrow_lit, card_day, card_lit;
    } levels[] = {{0, true, false, true, false},
                  {1, false, true, false, true},
                  {2, false, true, true, false},
                  {-1, false, false, true, false}};
    for (const auto& l : levels) {
        host.set_cell("iNightVar", l.level);
        npp.update();
        EXPECT_EQ(drawn(npp, 1169), l.arrow_day) << "level " << l.level;
        EXPECT_EQ(drawn(npp, 1197), l.arrow_lit) << "level " << l.level;
        EXPECT_FALSE(drawn(npp, 1170));  // its flag is 0
        EXPECT_FALSE(drawn(npp, 1198));
        EXPECT_EQ(drawn(npp, 1165), l.card_day) << "level " << l.level;
        EXPECT_EQ(drawn(npp, 1193), l.card_lit) << "level " << l.level;
        EXPECT_FALSE(drawn(npp, 1173));  // the counter flag has no cell
        EXPECT_FALSE(drawn(npp, 1201));
    }
    // The level is still -1 from the loop, so arrow 1169 is hidden, yet its value is updated all
    // the same. Both counters get 123.4: one rolls its last drum to 3.4, the other steps to a
    // whole 3.
    host.set_cell("f007MainVar", 123.4);
    host.set_cell("f008MainVar", 123.4);
    host.set_cell("f004Main3Var", 30);
    host.set_cell("f004Main4Var", 12);
    host.set_cell("f004Main5Var", -7);
    npp.update();
    EXPECT_EQ(value(npp, 1150, 1), 1);
    EXPECT_EQ(value(npp, 1152, 1), 2);
    EXPECT_NEAR(value(npp, 1154, 1), 3.4, 1e-9);  // rolls
    EXPECT_EQ(value(npp, 1156, 1), 1);
    EXPECT_EQ(value(npp, 1158, 1), 2);
    EXPECT_EQ(value(npp, 1160, 1), 3);
    EXPECT_EQ(value(npp, 1169), -30);  // arrows turn against the course card
    EXPECT_EQ(value(npp, 1165, 2), 30);
    EXPECT_EQ(value(npp, 1167), -12);
    EXPECT_EQ(value(npp, 1171, 0), -7);
    EXPECT_EQ(value(npp, 1171, 2), 30);
    // The counter flag's cell is never looked up.
    for (const std::string& n : host.requested_cells()) EXPECT_FALSE(n.empty());
}

// 1234 splits over three drums as 12, 3 and 4, the leading drum taking whatever lies above the
// tens. The needle's reading is held at -40 when its cell says -55. Unlike the npp arrows, the day
// flag still shows at level -1.
TEST_F(VcSystemsTest, DriftAngleCountersFlagsAndNeedle) {
    kvhost::Gauge& drift = started("drif_deg");
    host.set_cell("f102Main2Var", 1234);
    host.set_cell("f102Main1Var", -55);
    drift.update();
    EXPECT_EQ(value(drift, 1260, 1), 12);  // not reduced to one digit
    EXPECT_EQ(value(drift, 1262, 1), 3);
    EXPECT_EQ(value(drift, 1264, 1), 4);
    EXPECT_EQ(value(drift, 1260, 0), -1);
    EXPECT_EQ(value(drift, 1257), -40);
    // Each flag twin: its cell set and the level on its side.
    for (auto [level, day, lit] : {std::tuple{0, true, false}, {1, false, true}, {2, false, true}, {-1, true, false}}) {
        host.set_cell("iNightVar", level);
        host.set_cell("b102Main1Var", 1);
        host.set_cell("b102Main2Var", 0);
        drift.update();
        EXPECT_EQ(drawn(drift, 1258), day) << level;
        EXPECT_EQ(drawn(drift, 1268), lit) << level;
        EXPECT_FALSE(drawn(drift, 1259));
        EXPECT_FALSE(drawn(drift, 1269));
    }
}

TEST_F(VcSystemsTest, TrimsFlapsAndScalesFollowTheirCells) {
    kvhost::Gauge& rull = started("trim_rull");
    host.set_cell("fRudderTrimVar", 30);
    rull.update();
    // The reading is held at 25 but the angle table ends at 10, so the angle runs on for 15 units,
    // three times the segment from 5 to 10. With 301.9 and 331.6 degrees at those points it comes
    // to about 420.6.
    EXPECT_EQ(value(rull, 1226), 25);
    // Past the table's 10 point by the last segment's rate.
    const double a5 = clockwise(120, 120, 176, 30), a10 = clockwise(120, 120, 216, 68);
    EXPECT_NEAR(angle(rull, 1226), a10 + 3 * (a10 - a5), 1e-9);

    kvhost::Gauge& ail = started("trim_ail");
    host.set_cell("fAileronTrimVar", -40);
    ail.update();
    EXPECT_EQ(value(ail, 1302), -30);

    // Set before flaps starts, so its first update is already lit. Because the lit needle is the
    // day needle's parent, each of the two is checked by its own hidden flag.
    host.set_cell("iNightVar", 1);
    kvhost::Gauge& flaps = started("flaps");
    ElementHeader* lit = find(flaps, 1105);
    EXPECT_EQ(lit->children[0], find(flaps, 1103));  // the lit needle is the parent
    EXPECT_TRUE(drawn(flaps, 1105));
    EXPECT_FALSE(drawn(flaps, 1103));
    host.set_cell("f070MainVar", 120);
    flaps.update();
    EXPECT_EQ(value(flaps, 1105), 120);  // not clamped

    const struct {
        const char* gauge;
        const char* cell;
        uint32_t bitmap;
        int axis;
    } sliders[] = {{"elevator", "f022MainVar", 1097, 0}, {"sar", "f105MainVar", 1252, 0},
                   {"ske_range", "f023MainVar", 1123, 1}};
    // The moving axis passes -2.5 through unchanged, while the other one, 1 - axis, gives a fixed
    // 1.0.
    for (const auto& s : sliders) {
        kvhost::Gauge& g = started(s.gauge);
        host.set_cell(s.cell, -2.5);
        g.update();
        EXPECT_EQ(value(g, s.bitmap, s.axis), -2.5) << s.gauge;
        EXPECT_EQ(value(g, s.bitmap, 1 - s.axis), 1.0) << s.gauge;
    }
}

// ark and ark2 both connect the f011 and the f078 cells, but ark shows the first set and ark2 the
// second. Each cell gets a different number, so a value taken from the wrong set fails the
// comparison.
TEST_F(VcSystemsTest, RadioCompassesHoldCellsOfOneNameButReadTheirOwnSet) {
    kvhost::Gauge& ark = started("ark");
    kvhost::Gauge& ark2 = started("ark2");
    kvhost::Gauge& rmi = started("ark_double");
    host.set_cell("f011Main1Var", 10);
    host.set_cell("f011Main4Var", 90);
    host.set_cell("f078Main1Var", 50);
    host.set_cell("f078Main4Var", 180);
    host.set_cell("f012Main4Var", 33);
    host.set_cell("f012Main3Var", 45);
    for (auto* g : {&ark, &ark2, &rmi}) g->update();
    EXPECT_EQ(value(ark, 1206), 10);
    EXPECT_EQ(value(ark2, 1206), 50);
    EXPECT_EQ(value(ark, 1209, 2), 90);
    EXPECT_EQ(value(ark2, 1209, 2), 180);
    EXPECT_EQ(value(rmi, 1136, 2), 33);  // the small wheel turns by its value
    EXPECT_EQ(value(rmi, 1132, 2), 45);
    EXPECT_NE(find(ark, 1206), find(ark2, 1206));
}

}  // namespace
