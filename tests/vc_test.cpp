// korvan_vc through the stand-in host: gauge table, connect lists, the
// lighting rules, flags and the flight instruments.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

using kv::ElementHeader;

// Every name the module asks the host to connect, in order.
struct ConnectLog {
    // The hook is a plain function with no context argument, so it finds its log here. That allows
    // one log at a time: a second would take this pointer over, and whichever is destroyed first
    // would clear it.
    static inline ConnectLog* current = nullptr;
    kvhost::Host& host;
    kv::ConnectVariableFn original;
    std::vector<std::string> names;
    // Saves the host's own connect function before putting the hook in its place in the panels
    // table. Connections made before this are not recorded, and the host must outlive the log,
    // since the destructor writes to the same table.
    explicit ConnectLog(kvhost::Host& h) : host(h), original(h.panels()->connect_variable_by_name) {
        current = this;
        h.panels()->connect_variable_by_name = &hook;
    }
    ~ConnectLog() {
        host.panels()->connect_variable_by_name = original;
        current = nullptr;
    }
    // The calling convention must match the table's function type. The name is copied into a
    // string, so it need not outlive the call, and is then passed on, so gauges still get
    // connected while the log is in place.
    static void KV_CALL hook(kv::ModuleVar* record, const char* name) {
        current->names.emplace_back(name);
        current->original(record, name);
    }
};

// Base for the tests that work with one host and its vc module: the helpers find an element by
// bitmap and read what the last update left in it. The host is declared before the module because
// loading needs it, and members are built in that order. gtest makes a new object for each test,
// so cells and needle positions do not carry over.
class VcTest : public ::testing::Test {
protected:
    kvhost::Host host;
    kvhost::Module& module = host.load_module("vc");

    static ElementHeader* find(kvhost::Gauge& g, uint32_t bitmap) {
        for (auto [e, depth] : g.elements())
            if (e->bitmap == bitmap) return e;
        ADD_FAILURE() << g.name() << " has no element of bitmap " << bitmap;
        static ElementHeader none{};
        return &none;
    }
    // The values an element's callbacks gave on the last update.
    const kvhost::ElementState& state(kvhost::Gauge& g, uint32_t bitmap) { return g.state(find(g, bitmap)); }
    double value(kvhost::Gauge& g, uint32_t bitmap, int axis = 0) { return state(g, bitmap).value[axis]; }
    double angle(kvhost::Gauge& g, uint32_t bitmap) { return state(g, bitmap).angle.value_or(NAN); }
    static bool hidden(const ElementHeader* e) { return (e->image_flags & kv::kHidden) != 0; }
    // Whether the element is drawn: not hidden, and an icon on a frame it has.
    bool drawn(kvhost::Gauge& g, uint32_t bitmap) {
        ElementHeader* e = find(g, bitmap);
        if (hidden(e)) return false;
        return e->kind != kv::kIcon || g.state(e).value[0] >= 0;
    }
    // Runs one update with the cells as they stand, so needles begin from that reading. Tests that
    // depend on how far a needle turns per update count from there.
    kvhost::Gauge& started(const char* name) {
        kvhost::Gauge& g = module.gauge(name);
        g.start();
        g.update();
        return g;
    }
};

// Rows are matched by position, so the table fixes the order of the gauges as well as their names.
// The first 24 are instruments with a mouse list; from index 24, which is the gauge named 24, come
// the lamps and gear lights without one.
TEST_F(VcTest, GaugeTableHoldsFiftyGaugesInOrderWithTheirSizesAndMouseLists) {
    const struct {
        const char* name;
        uint32_t size;
    } table[] = {
        {"agd", 420},       {"agd_double", 291}, {"airspeed", 414},  {"alt", 344},       {"ark", 341},
        {"ark2", 341},      {"ark_double", 290}, {"clock", 258},     {"clock2", 344},    {"cockpit_alt", 348},
        {"drif_deg", 361},  {"elevator", 332},   {"flaps", 332},     {"npp", 400},       {"ny", 306},
        {"pgs", 382},       {"ralt", 337},       {"sar", 360},       {"ske_range", 364}, {"trim_elev", 265},
        {"trim_rull", 239}, {"trim_ail", 265},   {"true_knots", 367}, {"vsi", 357},      {"24", 64},
        {"28", 63},         {"29_1", 25},        {"29_2", 25},       {"29_3", 25},       {"29_4", 25},
        {"30", 30},         {"31", 30},          {"32", 30},         {"27", 24},         {"38", 63},
        {"39", 23},         {"74", 25},          {"75", 25},         {"76", 25},         {"77", 25},
        {"73", 25},         {"82", 61},          {"83", 61},         {"84", 28},         {"81", 60},
        {"86", 24},         {"87", 24},          {"GearL", 27},      {"GearR", 27},      {"GearN", 27},
    };
    const auto gauges = module.gauges();
    // An assertion, because the loop reads table[i] for as many gauges as the module reports and
    // must not run past the table.
    ASSERT_EQ(gauges.size(), 50u);
    EXPECT_EQ(module.linkage()->module_id, 0x13u);
    EXPECT_EQ(module.linkage()->version, 0x900u);
    for (size_t i = 0; i < gauges.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        kv::GaugeHeader* h = gauges[i]->header();
        EXPECT_STREQ(gauges[i]->name(), table[i].name);
        EXPECT_EQ(h->default_size, table[i].size);
        EXPECT_EQ(h->version, 0x320u);
        ASSERT_NE(gauges[i]->root(), nullptr);
        EXPECT_EQ(gauges[i]->root()->kind, kv::kStaticImage);
        EXPECT_EQ(h->elements[1], nullptr);
        for (auto [e, depth] : gauges[i]->elements()) EXPECT_EQ(e->gauge, h);
        if (i >= 24) {
            EXPECT_EQ(h->mouse, nullptr);  // lamp gauges take no pointer
            continue;
        }
        // Instruments: the whole gauge as the outer parent; `alt` adds its knob.
        ASSERT_NE(h->mouse, nullptr);
        EXPECT_EQ(h->mouse[0].kind, kv::kMouseParent);
        EXPECT_EQ(h->mouse[0].width, 0);
        // For alt the list reads parent, child, child, end of parent, end at indexes 0 to 4. The
        // other instruments have no children, so their two end markers sit at 1 and 2.
        const size_t children = std::string(table[i].name) == "alt" ? 2 : 0;
        for (size_t k = 0; k < children; ++k) EXPECT_EQ(h->mouse[1 + k].kind, kv::kMouseChild);
        EXPECT_EQ(h->mouse[1 + children].kind, kv::kMouseEndParent);
        EXPECT_EQ(h->mouse[2 + children].kind, kv::kMouseEnd);
    }
}

