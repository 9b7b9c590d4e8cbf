// korvan_engine through the stand-in host: gauge table, element trees, connect
// lists, counter digits and pointers on all four gauges, lighting levels and
// the redraw countdown of L and R.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One engine pair's connect order, engines a (left column) and b (right).
std::vector<std::string> pair_cells(int a, int b) {
    std::vector<std::string> out;
    for (const char* body : {"iFF", "iGearOil", "iEngOil", "iTemp", "iQty", "iCooler", "fTorq", "fRpm", "fTit"})
        for (int n : {a, b}) out.push_back(body + std::to_string(n) + "Var");
    return out;
}
std::vector<std::string> connect_list(const std::string& gauge) {
    std::vector<std::string> out = {"iNightVar"};
    auto add = [&](int a, int b) {
        for (auto& n : pair_cells(a, b)) out.push_back(n);
    };
    if (gauge == "1") add(1, 2);
    if (gauge == "2") add(3, 4);
    if (gauge == "L" || gauge == "R") add(1, 2), add(3, 4);
    return out;
}

// Where an engine's instruments stand on a gauge: the column's positions of
// the two-engine layout, moved by the pair's offset.
struct Offset {
    int x, y;
};
struct Placement {
    bool right;  // right column
    Offset at;
};
Placement placement(const std::string& gauge, int engine) {
    const bool right = engine % 2 == 0;
    const bool second_pair = engine > 2;
    if (gauge == "1" || gauge == "2") return {right, {0, 0}};
    if (gauge == "L") return {right, second_pair ? Offset{446, 120} : Offset{0, 120}};
    return {right, second_pair ? Offset{393, 123} : Offset{-53, 123}};
}
std::vector<std::string> gauges_showing(int engine) {
    return {engine <= 2 ? "1" : "2", "L", "R"};
}

// The layout of gauge 1: each counter's digit x in both columns, its y, and
// its decimal point (0, 0 when none).
struct CounterLayout {
    const char* cell;
    int y;
    std::vector<int> left, right;
    int point_left_x, point_right_x, point_y;
};
const std::map<std::string, CounterLayout> kCounters = {
    {"fTorq", {"fTorq", 136, {113, 133, 153}, {295, 315, 335}, 149, 331, 151}},
    {"fRpm", {"fRpm", 296, {113, 133, 153}, {295, 315, 335}, 0, 0, 0}},
    {"fTit", {"fTit", 446, {113, 133, 153}, {295, 315, 335}, 0, 0, 0}},
    {"iFF", {"iFF", 548, {102, 122, 142, 162}, {283, 303, 323, 343}, 0, 0, 0}},
    {"iGearOil", {"iGearOil", 615, {114, 134, 154}, {294, 314, 334}, 0, 0, 0}},
    {"iEngOil", {"iEngOil", 677, {104, 124, 144}, {284, 304, 324}, 0, 0, 0}},
    {"iTemp", {"iTemp", 738, {104, 124, 144}, {284, 304, 324}, 0, 0, 0}},
    {"iQty", {"iQty", 799, {104, 124, 144}, {284, 304, 324}, 140, 321, 815}},
    {"iCooler", {"iCooler", 861, {104, 124, 144}, {284, 304, 324}, 0, 0, 0}},
};
struct Pivot {
    int left_x, right_x, y;
};
const std::map<std::string, Pivot> kDials = {
    {"fTorq", {140, 321, 144}}, {"fRpm", {140, 321, 306}}, {"fTit", {140, 321, 453}}};

class Engine : public ::testing::Test {
protected:
    kvhost::Host host;
    kvhost::Module& module = host.load_module("engine");

    kvhost::Gauge& gauge(const std::string& name) { return module.gauge(name); }

    // The systems model registers every cell (L's list holds them all).
    void register_all() {
        for (const std::string& n : connect_list("L")) host.register_cell(n);
    }
    void start_all() {
        register_all();
        for (kvhost::Gauge* g : module.gauges()) g->start();
    }

