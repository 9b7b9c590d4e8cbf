// The stand-in host on records that break the rules: it must not crash, hang,
// or read past the end of a list, and it keeps to the limits the records have.
#include <gtest/gtest.h>

#include <climits>

#include "host/host.h"

namespace {

class HostileTest : public ::testing::Test {
protected:
    HostileTest() {
        host.art_dir = ::testing::TempDir() + "/no-art";
        host.register_cell("iCountVar");
        host.register_cell("iHitsVar");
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
    ASSERT_EQ(gauges.size(), 8u);
    EXPECT_STREQ(gauges[6]->name(), "");
    EXPECT_EQ(module.find_gauge("absent"), nullptr);
    EXPECT_EQ(&module.gauge("mouse"), gauges[7]);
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