// Names are compared as whole lists, so order, repeats and additions count. Ten service numbers
// are tried on each gauge: 14 connects the list, agd repeats it on 16 and 17, and the rest must
// connect nothing.
TEST_F(VcTest, EachGaugeConnectsItsListInOrderOnItsServices) {
    const struct {
        const char* gauge;
        std::vector<std::string> names;
        std::vector<int> services;
    } cases[] = {
        {"agd",
         {"iNightVar", "f003MainVar", "f001Main1Var", "f001Main2Var", "f001Main3Var", "f001Main4Var", "f001Main5Var",
          "bAgdOffVar", "bAgdOffPitchVar", "bAgdOffBankVar"},
         {14, 16, 17}},
        {"agd_double", {"f009Main1Var", "f009Main2Var"}, {14}},
        {"airspeed", {"iNightVar", "f018MainVar"}, {14}},
        {"alt", {"iNightVar", "f019Main1Var", "f019Main2Var", "f020MainVar", "b020Sw1MainVar", "b020Sw2MainVar"}, {14}},
        {"vsi", {"f021MainVar"}, {14}},
        {"ralt", {"f013MainVar", "b013MainVar", "f013Main1Var"}, {14}},
        {"true_knots", {"f108MainVar"}, {14}},
        {"cockpit_alt", {"f071MainVar"}, {14}},
        {"ny", {"f103MainVar"}, {14}},
        {"ark",
         {"f011Main1Var", "f011Main2Var", "f011Main3Var", "f011Main4Var", "f078Main1Var", "f078Main2Var",
          "f078Main3Var", "f078Main4Var"},
         {14}},
        {"ark2",
         {"f011Main1Var", "f011Main2Var", "f011Main3Var", "f011Main4Var", "f078Main1Var", "f078Main2Var",
          "f078Main3Var", "f078Main4Var"},
         {14}},
        {"ark_double", {"f012Main1Var", "f012Main2Var", "f012Main3Var", "f012Main4Var", "b012MainVar"}, {14}},
        {"npp",
         {"f007MainVar", "f008MainVar", "f004Main1Var", "f004Main2Var", "f004Main3Var", "f004Main4Var",
          "f004Main5Var", "f004Main6Var", "b004Main1Var", "b004Main2Var"},
         {14}},
        {"drif_deg", {"f102Main1Var", "f102Main2Var", "b102Main1Var", "b102Main2Var"}, {14}},
        {"ske_range", {"f023MainVar", "b023MainVar"}, {14}},
        {"sar", {"f105MainVar", "b105MainVar"}, {14}},
        {"trim_elev", {"fElevatorTrimVar"}, {14}},
        {"trim_rull", {"fRudderTrimVar"}, {14}},
        {"trim_ail", {"fAileronTrimVar"}, {14}},
        {"elevator", {"f022MainVar", "b022Main1Var", "b022Main2Var"}, {14}},
        {"flaps", {"f070MainVar"}, {14}},
        {"pgs",
         {"f104Main1Var", "f104Main2Var", "f104Main3Var", "f104Main4Var", "f104Main5Var", "f104Main6Var",
          "f104Main7Var"},
         {14}},
        {"clock", {"f015Main1Var", "f015Main2Var", "f015Main3Var", "f015Main4Var", "b017SwMainVar"}, {14}},
        {"clock2", {"f109Main1Var", "f109Main2Var", "f109Main3Var", "f109Main4Var"}, {14}},
        {"24", {"b024MainVar"}, {14}},
        {"29_3", {"b029_3MainVar"}, {14}},
        {"87", {"b087MainVar"}, {14}},
        {"GearL", {"iGearLightLVar"}, {14}},
        {"GearR", {"iGearLightRVar"}, {14}},
        {"GearN", {"iGearLightNVar"}, {14}},
    };
    // Put in place after the module is loaded, so it records what the service calls below cause.
    // The names are cleared before each call, otherwise those from service 14 would also appear
    // under 16.
    ConnectLog log(host);
    for (const auto& c : cases) {
        kvhost::Gauge& g = module.gauge(c.gauge);
        for (int s : {0, 1, 2, 3, 6, 10, 14, 16, 17, 18}) {
            log.names.clear();
            g.service(s);
            const bool listed = std::find(c.services.begin(), c.services.end(), s) != c.services.end();
            EXPECT_EQ(log.names, listed ? c.names : std::vector<std::string>{}) << c.gauge << " service " << s;
        }
    }
}