    kv::ElementHeader* find(kvhost::Gauge& g, uint32_t bitmap, int x, int y) {
        for (auto [e, depth] : g.elements())
            if (e->bitmap == bitmap && e->x == x && e->y == y) return e;
        ADD_FAILURE() << "gauge " << g.name() << " has no element of bitmap " << bitmap << " at " << x << ", " << y;
        return nullptr;
    }
    double frame(kvhost::Gauge& g, kv::ElementHeader* e) { return e ? g.state(e).value[0] : -99; }

    // What a counter shows after the last update: a digit, ' ' for a blank
    // position, and its decimal point as '.' (shown) or ' ' (hidden).
    std::string counter(const std::string& gauge_name, const std::string& body, int engine) {
        kvhost::Gauge& g = gauge(gauge_name);
        const CounterLayout& c = kCounters.at(body);
        const Placement p = placement(gauge_name, engine);
        const std::vector<int>& xs = p.right ? c.right : c.left;
        std::string out;
        for (size_t i = 0; i < xs.size(); ++i) {
            if (c.point_y && i + 1 == xs.size()) {
                const int px = (p.right ? c.point_right_x : c.point_left_x) + p.at.x;
                const double f = frame(g, find(g, 1016, px, c.point_y + p.at.y));
                out += f == 0 ? '.' : f == -1 ? ' ' : '?';
            }
            const double f = frame(g, find(g, 1006, xs[i] + p.at.x, c.y + p.at.y));
            out += f == -1 ? ' ' : (f >= 0 && f <= 9 && f == std::floor(f)) ? char('0' + int(f)) : '?';
        }
        return out;
    }
    kv::ElementHeader* pointer(const std::string& gauge_name, const std::string& body, int engine) {
        const Pivot& d = kDials.at(body);
        const Placement p = placement(gauge_name, engine);
        return find(gauge(gauge_name), 1017, (p.right ? d.right_x : d.left_x) + p.at.x, d.y + p.at.y);
    }
    // 'F' for each of n updates that drew the background afresh, '.' else;
    // the host has set the top bit again after each.
    static std::string fresh_draws(kvhost::Gauge& g, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            g.update();
            out += g.background_fresh() ? 'F' : '.';
            EXPECT_TRUE(g.root()->image_flags & kv::kRedraw) << "the host sets the bit again";
        }
        return out;
    }
    static bool hidden(const kv::ElementHeader* e) { return e && (e->image_flags & kv::kHidden); }
    static bool self_lit(const kv::ElementHeader* e) { return e && (e->image_flags & kv::kSelfLit); }

    // The lit face of 1 and 2, the lit art of L and R: the last dial's child.
    kv::ElementHeader* lit(kvhost::Gauge& g) {
        for (auto [e, depth] : g.elements())
            if (e->kind == kv::kIcon && e->bitmap != 1006 && e->bitmap != 1016) return e;
        ADD_FAILURE() << "no lit face";
        return nullptr;
    }
};

// Records the name of every connect, in order.
struct ConnectLog {
    static inline ConnectLog* current = nullptr;
    kvhost::Host& host;
    kv::ConnectVariableFn original;
    std::vector<std::string> names;
    explicit ConnectLog(kvhost::Host& h) : host(h), original(h.panels()->connect_variable_by_name) {
        current = this;
        h.panels()->connect_variable_by_name = &hook;
    }
    ~ConnectLog() {
        host.panels()->connect_variable_by_name = original;
        current = nullptr;
    }
    static void KV_CALL hook(kv::ModuleVar* record, const char* name) {
        current->names.push_back(name ? name : "(null)");
        current->original(record, name);
    }
};

