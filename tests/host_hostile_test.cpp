// The stand-in host on records that break the rules: it must not crash, hang,
// or read past the end of a list, and it keeps to the limits the records have.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "host/host.h"

namespace {

class HostileTest : public ::testing::Test {
protected:
    HostileTest() {
        host.art_dir = ::testing::TempDir() + "/no-art";
        host.register_cell("iCountVar");
        host.register_cell("iHitsVar");
        host.register_cell("fOddVar");
    }
    kvhost::Host host;
    kvhost::Module& module = host.load(KORVAN_TEST_MODULES_DIR "/korvan_fixture_hostile.so");

    static std::vector<uint32_t> bitmaps(kvhost::Gauge& g) {
        std::vector<uint32_t> out;
        for (const auto& [e, depth] : g.elements()) out.push_back(e->bitmap);
        return out;
    }
    static std::vector<uint32_t> drawn(kvhost::Gauge& g) {
        std::vector<uint32_t> out;
        for (const kvhost::DrawOp& op : g.scene().ops) out.push_back(op.bitmap);
        return out;
    }
};

TEST_F(HostileTest, AnElementListedTwiceOrLeadingBackUpIsWalkedOnce) {
    kvhost::Gauge& g = module.gauge("repeated");
    g.start();
    g.update();
    const auto elements = g.elements();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(bitmaps(g), (std::vector<uint32_t>{200, 210, 220}));
    EXPECT_EQ(elements[1].second, 1);
    EXPECT_EQ(elements[2].second, 1);
    // One callback call per update, and one picture per element.
    EXPECT_EQ(host.cell("iCountVar"), 1);
    g.update();
    EXPECT_EQ(host.cell("iCountVar"), 2);
    EXPECT_EQ(drawn(g), (std::vector<uint32_t>{200, 210, 220}));
}

TEST_F(HostileTest, AChildListIsReadForAtMost120Entries) {
    kvhost::Gauge& g = module.gauge("long");
    g.start();
    g.update();
    const std::vector<uint32_t> ids = bitmaps(g);
    ASSERT_EQ(ids.size(), 121u);  // the root and its 120 children
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 399u), 0);
    EXPECT_EQ(host.cell("iCountVar"), 0);  // the entry past the limit is never called
}

TEST_F(HostileTest, GaugesWithoutARootStartUpdateAndDrawNothing) {
    for (const char* name : {"no_list", "empty"}) {
        kvhost::Gauge& g = module.gauge(name);
        EXPECT_EQ(g.root(), nullptr) << name;
        g.start();
        g.update();
        EXPECT_TRUE(g.elements().empty()) << name;
        EXPECT_TRUE(g.scene().ops.empty()) << name;
        const auto [w, h] = g.design_size();
        EXPECT_GT(w, 0) << name;
        EXPECT_GT(h, 0) << name;
    }
}

TEST_F(HostileTest, ARootThatIsNotAStaticImageKeepsItsRecord) {
    kvhost::Gauge& g = module.gauge("icon_root");
    g.start();
    // The installed-image pointer belongs in a static's word 15; in an icon that
    // word is its source variable, which must stay as the module laid it out.
    const auto* icon = reinterpret_cast<const kv::IconElement*>(g.root());
    EXPECT_EQ(icon->source.id, 0);
    EXPECT_EQ(icon->source.value_ptr, nullptr);
    g.update();
    EXPECT_EQ(drawn(g), (std::vector<uint32_t>{500}));
}

TEST_F(HostileTest, AGaugeWithoutANameIsListedUnderTheEmptyName) {
    const auto gauges = module.gauges();
    ASSERT_EQ(gauges.size(), 9u);
    EXPECT_STREQ(gauges[6]->name(), "");
    EXPECT_EQ(module.find_gauge("absent"), nullptr);
    EXPECT_EQ(&module.gauge("mouse"), gauges[7]);
}

TEST_F(HostileTest, TablesOfNoOrOneEntryAndValuesThatAreNotNumbers) {
    kvhost::Gauge& g = module.gauge("dials");
    g.start();
    auto angle = [&](size_t child) { return *g.state(g.root()->children[child]).angle; };
    auto icon_ops = [&] {
        size_t n = 0;
        for (const kvhost::DrawOp& op : g.scene().ops) n += op.element == g.root()->children[3];
        return n;
    };
    const double nan = std::nan(""), inf = INFINITY;
    const struct {
        double value;
        double no_entries, one_entry, limited;  // needle angles after the update
        size_t icons;                           // icon pictures drawn
    } cases[] = {
        {30, 30, 90, 30, 0},     // first update: the limited needle is placed at once
        {40, 40, 90, 36, 0},     // no entries: the value is the angle; one entry: its point
        {nan, 40, 90, 36, 0},    // not a number: every needle stays, the icon draws nothing
        {inf, 40, 90, 36, 0},
        {-inf, 40, 90, 36, 0},
        {1, 1, 90, 30, 1},
    };
    for (const auto& c : cases) {
        host.set_cell("fOddVar", c.value);
        g.update();
        EXPECT_DOUBLE_EQ(angle(0), c.no_entries) << c.value;
        EXPECT_DOUBLE_EQ(angle(1), c.one_entry) << c.value;
        EXPECT_DOUBLE_EQ(angle(2), c.limited) << c.value;
        EXPECT_EQ(icon_ops(), c.icons) << c.value;
    }
}

TEST_F(HostileTest, MouseListEndsWithItsOuterParentAndFarBoxesStillHit) {
    kvhost::Gauge& g = module.gauge("mouse");
    g.start();
    EXPECT_EQ(g.areas().size(), 3u);  // not the area listed after the close
    const struct {
        int32_t x, y;
        int hits;
    } cases[] = {
        {20, 20, 1},                  // the ordinary area
        {150, 150, 0},                // only the area past the list's close lies here
        {INT_MAX - 1, 5, 1},          // box reaching past the largest coordinate
        {INT_MAX - 1, 105, 1},        // the same inside a nested parent
        {INT_MAX - 60, 5, 0},         // left of the far box
    };
    for (const auto& c : cases) {
        host.set_cell("iHitsVar", 0);
        g.click(c.x, c.y);
        EXPECT_EQ(host.cell("iHitsVar"), c.hits) << c.x << ", " << c.y;
    }
    EXPECT_EQ(g.tooltip(INT_MAX - 1, 110), "Far");
    EXPECT_EQ(g.tooltip(INT_MAX - 1, 99), std::nullopt);
}

}  // namespace