// The lighting rules: lit faces (drawn at level 1 only), pairs lit at level 1
// (kNightAtOne), pairs lit above 0 (kNight); an unconnected level is day.
enum class Rule { kFace, kAtOneDay, kAtOneLit, kAboveZeroDay, kAboveZeroLit };
// Works out the expected outcome for one element. At level 2 the two rules for pairs part ways: a
// pair lit at 1 is back to day, while a pair lit above 0 stays lit. At -1 both show their day
// element, and a missing level counts as 0.
bool shown_by(Rule r, std::optional<int> level) {
    const int v = level.value_or(0);
    switch (r) {
        case Rule::kFace: return v == 1;
        case Rule::kAtOneDay: return v != 1;
        case Rule::kAtOneLit: return v == 1;
        case Rule::kAboveZeroDay: return v <= 0;
        case Rule::kAboveZeroLit: return v > 0;
    }
    return false;
}

// A plain test without the fixture, since each of the five levels needs a host of its own. A row
// passes if the element is drawn exactly when its rule says so, which also covers the hidden
// member of each pair.
TEST(VcLighting, FacesAndBothTwinRulesAtEveryLevelAcrossGauges) {
    const struct {
        const char* gauge;
        uint32_t bitmap;
        Rule rule;
    } rows[] = {
        {"agd", 1010, Rule::kFace},        {"agd", 1002, Rule::kAtOneDay},       {"agd", 1012, Rule::kAtOneLit},
        {"agd", 1008, Rule::kAtOneDay},     {"agd", 1018, Rule::kAtOneLit},       {"agd", 1004, Rule::kAtOneDay},
        {"agd", 1014, Rule::kAtOneLit},     {"agd", 1001, Rule::kAtOneDay},       {"agd", 1011, Rule::kAtOneLit},
        {"agd", 1017, Rule::kFace},        {"agd_double", 1026, Rule::kFace},   {"agd_double", 1021, Rule::kAboveZeroDay},
        {"agd_double", 1027, Rule::kAboveZeroLit}, {"agd_double", 1023, Rule::kAboveZeroDay}, {"agd_double", 1029, Rule::kAboveZeroLit},
        {"agd_double", 1030, Rule::kFace}, {"airspeed", 1033, Rule::kFace},     {"airspeed", 1034, Rule::kAboveZeroDay},
        {"airspeed", 1035, Rule::kAboveZeroLit}, {"airspeed", 1036, Rule::kAboveZeroDay}, {"airspeed", 1037, Rule::kAboveZeroLit},
        {"true_knots", 1231, Rule::kFace}, {"true_knots", 1230, Rule::kAboveZeroDay}, {"true_knots", 1232, Rule::kAboveZeroLit},
        {"alt", 1055, Rule::kFace},        {"alt", 1046, Rule::kAboveZeroDay},       {"alt", 1063, Rule::kAboveZeroLit},
        {"alt", 1044, Rule::kAboveZeroDay},     {"alt", 1061, Rule::kAboveZeroLit},       {"alt", 1039, Rule::kAboveZeroDay},
        {"alt", 1056, Rule::kAboveZeroLit},     {"alt", 1054, Rule::kAboveZeroDay},       {"alt", 1071, Rule::kAboveZeroLit},
        {"vsi", 1115, Rule::kFace},        {"vsi", 1114, Rule::kAboveZeroDay},       {"vsi", 1116, Rule::kAboveZeroLit},
        {"ralt", 1110, Rule::kFace},       {"ralt", 1107, Rule::kAboveZeroDay},      {"ralt", 1111, Rule::kAboveZeroLit},
        {"cockpit_alt", 1119, Rule::kFace}, {"cockpit_alt", 1118, Rule::kAboveZeroDay}, {"cockpit_alt", 1120, Rule::kAboveZeroLit},
        {"ny", 1219, Rule::kFace},         {"ny", 1218, Rule::kAboveZeroDay},        {"ny", 1220, Rule::kAboveZeroLit},
        {"ark", 1211, Rule::kFace},        {"ark", 1209, Rule::kAtOneDay},       {"ark", 1215, Rule::kAtOneLit},
        {"ark", 1206, Rule::kAtOneDay},     {"ark", 1212, Rule::kAtOneLit},       {"ark2", 1208, Rule::kAtOneDay},
        {"ark2", 1214, Rule::kAtOneLit},    {"ark_double", 1139, Rule::kFace},   {"ark_double", 1132, Rule::kAtOneDay},
        {"ark_double", 1142, Rule::kAtOneLit}, {"ark_double", 1145, Rule::kFace}, {"ark_double", 1148, Rule::kFace},
        {"ark_double", 1136, Rule::kAtOneDay}, {"ark_double", 1146, Rule::kAtOneLit}, {"ark_double", 1130, Rule::kAtOneDay},
        {"ark_double", 1140, Rule::kAtOneLit}, {"npp", 1165, Rule::kAtOneDay},    {"npp", 1193, Rule::kAtOneLit},
        {"npp", 1171, Rule::kAtOneDay},     {"npp", 1199, Rule::kAtOneLit},       {"npp", 1160, Rule::kAtOneDay},
        {"npp", 1188, Rule::kAtOneLit},     {"npp", 1202, Rule::kFace},          {"drif_deg", 1266, Rule::kFace},
        {"drif_deg", 1264, Rule::kAboveZeroDay}, {"drif_deg", 1274, Rule::kAboveZeroLit}, {"drif_deg", 1257, Rule::kAboveZeroDay},
        {"drif_deg", 1267, Rule::kAboveZeroLit}, {"ske_range", 1126, Rule::kFace},   {"ske_range", 1123, Rule::kAboveZeroDay},
        {"ske_range", 1127, Rule::kAboveZeroLit}, {"sar", 1254, Rule::kFace},        {"sar", 1252, Rule::kAboveZeroDay},
        {"sar", 1255, Rule::kAboveZeroLit},     {"trim_elev", 1223, Rule::kFace},    {"trim_elev", 1222, Rule::kAboveZeroDay},
        {"trim_elev", 1224, Rule::kAboveZeroLit}, {"trim_rull", 1226, Rule::kAboveZeroDay}, {"trim_rull", 1228, Rule::kAboveZeroLit},
        {"elevator", 1097, Rule::kAboveZeroDay}, {"elevator", 1101, Rule::kAboveZeroLit}, {"flaps", 1103, Rule::kAboveZeroDay},
        {"flaps", 1105, Rule::kAboveZeroLit},   {"flaps", 1104, Rule::kFace},        {"pgs", 1234, Rule::kAboveZeroDay},
        {"pgs", 1243, Rule::kAboveZeroLit},     {"clock", 1074, Rule::kAboveZeroDay},     {"clock", 1081, Rule::kAboveZeroLit},
        {"clock2", 1090, Rule::kAboveZeroDay},  {"clock2", 1095, Rule::kAboveZeroLit},    {"clock2", 1091, Rule::kFace},
    };
    for (std::optional<int> level : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{1},
                                     std::optional<int>{2}, std::optional<int>{-1}}) {
        // A new host per level keeps the unconnected case free of an earlier iNightVar and stops
        // flags or needle positions from one level reaching the next.
        kvhost::Host host;
        kvhost::Module& module = host.load_module("vc");
        if (level) host.set_cell("iNightVar", *level);
        for (kvhost::Gauge* g : module.gauges()) g->start();
        for (kvhost::Gauge* g : module.gauges()) g->update();
        const std::string at = level ? "level " + std::to_string(*level) : "unconnected level";
        for (const auto& r : rows) {
            kvhost::Gauge& g = module.gauge(r.gauge);
            ElementHeader* e = nullptr;
            for (auto [el, depth] : g.elements())
                if (el->bitmap == r.bitmap) e = el;
            ASSERT_NE(e, nullptr) << r.gauge << " " << r.bitmap;
            const bool drawn = !(e->image_flags & kv::kHidden) && (e->kind != kv::kIcon || g.state(e).value[0] >= 0);
            EXPECT_EQ(drawn, shown_by(r.rule, level)) << r.gauge << " " << r.bitmap << " at " << at;
        }
        // The lit faces of airspeed and alt also hide themselves at levels up to 0.
        for (auto [gauge, bitmap] : {std::pair{"airspeed", 1033u}, std::pair{"alt", 1055u}}) {
            for (auto [el, depth] : module.gauge(gauge).elements())
                if (el->bitmap == bitmap) {
                    // At level 2 this flag is clear, yet the face rule checked above expects
                    // nothing to be drawn. There it must be an icon frame below 0 that keeps the
                    // face away, so the two conditions are separate.
                    EXPECT_EQ((el->image_flags & kv::kHidden) != 0, level.value_or(0) <= 0) << gauge << " at " << at;
                }
        }
    }
}