TEST_F(Engine, ModuleExportsFourGaugesWithEmptyMouseLists) {
    EXPECT_EQ(module.linkage()->module_id, 0x13u);
    EXPECT_EQ(module.linkage()->version, 0x900u);
    auto gauges = module.gauges();
    ASSERT_EQ(gauges.size(), 4u);
    const char* names[] = {"1", "2", "L", "R"};
    const uint32_t sizes[] = {454, 454, 850, 850};
    for (size_t i = 0; i < 4; ++i) {
        kv::GaugeHeader* h = gauges[i]->header();
        EXPECT_STREQ(gauges[i]->name(), names[i]);
        EXPECT_EQ(h->version, 0x320u);
        EXPECT_EQ(h->default_size, sizes[i]);
        EXPECT_EQ(h->elements[1], nullptr);
        ASSERT_NE(h->mouse, nullptr);
        EXPECT_EQ(h->mouse[0].kind, kv::kMouseParent);
        EXPECT_EQ(h->mouse[0].width, 0);
        EXPECT_EQ(h->mouse[0].height, 0);
        EXPECT_EQ(h->mouse[1].kind, kv::kMouseEndParent);
        EXPECT_EQ(h->mouse[2].kind, kv::kMouseEnd);
        gauges[i]->start();
        EXPECT_TRUE(gauges[i]->areas().empty());
        EXPECT_FALSE(gauges[i]->tooltip(200, 200).has_value());
    }
}

