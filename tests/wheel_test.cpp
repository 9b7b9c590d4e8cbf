// korvan_wheel through the stand-in host: gauge table, services and frames.
#include <gtest/gtest.h>

#include <functional>

#include "host/host.h"

namespace {

// GoogleTest builds a new fixture for each test, so a test starts with its own host and its own
// load of the wheel, and cells set in one test do not reach the next.
class WheelTest : public ::testing::Test {
protected:
    // The host must stay declared before the module reference, because members are initialised in
    // declaration order and the reference comes from a call on the host.
    kvhost::Host host;
    kvhost::Module& module = host.load_module("wheel");

    // The one icon under the invisible background.
    kv::ElementHeader* icon(kvhost::Gauge& g) { return g.root()->children[0]; }
    // The frame comes from the gauge's state for the icon, while the self-lit flag below sits in
    // the icon's own record. An update has to set both.
    double frame(kvhost::Gauge& g) { return g.state(icon(g)).value[0]; }
    bool self_lit(kvhost::Gauge& g) { return icon(g)->image_flags & kv::kSelfLit; }
};

TEST_F(WheelTest, ModuleExportsItsTwoGaugesInOrder) {
    ASSERT_NE(module.import_table(), nullptr);
    EXPECT_EQ(module.import_table()->import_id, 0x0Fu);
    EXPECT_EQ(module.import_table()->panels, host.panels());
    EXPECT_EQ(module.linkage()->module_id, 0x13u);
    EXPECT_EQ(module.linkage()->version, 0x900u);
    auto gauges = module.gauges();
    ASSERT_EQ(gauges.size(), 2u);
    EXPECT_STREQ(gauges[0]->name(), "Main");
    EXPECT_STREQ(gauges[1]->name(), "Right");
    for (auto* g : gauges) {
        EXPECT_EQ(g->header()->version, 0x320u);
        EXPECT_EQ(g->header()->default_size, 790u);
        EXPECT_EQ(g->header()->mouse, nullptr);
        EXPECT_EQ(g->header()->elements[1], nullptr);
    }
}

TEST_F(WheelTest, RecordsAreAnInvisibleBackgroundWithOneTwoFrameIcon) {
    const struct {
        const char* gauge;
        uint32_t bitmap;
    } cases[] = {{"Main", 1000}, {"Right", 1002}};
    // Background and icon name the same bitmap within a gauge, so one number per case checks both.
    for (const auto& c : cases) {
        kvhost::Gauge& g = module.gauge(c.gauge);
        kv::ElementHeader* bg = g.root();
        EXPECT_EQ(bg->kind, kv::kStaticImage);
        EXPECT_EQ(bg->bitmap, c.bitmap);
        EXPECT_EQ(bg->image_flags, 0x40000003u);
        // The icon record begins with its element header, which is why the header pointer can be
        // read as the larger type. The kind is checked before the icon's own fields.
        auto* ic = reinterpret_cast<kv::IconElement*>(icon(g));
        EXPECT_EQ(ic->header.kind, kv::kIcon);
        EXPECT_EQ(ic->header.bitmap, c.bitmap);
        EXPECT_EQ(ic->header.gauge, g.header());
        EXPECT_EQ(ic->frames, 2u);
        EXPECT_EQ(ic->switch_mode, 3u);
        EXPECT_EQ(ic->header.image_flags, 0x83u);
        EXPECT_EQ(bg->children[1], nullptr);
    }
}

TEST_F(WheelTest, LightingCellChoosesTheFrameAndTheSelfLitFlag) {
    // The cell is registered before the gauges start, because a gauge that connects while it is
    // missing goes on reading 0.
    host.register_cell("bWheelNightVar");
    for (auto* g : module.gauges()) g->start();
    // Any nonzero value, -1 included, picks frame 1. The closing 0 follows a lit case, so it shows
    // that the flag is cleared again and not only set.
    const struct {
        int value;
        double frame;
        bool lit;
    } cases[] = {{0, 0, false}, {1, 1, true}, {2, 1, true}, {-1, 1, true}, {0, 0, false}};
    for (const auto& c : cases) {
        host.set_cell("bWheelNightVar", c.value);
        for (auto* g : module.gauges()) {
            g->update();
            EXPECT_EQ(frame(*g), c.frame) << g->name() << " at " << c.value;
            EXPECT_EQ(self_lit(*g), c.lit) << g->name() << " at " << c.value;
            // With the self-lit bit masked out the flags must still be 0x83, so switching the
            // light leaves the other bits alone.
            EXPECT_EQ(icon(*g)->image_flags & ~kv::kSelfLit, 0x83u);
        }
    }
}

TEST_F(WheelTest, BeforeAnyConnectOrWithoutTheCellTheWheelIsUnlit) {
    // The cell holds 1 from the start, so an unlit result can only come from a missing connection.
    host.set_cell("bWheelNightVar", 1);
    kvhost::Gauge& main = module.gauge("Main");
    // Updates before service 14: the cell is unnamed and reads 0.
    main.update();
    EXPECT_EQ(frame(main), 0);
    EXPECT_FALSE(self_lit(main));
    main.service(14);
    main.update();
    EXPECT_EQ(frame(main), 1);
    // Only service 14 connects; others change nothing.
    kvhost::Gauge& right = module.gauge("Right");
    for (int s : {0, 1, 2, 3, 6, 10, 16, 17, 18}) right.service(s);
    right.update();
    EXPECT_EQ(frame(right), 0);
    // Each gauge has its own cell: Main's connect did not name Right's.
    host.unregister_cell("bWheelNightVar");
    // Main was lit a moment ago. Connecting again with the cell gone must drop the old connection,
    // and the next update falls back to frame 0.
    main.service(14);
    main.update();
    EXPECT_EQ(frame(main), 0);
    EXPECT_FALSE(self_lit(main));
}

TEST_F(WheelTest, StandardRoutinesServeTheFirstGaugesRoot) {
    kvhost::Gauge& right = module.gauge("Right");
    right.update();
    EXPECT_EQ(host.last_element_list_root, module.gauge("Main").root());
    // Each of the seven, called through the second gauge's header.
    kv::GaugeHeader* h = right.header();
    // The routines are called straight from the header, without the host's gauge object. The two
    // that take an argument are wrapped so that all seven fit one signature.
    const std::function<void()> routines[] = {h->query, [h] { h->install(372); }, h->initialize, h->update,
                                              [h] { h->generate(1); }, h->draw, h->kill};
    for (size_t i = 0; i < std::size(routines); ++i) {
        // Clearing the root first keeps the previous routine's value from passing for this one's,
        // and the counter shows exactly one call was made.
        host.last_element_list_root = nullptr;
        const uint64_t before = host.calls.element_list;
        routines[i]();
        EXPECT_EQ(host.calls.element_list, before + 1) << "routine " << i;
        EXPECT_EQ(host.last_element_list_root, module.gauge("Main").root()) << "routine " << i;
    }
}

TEST_F(WheelTest, GaugesIgnoreThePointer) {
    host.set_cell("bWheelNightVar", 0);
    for (auto* g : module.gauges()) {
        g->start();
        EXPECT_TRUE(g->areas().empty());
        g->move(100, 100);
        g->click(100, 100);
        g->leave();
        EXPECT_FALSE(g->tooltip(100, 100).has_value());
    }
    EXPECT_EQ(host.cell("bWheelNightVar"), 0);
    EXPECT_TRUE(host.key_events.empty());
}

TEST_F(WheelTest, ModulesLoadedTogetherShareOneRegistry) {
    // A second copy of this module and another module in the same host: each
    // has its own statics, and all of them meet in the host's cells.
    kvhost::Module& second = host.load_module("korvan_wheel");
    kvhost::Module& panel = host.load_module("panel");
    ASSERT_EQ(host.modules().size(), 3u);
    host.register_cell("bWheelNightVar");
    host.register_cell("iNightVar");
    for (kvhost::Module* m : {&module, &second, &panel})
        for (auto* g : m->gauges()) g->start();

    host.set_cell("bWheelNightVar", 1);
    for (kvhost::Module* m : {&module, &second}) {
        kvhost::Gauge& g = m->gauge("Right");
        g.update();
        EXPECT_EQ(frame(g), 1) << m->name();
    }
    EXPECT_NE(module.gauge("Main").root(), second.gauge("Main").root());

    kvhost::Gauge& oh_up = panel.gauge("oh_up");
    kv::ElementHeader* overlay = oh_up.root()->children[0];
    oh_up.update();
    // The overlay stays at -1 although bWheelNightVar is already 1: the panel follows iNightVar,
    // and moves to 0 only when that is set.
    EXPECT_EQ(oh_up.state(overlay).value[0], -1);
    host.set_cell("iNightVar", 1);
    oh_up.update();
    EXPECT_EQ(oh_up.state(overlay).value[0], 0);
}

}  // namespace