// Pitch is held to 50 either way, with 50 itself passing unchanged and -50.5 cut to -50, while
// bank goes through as it is. Day and lit ball get the same pitch, and the scene then shows where
// the ball really lands.
TEST_F(VcTest, AttitudeBallIsClampedAndTurnsWithTheBankPointer) {
    kvhost::Gauge& agd = started("agd");
    const struct {
        double pitch, bank;
        double shown_pitch;
    } cases[] = {{0, 0, 0}, {10, 30, 10}, {80, -45, 50}, {-80, 170, -50}, {50, 0, 50}, {-50.5, 90, -50}};
    for (const auto& c : cases) {
        host.set_cell("f001Main2Var", c.pitch);
        host.set_cell("f001Main1Var", c.bank);
        agd.update();
        EXPECT_EQ(value(agd, 1002, 1), c.shown_pitch) << c.pitch;
        EXPECT_EQ(value(agd, 1012, 1), c.shown_pitch) << c.pitch;
        EXPECT_EQ(value(agd, 1002, 2), c.bank);
        // The ball is drawn turned the same way and as far as the bank pointer.
        const kvhost::Scene s = agd.scene();
        std::optional<kvhost::DrawOp> ball, pointer;
        for (const auto& op : s.ops) {
            if (op.bitmap == 1002) ball = op;
            if (op.bitmap == 1008) pointer = op;
        }
        // An element left out of the scene would leave its optional empty, so this comes before
        // either is read. Both are day elements and are drawn because no level is set.
        ASSERT_TRUE(ball && pointer);
        EXPECT_DOUBLE_EQ(ball->angle, pointer->angle) << "bank " << c.bank;
        EXPECT_DOUBLE_EQ(pointer->angle, c.bank);
        // Shifted along its own axes: its centre sits at the pitch offset, turned.
        const double r = c.bank * M_PI / 180, dy = c.shown_pitch * 1.333;
        EXPECT_NEAR(ball->x, 205 - dy * std::sin(r), 1e-9);
        EXPECT_NEAR(ball->y, 203 + dy * std::cos(r), 1e-9);
    }
}