// Backdrop, the chain of dials, the face(s) over them, the counters on top.
TEST_F(Engine, ElementTreesChainTheDialsUnderTheFaces) {
    struct Case {
        const char* gauge;
        uint32_t root_bitmap, root_flags;
        size_t dials;
        uint32_t lit_bitmap, lit_frames;
        size_t counters;
    } cases[] = {{"1", 1018, 0x3, 6, 1020, 1, 60},
                 {"2", 1018, 0x3, 6, 1020, 1, 60},
                 {"L", 1000, 0x2, 12, 1000, 3, 120},
                 {"R", 1003, 0x2, 12, 1003, 3, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        kvhost::Gauge& g = gauge(c.gauge);
        kv::ElementHeader* e = g.root();
        EXPECT_EQ(e->kind, kv::kStaticImage);
        EXPECT_EQ(e->bitmap, c.root_bitmap);
        EXPECT_EQ(e->image_flags, c.root_flags);
        for (size_t i = 0; i < c.dials; ++i) {
            ASSERT_NE(e->children, nullptr);
            EXPECT_EQ(e->children[1], nullptr);
            e = e->children[0];
            auto* n = reinterpret_cast<kv::NeedleElement*>(e);
            EXPECT_EQ(e->kind, kv::kNeedle);
            EXPECT_EQ(e->bitmap, 1017u);
            EXPECT_EQ(e->offset_x, -55);
            EXPECT_EQ(e->offset_y, 2);
            EXPECT_EQ(e->image_flags, 0x87u);
            EXPECT_EQ(n->turn_limit, 0);
            EXPECT_EQ(n->table_entries, 7u);
            EXPECT_EQ(e->gauge, g.header());
        }
        ASSERT_NE(e->children, nullptr);
        EXPECT_EQ(e->children[1], nullptr);
        e = e->children[0];
        if (c.lit_frames == 1) {  // the day face, then the lit face
            EXPECT_EQ(e->kind, kv::kStaticImage);
            EXPECT_EQ(e->bitmap, 1019u);
            EXPECT_EQ(e->image_flags, 0x83u);
            EXPECT_EQ(e->children[1], nullptr);
            e = e->children[0];
        }
        auto* lit_icon = reinterpret_cast<kv::IconElement*>(e);
        EXPECT_EQ(e->kind, kv::kIcon);
        EXPECT_EQ(e->bitmap, c.lit_bitmap);
        EXPECT_EQ(lit_icon->frames, c.lit_frames);
        EXPECT_EQ(e->image_flags, 0x87u);
        // The counters: digits 16 x 22 with ten frames, points 4 x 7 with one.
        // No two overlap, but for the right column's oil quantity point: the
        // layout puts it at x 321, one pixel column into its units digit at
        // x 324 (every other point ends where its units digit starts).
        size_t n = 0, points = 0;
        struct Box {
            int x, y, w, h;
        };
        std::vector<Box> boxes;
        for (; e->children[n]; ++n) {
            auto* icon = reinterpret_cast<kv::IconElement*>(e->children[n]);
            const bool digit = icon->header.bitmap == 1006;
            EXPECT_TRUE(digit || icon->header.bitmap == 1016) << icon->header.bitmap;
            EXPECT_EQ(icon->frames, digit ? 10u : 1u);
            EXPECT_EQ(icon->header.image_flags, 0x87u);
            EXPECT_EQ(icon->header.children, nullptr);
            EXPECT_EQ(icon->switch_mode, 3u);
            points += !digit;
            const Box b = {icon->header.x, icon->header.y, digit ? 16 : 4, digit ? 22 : 7};
            for (const Box& o : boxes) {
                const int across = std::min(b.x + b.w, o.x + o.w) - std::max(b.x, o.x);
                const int down = std::min(b.y + b.h, o.y + o.h) - std::max(b.y, o.y);
                const bool quantity_point = !digit && b.h == 7 && b.x - o.x == -3 && b.y - o.y == 16;
                if (across > 0 && down > 0 && !(quantity_point && across == 1))
                    ADD_FAILURE() << "icons at " << b.x << "," << b.y << " and " << o.x << "," << o.y << " overlap";
            }
            boxes.push_back(b);
        }
        EXPECT_EQ(n, c.counters);
        EXPECT_EQ(points, c.counters / 15);
    }
}

TEST_F(Engine, DialTablesAndPositionsFollowTheLayoutAndOffsets) {
    // Gauge 1's left torque dial: -4000 at (163, 100), 24000 at (114, 100).
    auto* torque1 = reinterpret_cast<kv::NeedleElement*>(pointer("1", "fTorq", 1));
    ASSERT_NE(torque1, nullptr);
    EXPECT_EQ(torque1->table[0].x, 163);
    EXPECT_EQ(torque1->table[0].y, 100);
    EXPECT_EQ(torque1->table[0].value, -4000);
    EXPECT_EQ(torque1->table[6].x, 114);
    EXPECT_EQ(torque1->table[6].value, 24000);
    // L: engine 3's torque pivots at (586, 264) with digits at x 559, 579, 599, y 256.
    EXPECT_NE(find(gauge("L"), 1017, 586, 264), nullptr);
    for (int x : {559, 579, 599}) EXPECT_NE(find(gauge("L"), 1006, x, 256), nullptr);
    // R: engine 1's torque pivots at (87, 267).
    EXPECT_NE(find(gauge("R"), 1017, 87, 267), nullptr);
    // Every table point lies at the same offset from its pivot on all gauges
    // showing the engine, and the right column's offsets differ from the left's.
    for (int engine = 1; engine <= 4; ++engine)
        for (const char* body : {"fTorq", "fRpm", "fTit"}) {
            std::vector<std::pair<int, int>> first;
            for (const std::string& g : gauges_showing(engine)) {
                auto* n = reinterpret_cast<kv::NeedleElement*>(pointer(g, body, engine));
                ASSERT_NE(n, nullptr);
                std::vector<std::pair<int, int>> offsets;
                for (int k = 0; k < 7; ++k) offsets.emplace_back(n->table[k].x - n->header.x, n->table[k].y - n->header.y);
                if (first.empty()) first = offsets;
                EXPECT_EQ(offsets, first) << body << engine << " on " << g;
            }
        }
    auto* torque2 = reinterpret_cast<kv::NeedleElement*>(pointer("1", "fTorq", 2));
    EXPECT_EQ(torque2->table[0].x - 321, 24);
}

TEST_F(Engine, ConnectListsInOrder) {
    register_all();
    for (const char* name : {"1", "2", "L", "R"}) {
        ConnectLog log(host);
        gauge(name).service(14);
        EXPECT_EQ(log.names, connect_list(name)) << name;
    }
}

TEST_F(Engine, PairGaugesConnectOnceOnTheirFirstConnectingService) {
    register_all();
    host.set_cell("fTorq1Var", 19540);
    struct Case {
        const char* gauge;
        int first_service;
    } cases[] = {{"1", 0}, {"2", 16}};
    for (const Case& c : cases) {
        kvhost::Gauge& g = gauge(c.gauge);
        const uint64_t before = host.calls.connect;
        for (int s : {1, 2, 3, 6, 10, 18}) g.service(s);
        EXPECT_EQ(host.calls.connect, before) << c.gauge;
        ConnectLog log(host);
        g.service(c.first_service);
        EXPECT_EQ(log.names.size(), 19u);
        for (int s : {0, 14, 14, 16, 17}) g.service(s);
        EXPECT_EQ(log.names.size(), 19u) << c.gauge << ": connected again";
    }
    gauge("1").update();
    EXPECT_EQ(counter("1", "fTorq", 1), "19.5");
    // L connects on every service 14.
    ConnectLog log(host);
    for (int i = 0; i < 3; ++i) gauge("L").service(14);
    for (int s : {0, 16, 17}) gauge("L").service(s);
    EXPECT_EQ(log.names.size(), 3 * 37u);
}

// The same cell values show the same digits and pointers on every gauge that
// shows the engine, for every engine.
TEST_F(Engine, SameValuesShowTheSameDigitsAndPointersOnAllFourGauges) {
    start_all();
    struct Case {
        const char* body;
        double value;
        const char* shows;
        bool pointer_hidden;
    } cases[] = {
        {"fTorq", 19540, "19.5", false},
        {"fTorq", 450, " 0.4", false},
        {"fTorq", -2500, " 2.5", false},
        {"fTorq", -10000, "10 0", true},
        {"fTorq", 0, " 0.0", false},
        {"fTorq", 150000, "50.0", false},  // only three positions
        {"fRpm", 100.9, "100", false},
        {"fRpm", 7.5, "  7", false},
        {"fRpm", -0.5, "  0", false},
        {"fRpm", -1, "   ", false},
        {"fRpm", -10000, "   ", true},
        {"fRpm", -10000.5, "   ", true},
        {"fTit", 1050, "050", false},
        {"fTit", 99.99, " 99", false},
        {"iFF", 12345, "2345", false},
        {"iFF", 0, "   0", false},
        {"iFF", 10, "  10", false},
        {"iFF", -5, "    ", false},
        {"iGearOil", 60, " 60", false},
        {"iEngOil", 5, "  5", false},
        {"iTemp", 1234, "234", false},
        {"iCooler", 100, "100", false},
        {"iQty", 45, " 4.5", false},
        {"iQty", 5, " 0.5", false},
        {"iQty", 0, " 0.0", false},
        {"iQty", -1, "    ", false},
        {"iQty", 1000, "00.0", false},
        // Hostile values: not finite reads as 0; beyond the 32-bit range blanks.
        {"fTorq", kNaN, " 0.0", false},
        {"fTorq", kInf, " 0.0", false},
        {"fTorq", -kInf, " 0.0", false},
        {"fTorq", 1e12, "  . ", false},
        {"fTorq", -1e12, "    ", true},
        {"fRpm", 1e300, "   ", false},
        {"fRpm", 2147483647.9, "647", false},
        {"fRpm", 2147483648.0, "   ", false},
        {"fTit", kNaN, "  0", false},
        {"fTit", -kInf, "  0", false},
        {"iFF", INT_MAX, "3647", false},
        {"iFF", INT_MIN, "    ", false},
        {"iQty", INT_MIN, "    ", false},
    };
    for (const Case& c : cases)
        for (int engine = 1; engine <= 4; ++engine) {
            const std::string cell = c.body + std::to_string(engine) + "Var";
            SCOPED_TRACE(cell + " = " + std::to_string(c.value));
            host.set_cell(cell, c.value);
            std::vector<double> angles;
            for (const std::string& g : gauges_showing(engine)) {
                gauge(g).update();
                EXPECT_EQ(counter(g, c.body, engine), c.shows) << "on " << g;
                if (!kDials.count(c.body)) continue;
                kv::ElementHeader* p = pointer(g, c.body, engine);
                EXPECT_EQ(hidden(p), c.pointer_hidden) << "on " << g;
                const kvhost::ElementState& st = gauge(g).state(p);
                EXPECT_TRUE(std::isfinite(st.value[0])) << "on " << g;
                ASSERT_TRUE(st.angle.has_value());
                angles.push_back(*st.angle);
            }
            for (double a : angles) EXPECT_NEAR(a, angles.front(), 1e-9);
            host.set_cell(cell, 0);
        }
}

TEST_F(Engine, NegativeTorqueTurnsThePointerBetweenItsFirstTwoPoints) {
    start_all();
    for (const std::string g : {"1", "L", "R"}) {
        host.set_cell("fTorq1Var", -2500);
        gauge(g).update();
        const kvhost::ElementState& st = gauge(g).state(pointer(g, "fTorq", 1));
        ASSERT_EQ(st.dial.size(), 7u);
        EXPECT_GT(*st.angle, st.dial[0]);
        EXPECT_LT(*st.angle, st.dial[1]);
        EXPECT_EQ(st.value[0], -2500);
        // At 0 the pointer stands on the 0 point.
        host.set_cell("fTorq1Var", 0);
        gauge(g).update();
        EXPECT_NEAR(*gauge(g).state(pointer(g, "fTorq", 1)).angle, st.dial[1], 1e-9);
    }
}

// Without a systems model every cell reads 0: pointers at the scales' 0,
// counters "0" (torque and oil quantity 0.0), lit pictures dark.
TEST_F(Engine, UnconnectedCellsShowTheRestState) {
    for (kvhost::Gauge* g : module.gauges()) g->start();
    for (kvhost::Gauge* g : module.gauges()) g->update();
    for (int engine = 1; engine <= 4; ++engine)
        for (const std::string& g : gauges_showing(engine)) {
            SCOPED_TRACE(g + " engine " + std::to_string(engine));
            EXPECT_EQ(counter(g, "fTorq", engine), " 0.0");
            EXPECT_EQ(counter(g, "fRpm", engine), "  0");
            EXPECT_EQ(counter(g, "iFF", engine), "   0");
            EXPECT_EQ(counter(g, "iQty", engine), " 0.0");
            for (const char* body : {"fTorq", "fRpm", "fTit"}) {
                kv::ElementHeader* p = pointer(g, body, engine);
                EXPECT_FALSE(hidden(p));
                EXPECT_EQ(gauge(g).state(p).value[0], 0.0);
            }
        }
    EXPECT_EQ(frame(gauge("1"), lit(gauge("1"))), -1);
    EXPECT_EQ(frame(gauge("L"), lit(gauge("L"))), 0);
    EXPECT_FALSE(self_lit(lit(gauge("L"))));
}

TEST_F(Engine, LightingLevelsOnEveryGauge) {
    struct Case {
        double level;  // NaN: the cell is not registered
        double pair_frame;
        double panel_frame;
        bool panel_lit;
    } cases[] = {{0, -1, 0, false}, {1, 0, 1, true},       {2, 0, 2, true},  {3, 0, 2, true},
                 {-1, -1, 0, false}, {INT_MAX, 0, 2, true}, {INT_MIN, -1, 0, false}, {kNaN, -1, 0, false}};
    for (const Case& c : cases) {
        kvhost::Host h;
        kvhost::Module& m = h.load_module("engine");
        if (!std::isnan(c.level)) h.set_cell("iNightVar", c.level);
        for (kvhost::Gauge* g : m.gauges()) {
            SCOPED_TRACE(std::string(g->name()) + " at level " + std::to_string(c.level));
            g->start();
            g->update();
            kv::ElementHeader* face = nullptr;
            for (auto [e, depth] : g->elements())
                if (e->kind == kv::kIcon && e->bitmap != 1006 && e->bitmap != 1016) face = e;
            ASSERT_NE(face, nullptr);
            const bool pair = std::string(g->name()) == "1" || std::string(g->name()) == "2";
            EXPECT_EQ(g->state(face).value[0], pair ? c.pair_frame : c.panel_frame);
            if (pair) {
                EXPECT_EQ(face->image_flags, 0x87u);
            } else {
                EXPECT_EQ((face->image_flags & kv::kSelfLit) != 0, c.panel_lit);
            }
            // The counters over the lit picture are updated either way.
            EXPECT_TRUE(g->state(face->children[0]).evaluated);
        }
    }
}

// L and R clear the root's top bit on the draw that sees a lighting change and
// on the four after it; the host sets it again after each draw.
TEST_F(Engine, RedrawCountdownAfterALightingChange) {
    start_all();
    for (const char* name : {"L", "R"}) {
        SCOPED_TRACE(name);
        kvhost::Gauge& g = gauge(name);
        host.set_cell("iNightVar", 0);
        EXPECT_EQ(fresh_draws(g, 3), "F..");  // the very first draw is fresh
        host.set_cell("iNightVar", 1);
        EXPECT_EQ(fresh_draws(g, 7), "FFFFF..");
        EXPECT_EQ(g.state(lit(g)).value[0], 1);
        EXPECT_TRUE(self_lit(lit(g)));
        // 1 -> 2, then back to 1 on the third draw: the countdown starts again.
        host.set_cell("iNightVar", 2);
        EXPECT_EQ(fresh_draws(g, 2), "FF");
        host.set_cell("iNightVar", 1);
        EXPECT_EQ(fresh_draws(g, 7), "FFFFF..");
        // The module clears the bit on service 10 and never sets it.
        host.set_cell("iNightVar", 0);
        g.root()->image_flags |= kv::kRedraw;
        g.service(10);
        EXPECT_FALSE(g.root()->image_flags & kv::kRedraw);
        g.service(10);
        EXPECT_FALSE(g.root()->image_flags & kv::kRedraw);
        EXPECT_EQ(g.root()->image_flags, 0x2u);
        fresh_draws(g, 6);
        g.root()->image_flags &= ~kv::kRedraw;
        g.service(10);
        EXPECT_FALSE(g.root()->image_flags & kv::kRedraw);
        g.root()->image_flags |= kv::kRedraw;
        g.service(10);
        EXPECT_TRUE(g.root()->image_flags & kv::kRedraw);
    }
    // Gauges 1 and 2 have no countdown.
    host.set_cell("iNightVar", 2);
    gauge("1").update();
    gauge("1").update();
    EXPECT_FALSE(gauge("1").background_fresh());
}

TEST_F(Engine, ServiceFourteenDuringACountdownKeepsItRunning) {
    start_all();
    kvhost::Gauge& g = gauge("L");
    host.set_cell("iNightVar", 0);
    g.update();
    host.set_cell("iNightVar", 1);
    g.update();  // change seen: 5
    g.update();  // 4
    EXPECT_TRUE(g.background_fresh());
    // A change just before a service 14 is taken as the last level seen.
    host.set_cell("iNightVar", 2);
    g.service(14);
    EXPECT_EQ(fresh_draws(g, 5), "FFF..");  // 3, 2, 1: the countdown went on, no restart
    // Without a change, service 14 starts nothing.
    g.service(14);
    g.update();
    EXPECT_FALSE(g.background_fresh());
}

TEST_F(Engine, UnconnectedLightingStartsNoCountdown) {
    for (kvhost::Gauge* g : module.gauges()) g->start();
    EXPECT_EQ(fresh_draws(gauge("R"), 5), "F....");  // only the first draw
    // Before any service 14 the cell is unnamed: a registered level still reads 0.
    kvhost::Host h;
    kvhost::Module& m = h.load_module("engine");
    h.set_cell("iNightVar", 2);
    kvhost::Gauge& fresh = m.gauge("L");
    fresh.update();
    fresh.update();
    EXPECT_FALSE(fresh.background_fresh());
}

}  // namespace
