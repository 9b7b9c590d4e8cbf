// Checks the captain's and the flight officer's panel tests share: the
// fixture of a panel module's one gauge, its root and overlay, its connect
// routine, needle directions, the mouse lists, hostile cell values.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "tests/connect_log.h"

namespace main_panels {

// Clockwise screen angle from a pivot to a point, in degrees, 0 at 3 o'clock.
inline double angle_to(double px, double py, double x, double y) {
    const double a = std::atan2(y - py, x - px) * 180.0 / M_PI;
    return a < 0 ? a + 360.0 : a;
}
inline double turn(double a) { return std::fmod(std::fmod(a, 360.0) + 360.0, 360.0); }

// A main panel module's gauge Main in a host of its own, with the cells it
// connects, in its connect order.
class PanelTest : public ::testing::Test {
protected:
    PanelTest(const char* module_name, const std::vector<std::string>& connect_order)
        : module(host.load_module(module_name)), main(module.gauge("Main")), order(connect_order) {}

    kvhost::Host host;
    kvhost::Module& module;
    kvhost::Gauge& main;
    const std::vector<std::string>& order;

    // Every cell of the connect list registered (but `leave_out`), then started.
    void start(const std::string& leave_out = "") {
        for (const std::string& n : order)
            if (n != leave_out) host.register_cell(n);
        main.start();
    }
    // The k-th element of that bitmap in drawing order.
    kv::ElementHeader* element(uint32_t bitmap, int k = 0) {
        for (auto [e, depth] : main.elements())
            if (e->bitmap == bitmap && k-- == 0) return e;
        ADD_FAILURE() << "no element of bitmap " << bitmap;
        static kv::ElementHeader none{};
        return &none;
    }
    // Value v of the k-th such element's callbacks on a fresh update.
    double shown(uint32_t bitmap, int k = 0, int v = 0) {
        main.update();
        return main.state(element(bitmap, k)).value[v];
    }
    bool hidden(uint32_t bitmap, int k = 0) { return element(bitmap, k)->image_flags & kv::kHidden; }
    bool self_lit(uint32_t bitmap, int k = 0) { return element(bitmap, k)->image_flags & kv::kSelfLit; }
    // The needle's angle once its turn limit has let it get there.
    double settled_angle(uint32_t bitmap) {
        for (int i = 0; i < 120; ++i) main.update();
        return turn(*main.state(element(bitmap)).angle);
    }
    static void centre(kvhost::Gauge& g, int x, int y, int w, int h) { g.press(x + w / 2, y + h / 2); }

    // The one gauge Main, 1600 mm, its panel picture 1000 as the root with
    // the two-frame night overlay 1001 as its only child.
    void expect_main_over_night_overlay() {
        auto gauges = module.gauges();
        ASSERT_EQ(gauges.size(), 1u);
        kv::GaugeHeader* h = gauges[0]->header();
        EXPECT_STREQ(h->name, "Main");
        EXPECT_EQ(h->default_size, 1600u);
        EXPECT_EQ(h->elements[1], nullptr);
        kv::ElementHeader* root = main.root();
        EXPECT_EQ(root->kind, kv::kStaticImage);
        EXPECT_EQ(root->bitmap, 1000u);
        EXPECT_EQ(root->image_flags, 0x3u);
        ASSERT_NE(root->children, nullptr);
        auto* overlay = reinterpret_cast<kv::IconElement*>(root->children[0]);
        EXPECT_EQ(root->children[1], nullptr);
        EXPECT_EQ(overlay->header.bitmap, 1001u);
        EXPECT_EQ(overlay->frames, 2u);
        EXPECT_EQ(overlay->header.image_flags, 0x7u);
    }

    // No other service connects; `first` connects the whole list in order,
    // once: later 0s and 14s (and the panel's opening and closing) connect
    // nothing.
    void expect_connects_once_in_order(int first) {
        test_logs::ConnectLog connects(host);
        std::vector<std::string>& log = connects.names;
        for (const std::string& n : order) host.register_cell(n);
        for (int s : {1, 2, 3, 6, 10, 16, 17, 18}) main.service(s);
        EXPECT_TRUE(log.empty()) << "first stray connect: " << (log.empty() ? "" : log[0]);
        main.service(first);
        EXPECT_EQ(log, order);
        log.clear();
        for (int i = 0; i < 5; ++i)
            for (int s : {0, 14, 16, 17}) main.service(s);
        EXPECT_TRUE(log.empty());
    }

    // The mouse list opens with the outer parent (the whole gauge), then the
    // first tooltip parent and its tooltip.
    void expect_list_opens_with_outer_parent() {
        const kv::MouseRect* list = main.header()->mouse;
        EXPECT_EQ(list[0].kind, kv::kMouseParent);
        EXPECT_EQ(list[0].width, 0);
        EXPECT_EQ(list[1].kind, kv::kMouseParent);
        EXPECT_EQ(list[2].kind, kv::kMouseTooltip);
    }
};

// One action area as the list should hold it.
struct AreaSpec {
    int x, y, w, h;
    uint32_t events;
    int cursor;
};
inline void expect_areas(kvhost::Gauge& g, const std::vector<AreaSpec>& expected) {
    const auto& areas = g.areas();
    ASSERT_EQ(areas.size(), expected.size());
    for (size_t i = 0; i < areas.size(); ++i) {
        EXPECT_EQ(areas[i].x, expected[i].x) << i;
        EXPECT_EQ(areas[i].y, expected[i].y) << i;
        EXPECT_EQ(areas[i].width, expected[i].w) << i;
        EXPECT_EQ(areas[i].height, expected[i].h) << i;
        EXPECT_EQ(areas[i].rect->events, expected[i].events) << i;
        EXPECT_EQ(areas[i].rect->cursor, expected[i].cursor) << i;
    }
}

// Every cell set to hostile values in turn (NaN, infinities, extremes; the
// integer cells to their extremes and out-of-range positions): every callback
// value is finite, every icon frame -1 or a frame of its icon, and no tooltip
// prints a number that is not one.
inline void expect_defined_under_hostile_values(kvhost::Host& host, kvhost::Gauge& g,
                                                const std::vector<std::string>& cells) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const double reals[] = {nan, inf, -inf, 1e308, -1e308, 4.9e-324};
    const double ints[] = {2147483647.0, -2147483648.0, 0, 1, -1, 3};
    for (size_t k = 0; k < std::size(reals); ++k) {
        for (const std::string& n : cells) host.set_cell(n, kvhost::cell_holds_double(n) ? reals[k] : ints[k]);
        g.update();
        for (auto [e, depth] : g.elements()) {
            const auto& st = g.state(e);
            for (double v : st.value) EXPECT_TRUE(std::isfinite(v)) << "bitmap " << e->bitmap << " case " << k;
            if (e->kind == kv::kIcon && reinterpret_cast<kv::IconElement*>(e)->callback) {
                const double f = st.value[0];
                EXPECT_TRUE(f == -1 ||
                            (f >= 0 && f < reinterpret_cast<kv::IconElement*>(e)->frames && f == std::floor(f)))
                    << "icon " << e->bitmap << " frame " << f << " case " << k;
            }
        }
        for (const auto& t : g.tooltip_areas()) {
            const std::string text = *g.tooltip(t.x + 1, t.y + 1);
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
            EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        }
    }
}

}  // namespace main_panels