TEST_F(VcTest, AttitudeBarsSideAndBottomPointersAreNotClamped) {
    kvhost::Gauge& agd = started("agd");
    host.set_cell("f001Main4Var", 1.5);
    host.set_cell("f001Main5Var", -3);
    host.set_cell("f001Main3Var", 2);
    host.set_cell("f003MainVar", 2);
    agd.update();
    EXPECT_EQ(value(agd, 1005, 0), 1.5);  // vertical bar moves sideways
    EXPECT_EQ(value(agd, 1005, 1), 0);
    EXPECT_EQ(value(agd, 1015, 0), 0);    // horizontal bar moves up and down
    EXPECT_EQ(value(agd, 1015, 1), -3);
    // Pointer 1004 takes its reading on axis 1 and a fixed 1 on axis 0. Pointer 1001 shows its
    // reading with the sign turned, so 2 arrives as -2.
    EXPECT_EQ(value(agd, 1004, 0), 1);
    EXPECT_EQ(value(agd, 1004, 1), 2);
    EXPECT_EQ(value(agd, 1001), -2);
    // The bottom pointer runs past its -1 point by the last segment's rate,
    // at most 6 degrees an update from where it stood (at 0, 90 degrees).
    const double minus_one = std::atan2(369 - 89, 243 - 205) * 180 / M_PI;
    const double target = 90 + 2 * (minus_one - 90);
    EXPECT_DOUBLE_EQ(angle(agd, 1001), 84);
    // The first update stopped at 84. The next goes to 78 and the one after reaches the target;
    // the remaining ones must leave the needle there.
    for (int k = 0; k < 5; ++k) agd.update();
    EXPECT_NEAR(angle(agd, 1001), target, 1e-9);
}

// A flag is an icon on frame 0 while its cell is not zero and on frame -1 otherwise, so -1 and 2
// raise it just as 1 does. Each row updates once before its cell is set, because a missing cell
// must look the same as a clear one.
TEST_F(VcTest, WarningFlagsShowWhileTheirCellIsSet) {
    kvhost::Gauge& agd = module.gauge("agd");
    kvhost::Gauge& ralt = module.gauge("ralt");
    agd.start();
    ralt.start();
    const struct {
        kvhost::Gauge* g;
        const char* cell;
        uint32_t bitmap;
    } flags[] = {{&agd, "bAgdOffVar", 1304}, {&agd, "bAgdOffPitchVar", 1305}, {&agd, "bAgdOffBankVar", 1306},
                 {&ralt, "b013MainVar", 1108}};
    for (const auto& f : flags) {
        f.g->update();
        EXPECT_EQ(value(*f.g, f.bitmap), -1) << f.cell << " unconnected";
        for (int v : {1, 0, -1, 2, 0}) {
            host.set_cell(f.cell, v);
            f.g->update();
            EXPECT_EQ(value(*f.g, f.bitmap), v != 0 ? 0 : -1) << f.cell << " = " << v;
            // Flags keep their own look: no lighting rule.
            EXPECT_FALSE(hidden(find(*f.g, f.bitmap)));
        }
    }
    // In agd the three flags lie in the lit bottom pointer's child list, drawn last.
    ElementHeader* lit = find(agd, 1011);
    // Has to hold before the list is indexed. The list ends with a null entry, so three flags take
    // four slots.
    ASSERT_NE(lit->children, nullptr);
    EXPECT_EQ(lit->children[0], find(agd, 1304));
    EXPECT_EQ(lit->children[1], find(agd, 1305));
    EXPECT_EQ(lit->children[2], find(agd, 1306));
    EXPECT_EQ(lit->children[3], nullptr);
    EXPECT_EQ(agd.elements().back().first, find(agd, 1306));
}

