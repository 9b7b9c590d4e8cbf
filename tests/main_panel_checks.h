// Checks the captain's and the flight officer's panel tests share: needle
// directions, the action-area list, hostile cell values.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"

namespace main_panels {

// Clockwise screen angle from a pivot to a point, in degrees, 0 at 3 o'clock.
inline double angle_to(double px, double py, double x, double y) {
    const double a = std::atan2(y - py, x - px) * 180.0 / M_PI;
    return a < 0 ? a + 360.0 : a;
}
inline double turn(double a) { return std::fmod(std::fmod(a, 360.0) + 360.0, 360.0); }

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