TEST_F(VcTest, AltimeterDrumsAndPointer) {
    kvhost::Gauge& alt = started("alt");
    // With nothing connected: pressure drums 0, altitude drums 0, blank, 0 and
    // the pointer at 12 o'clock.
    for (uint32_t b : {1046, 1048, 1050, 1052, 1040, 1042, 1044}) EXPECT_EQ(value(alt, b, 1), 0) << b;
    // Angles count clockwise from 3 o'clock, so -90 is straight up.
    EXPECT_EQ(value(alt, 1039), -90);
    // Altitude 12345 gives 345 / 100 = 3.45 on the rolling hundreds drum and 2 on the thousands
    // drum. The symbol drum shows 1 + 2 = 3: 0 means no ten thousands and 1 a negative altitude,
    // so the digits start two places on. The pointer turns 0.36 degrees a unit from the top: 345 *
    // 0.36 - 90 = 34.2.
    const struct {
        double altitude;
        double hundreds, thousands, symbol, pointer;
    } cases[] = {
        {0, 0, 0, 0, -90},          {999, 9.99, 0, 0, 269.64},     {-250, 0, 0, 1, 180},
        {12345, 3.45, 2, 3, 34.2},  {1000, 0, 1, 0, -90},          {-1000, 0, 0, 1, -90},
        {99999, 9.99, 9, 11, 269.64}, {-0.5, 0, 0, 1, 269.82},
    };
    // Below zero the two digit drums stay at 0, but the pointer still turns, on the remainder made
    // positive: -250 leaves 750, and 750 * 0.36 - 90 = 180. Whole thousands bring it back to -90
    // on either side of zero.
    for (const auto& c : cases) {
        host.set_cell("f019Main1Var", c.altitude);
        alt.update();
        EXPECT_NEAR(value(alt, 1040, 1), c.hundreds, 1e-9) << c.altitude;
        EXPECT_EQ(value(alt, 1042, 1), c.thousands) << c.altitude;
        EXPECT_EQ(value(alt, 1044, 1), c.symbol) << c.altitude;
        EXPECT_NEAR(value(alt, 1039), c.pointer, 1e-9) << c.altitude;
        EXPECT_NEAR(angle(alt, 1039), c.pointer, 1e-9) << c.altitude;
        for (uint32_t b : {1040, 1042, 1044}) EXPECT_EQ(value(alt, b, 0), -1);  // drums do not move sideways
    }
    // Each drum takes one decimal digit, leading zeros included. A fraction is dropped: 2992.7
    // shows 2 on the units drum, not 2.7 or 3, so this drum steps where the hundreds drum of the
    // altitude rolls.
    const struct {
        double pressure;
        double thousands, hundreds, tens, units;
    } settings[] = {{2992, 2, 9, 9, 2}, {1013, 1, 0, 1, 3}, {0, 0, 0, 0, 0}, {2992.7, 2, 9, 9, 2}};
    for (const auto& s : settings) {
        host.set_cell("f019Main2Var", s.pressure);
        alt.update();
        EXPECT_EQ(value(alt, 1052, 1), s.thousands) << s.pressure;
        EXPECT_EQ(value(alt, 1050, 1), s.hundreds) << s.pressure;
        EXPECT_EQ(value(alt, 1048, 1), s.tens) << s.pressure;
        EXPECT_EQ(value(alt, 1046, 1), s.units) << s.pressure;
        // Lit bitmaps are 17 above the day ones in this gauge, 1052 pairing with 1069.
        EXPECT_EQ(value(alt, 1069, 1), s.thousands) << s.pressure;  // lit twins agree
    }
    // The value given to the host is the full 45 at once. The angle is where the knob is drawn,
    // and it follows over several updates.
    host.set_cell("f020MainVar", 45);
    alt.update();
    EXPECT_EQ(value(alt, 1054), 45);
    EXPECT_EQ(angle(alt, 1054), 6);  // the knob turns at most 6 degrees an update
}

// Pressing a half sets its request cell to 1 and each repeat sets it again, so holding the button
// keeps requests coming. The gauge does not clear the cell on release; whoever takes the request
// does that, a part played here by the test.
TEST_F(VcTest, AltimeterKnobHalvesPulseTheirRequestOnClickAndEveryRepeat) {
    kvhost::Gauge& alt = started("alt");
    const auto& areas = alt.areas();
    ASSERT_EQ(areas.size(), 2u);  // the two halves inside the whole gauge
    // The halves are 33 wide and meet at x = 56, since 23 + 33 = 56. Each row also names the other
    // half's cell, to show that a press on one leaves the other request alone.
    const struct {
        int x, y, w, h, cursor;
        const char* cell;
        const char* other;
    } halves[] = {{23, 325, 33, 66, 2, "b020Sw1MainVar", "b020Sw2MainVar"},
                  {56, 325, 33, 66, 1, "b020Sw2MainVar", "b020Sw1MainVar"}};
    for (size_t i = 0; i < 2; ++i) {
        const auto& h = halves[i];
        const kv::MouseRect* r = areas[i].rect;
        EXPECT_EQ(areas[i].x, h.x);
        EXPECT_EQ(areas[i].y, h.y);
        EXPECT_EQ(areas[i].width, h.w);
        EXPECT_EQ(areas[i].height, h.h);
        EXPECT_EQ(r->cursor, h.cursor);
        EXPECT_EQ(r->events, 0x20200000u);
        host.set_cell(h.cell, 0);
        host.set_cell(h.other, 0);
        alt.press(h.x + 5, h.y + 30);
        EXPECT_EQ(host.cell(h.cell), 1) << h.cell << " on the click";
        for (int k = 0; k < 3; ++k) {
            host.set_cell(h.cell, 0);  // the systems model takes the request
            alt.repeat();
            EXPECT_EQ(host.cell(h.cell), 1) << h.cell << " on repeat " << k;
        }
        alt.release();
        EXPECT_EQ(host.cell(h.cell), 1);  // never written back to 0
        EXPECT_EQ(host.cell(h.other), 0);
    }
    // Unconnected request cells: nothing written, nothing breaks.
    host.unregister_cell("b020Sw1MainVar");
    // No request cell has been set in this host. The click at (30, 340) falls inside the first
    // half, and it must not bring the missing cell into being.
    kvhost::Host fresh;
    kvhost::Module& m = fresh.load_module("vc");
    kvhost::Gauge& g = m.gauge("alt");
    g.start();
    g.click(30, 340);
    EXPECT_FALSE(fresh.cell("b020Sw1MainVar").has_value());
}

// Each row writes one value and reads what the element was given. Airspeed splits its reading:
// 1036 is held to 0 to 600, and 1034 takes the remainder by 100 after that limit, so 245 gives 45,
// while 650 becomes 600 and then 0. On ralt, 1303 shows 6000 and -10 unchanged where 1107 stops at
// 5000 and 0.
TEST_F(VcTest, AirspeedAndOtherNeedlesClampTheirValues) {
    const struct {
        const char* gauge;
        const char* cell;
        uint32_t bitmap;
        double in, shown;
    } cases[] = {
        {"airspeed", "f018MainVar", 1036, 650, 600}, {"airspeed", "f018MainVar", 1034, 650, 0},
        {"airspeed", "f018MainVar", 1036, -5, 0},    {"airspeed", "f018MainVar", 1034, -5, 0},
        {"airspeed", "f018MainVar", 1034, 245, 45},  {"airspeed", "f018MainVar", 1035, 245, 45},
        {"true_knots", "f108MainVar", 1230, 520, 500}, {"true_knots", "f108MainVar", 1230, -1, 0},
        {"vsi", "f021MainVar", 1114, -7000, -6000},  {"vsi", "f021MainVar", 1116, 6500, 6000},
        {"ralt", "f013MainVar", 1107, 6000, 5000},   {"ralt", "f013MainVar", 1107, -10, 0},
        {"ralt", "f013Main1Var", 1303, 6000, 6000},  {"ralt", "f013Main1Var", 1303, -10, -10},
        {"cockpit_alt", "f071MainVar", 1118, 60000, 50000}, {"ny", "f103MainVar", 1218, -3, -2},
        {"ny", "f103MainVar", 1220, 4.5, 4},         {"agd_double", "f009Main2Var", 1021, 55, 40},
    };
    for (const auto& c : cases) {
        kvhost::Gauge& g = started(c.gauge);
        host.set_cell(c.cell, c.in);
        g.update();
        const int axis = find(g, c.bitmap)->kind == kv::kSprite ? 1 : 0;
        EXPECT_EQ(value(g, c.bitmap, axis), c.shown) << c.gauge << " " << c.bitmap << " for " << c.in;
    }
    // The long airspeed needle turns once round per 100 knots, without jumping
    // back: 99.5 lies a quarter of the 80-100 segment short of 12 o'clock
    // after a full turn.
    kvhost::Gauge& ias = started("airspeed");
    host.set_cell("f018MainVar", 99.5);
    ias.update();
    // atan2 gives -161.6 for the mark at 80, and two turns are added so that the angle keeps
    // growing towards 630 at 100, which makes 558.4. 99.5 is 0.5 of 20 knots short of 100, a share
    // of 0.025, so the needle stands at about 628.2.
    const double at80 = 360 + std::atan2(150 - 204, 47 - 209) * 180 / M_PI + 360;
    EXPECT_NEAR(angle(ias, 1034), 630 - 0.025 * (630 - at80), 1e-9);
}

// Every value the module hands the host is finite, whatever the cells hold.
TEST_F(VcTest, HostileCellValuesGiveFiniteValues) {
    const double nan = std::nan(""), inf = INFINITY;
    // Has to come first: starting connects the cells, and the loops below take their names from
    // what the gauges have asked for.
    for (kvhost::Gauge* g : module.gauges()) g->start();
    for (double v : {nan, inf, -inf, 1e308, -1e308, 4e9}) {
        // Names beginning with f get the raw value. The others get a finite one: 4e9 is reduced to
        // 1e9, and a NaN or an infinity is replaced by 1.
        for (const std::string& name : host.requested_cells())
            host.set_cell(name, name[0] == 'f' ? v : (std::isfinite(v) ? std::fmod(v, 3e9) : 1));
        for (kvhost::Gauge* g : module.gauges()) {
            g->update();
            for (auto [e, depth] : g->elements())
                for (double x : g->state(e).value) EXPECT_TRUE(std::isfinite(x)) << g->name() << " " << e->bitmap;
        }
    }
}

// A double cell that holds a NaN or an infinity shows as if it held 0: every
// element's values and flags are those of the same cells at 0, at each
// lighting level and with the integer cells set and clear.
TEST_F(VcTest, NonFiniteCellValuesShowAsZero) {
    for (kvhost::Gauge* g : module.gauges()) g->start();
    // A snapshot in two flat lists, filled in walk order. Comparing by position relies on the walk
    // visiting the same elements in the same order each time.
    struct Seen {
        std::vector<double> values;
        std::vector<uint32_t> flags;
    };
    // Updates each gauge and then records it. Angles are left out: a needle that turns a few
    // degrees an update would depend on the passes before.
    const auto seen = [&] {
        Seen out;
        for (kvhost::Gauge* g : module.gauges()) {
            g->update();
            for (auto [e, depth] : g->elements()) {
                for (double x : g->state(e).value) out.values.push_back(x);
                out.flags.push_back(e->image_flags);
            }
        }
        return out;
    };
    const std::vector<std::string> names(host.requested_cells().begin(), host.requested_cells().end());
    // Three levels, each with the other cells at 0 and at 1, make six settings. Each takes its own
    // baseline with the doubles at 0, since the hidden flags change with the level.
    for (int level : {0, 1, 2}) {
        for (int others : {0, 1}) {
            for (const std::string& name : names) {
                if (kvhost::cell_holds_double(name)) continue;
                host.set_cell(name, name == "iNightVar" ? level : others);
            }
            const auto set_doubles = [&](double v) {
                for (const std::string& name : names)
                    if (kvhost::cell_holds_double(name)) host.set_cell(name, v);
            };
            set_doubles(0.0);
            const Seen zero = seen();
            for (double v : {std::nan(""), double{INFINITY}, -double{INFINITY}}) {
                set_doubles(v);
                const Seen got = seen();
                EXPECT_EQ(got.flags, zero.flags) << v << " at level " << level;
                // Stops the test before the loop can index past the shorter list.
                ASSERT_EQ(got.values.size(), zero.values.size());
                for (size_t i = 0; i < got.values.size(); ++i)
                    EXPECT_EQ(got.values[i], zero.values[i]) << v << " at level " << level << ", value " << i;
            }
        }
    }
}

TEST_F(VcTest, UnconnectedCellsGiveTheRestState) {
    // Nothing registered: needles at 0 (the altimeter pointer at 12 o'clock),
    // flags and lit faces not drawn, day elements shown.
    for (kvhost::Gauge* g : module.gauges()) {
        g->start();
        g->update();
        // Hidden elements are in the walk too, so lit twins are held to the same rest values as
        // the day ones.
        for (auto [e, depth] : g->elements()) {
            const auto& st = g->state(e);
            // Gear lights show frame 0 (off); every other icon nothing.
            if (e->kind == kv::kIcon) {
                EXPECT_EQ(st.value[0], e->bitmap == 1297 ? 0 : -1) << g->name() << " " << e->bitmap;
            }
            if (e->kind == kv::kNeedle) {
                // 1039 and 1056 are the day and lit altimeter pointers. Their value is already an
                // angle, so rest is -90 and not 0.
                EXPECT_EQ(st.value[0], e->bitmap == 1039 || e->bitmap == 1056 ? -90 : 0) << g->name() << e->bitmap;
            }
            if (e->kind == kv::kSprite) {
                EXPECT_EQ(st.value[1], 0);
            }
        }
    }
}

// A lamp gauge puts its icon on frame 0 for a cell that is not zero and on frame -1 for 0 or a
// missing cell. The cell is not a frame number: 5 gives frame 0 as well.
TEST_F(VcTest, LampGaugesDrawOnlyTheirLamp) {
    const struct {
        const char* gauge;
        const char* cell;
        uint32_t bitmap;
    } lamps[] = {{"24", "b024MainVar", 1276}, {"29_1", "b029_1MainVar", 1278}, {"38", "b038MainVar", 1287},
                 {"39", "b039MainVar", 1286}, {"73", "b073MainVar", 1288},     {"86", "b086MainVar", 1285},
                 {"87", "b087MainVar", 1285}, {"81", "b081MainVar", 1296}};
    for (const auto& l : lamps) {
        kvhost::Gauge& g = started(l.gauge);
        EXPECT_EQ(g.root()->image_flags & ~kv::kRedraw, 0x40000007u) << "the host marks a drawn background with the top bit";
        EXPECT_EQ(g.root()->bitmap, l.bitmap);
        // Root and lamp carry the same bitmap number, so the lamp is taken by position; a search
        // by bitmap could not tell the two apart.
        ElementHeader* lamp = g.root()->children[0];
        EXPECT_EQ(lamp->bitmap, l.bitmap);
        EXPECT_EQ(lamp->image_flags, 0x87u);
        EXPECT_EQ(g.root()->children[1], nullptr);
        EXPECT_EQ(g.state(lamp).value[0], -1) << l.gauge << " unconnected";
        for (int v : {1, 0, 5}) {
            host.set_cell(l.cell, v);
            g.update();
            EXPECT_EQ(g.state(lamp).value[0], v ? 0 : -1) << l.gauge << " = " << v;
            // One drawing operation when lit and none when off, so the background adds nothing of
            // its own although it carries the lamp's bitmap.
            const auto scene = g.scene();
            EXPECT_EQ(scene.ops.size(), v ? 1u : 0u) << l.gauge;
        }
    }
}

}  // namespace
