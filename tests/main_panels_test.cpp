// The rows both main panels build from the kit (main_panels.h): each family
// serves the captain's panel and the flight officer's with their own cells,
// places and bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/host.h"

namespace {

// Screen y grows downward, so atan2 already turns clockwise; negative results are lifted into 0 to
// 360. The offset (-6, -21) gives about -105.9 and returns about 254.1.
double angle_to(double px, double py, double x, double y) {
    const double a = std::atan2(y - py, x - px) * 180.0 / M_PI;
    return a < 0 ? a + 360.0 : a;
}
// The distance between two angles the short way round: 350 and 10 are 20 apart, not 340. Without
// it, a needle at 0 and an expected 360 would look like a full turn of error.
double apart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// One panel module in a host of its own. The tests build a new one for each table row, so cell
// values set for the left panel can't reach the right one.
struct Panel {
    const char* module;
    kvhost::Host host;
    kvhost::Gauge* main = nullptr;

    explicit Panel(const char* m) : module(m) {
        main = &host.load_module(m).gauge("Main");
        main->service(14);  // nothing registered yet: each cell connects on its first use after set()
    }
    // Returns the first match in drawing order. A missing bitmap records a failure and yields a
    // blank static element, so callers can read fields without a null check.
    kv::ElementHeader* element(uint32_t bitmap) {
        for (auto [e, depth] : main->elements())
            if (e->bitmap == bitmap) return e;
        ADD_FAILURE() << module << ": no element of bitmap " << bitmap;
        static kv::ElementHeader none{};
        return &none;
    }
    void set(const std::string& cell, double v) { host.set_cell(cell, v); }
    // Gives a needle with a limited turn per update enough updates to reach its target before its
    // angle is read.
    void settle() {
        for (int i = 0; i < 120; ++i) main->update();
    }
    double angle(uint32_t bitmap) { return *main->state(element(bitmap)).angle; }
    // k picks the callback's value: these tests read 0 for needles and 1 for the drums, which move
    // vertically.
    double value(uint32_t bitmap, int k = 0) { return main->state(element(bitmap)).value[k]; }
    bool hidden(uint32_t bitmap) { return element(bitmap)->image_flags & kv::kHidden; }
};

// pair_needle: the horizontal situation indicator's needles and the radio
// magnetic indicators' pointers, each about its own panel's pivot.
TEST(MainPanelRows, PairNeedlesTurnAboutEachPanelsOwnPivot) {
    const struct {
        const char* module;
        uint32_t course_day, course_lit, arrow_day;
        int pivot_x, pivot_y;
        uint32_t rmi_card;
        int rmi_x, rmi_y;
    } panels[] = {{"left", 1189, 1211, 1192, 748, 1033, 1167, 388, 1111},
                  {"right", 1225, 1249, 1228, 963, 1040, 1200, 1165, 1112}};
    for (const auto& p : panels) {
        Panel panel(p.module);
        // Cells set here reach the elements only on the next update, so each change of the gate
        // below is followed by one before the flags are read.
        panel.set("f004Main3Var", 30);
        panel.set("b004Main1Var", 0.0);
        panel.set("f012Main3Var", 77);
        panel.main->update();
        // The needle's callback hands over the course negated: 30 in the cell reads -30, on the
        // day and the lit picture alike.
        EXPECT_EQ(panel.value(p.course_day), -30) << p.module;
        EXPECT_EQ(panel.value(p.course_lit), -30) << p.module;
        EXPECT_EQ(panel.element(p.course_day)->x, p.pivot_x) << p.module;
        EXPECT_EQ(panel.element(p.course_day)->y, p.pivot_y) << p.module;
        EXPECT_TRUE(panel.hidden(p.arrow_day)) << p.module << ": the arrow's gate is 0";
        panel.set("b004Main1Var", 1.0);
        panel.main->update();
        EXPECT_FALSE(panel.hidden(p.arrow_day)) << p.module;
        EXPECT_EQ(panel.value(p.rmi_card), 77) << p.module;
        EXPECT_EQ(panel.element(p.rmi_card)->x, p.rmi_x) << p.module;
        EXPECT_EQ(panel.element(p.rmi_card)->y, p.rmi_y) << p.module;
    }
}

// CardRmi: a card carrying three pointers, each on its own cell.
TEST(MainPanelRows, CardRmiCarriesItsThreePointersOnTheirOwnCells) {
    const struct {
        const char* module;
        const char* cells[4];  // card, small needle, wide, thin
        uint32_t lit_card, bitmaps[4];
    } panels[] = {
        {"left", {"f011Main4Var", "f011Main3Var", "f011Main2Var", "f011Main1Var"}, 1228, {1223, 1222, 1221, 1220}},
        {"right", {"f078Main4Var", "f078Main3Var", "f078Main2Var", "f078Main1Var"}, 1267, {1262, 1261, 1260, 1259}},
    };
    for (const auto& p : panels) {
        Panel panel(p.module);
        // The four cells get 10, 20, 30 and 40, so a pointer wired to its neighbour's cell shows a
        // wrong number.
        for (int k = 0; k < 4; ++k) panel.set(p.cells[k], 10.0 * (k + 1));
        panel.main->update();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(panel.value(p.bitmaps[k]), 10.0 * (k + 1)) << p.module << " " << k;
        kv::ElementHeader** under = panel.element(p.lit_card)->children;
        ASSERT_NE(under, nullptr) << p.module;
        // Only the first child is compared: it must be the small needle, the second entry of the
        // row.
        EXPECT_EQ(under[0], panel.element(p.bitmaps[1])) << p.module << ": the pointers hang under the lit card";
    }
}

// kTenPositionWheel: one scale about each panel's wheel pivot.
TEST(MainPanelRows, TenPositionWheelPointsAlikeAboutEachPivot) {
    const struct {
        const char* module;
        uint32_t wheel;
        int px, py;
    } panels[] = {{"left", 1168, 418, 1089}, {"right", 1206, 1195, 1090}};
    // Points are offsets from the pivot, so one list serves both panels. Position 0 lies at (-24,
    // 0), which is 180 degrees, and position 5 at (21, 0), which is 0.
    const struct {
        double position;
        int dx, dy;
    } points[] = {{0, -24, 0}, {2, -6, -21}, {5, 21, 0}, {9, -19, 11}};
    for (const auto& p : panels) {
        Panel panel(p.module);
        for (const auto& q : points) {
            panel.set("f012Main4Var", q.position);
            // The angle is compared only after the wheel has had time to arrive, as each position
            // may be far from the last.
            panel.settle();
            EXPECT_LT(apart(panel.angle(p.wheel), angle_to(0, 0, q.dx, q.dy)), 1e-6)
                << p.module << " at " << q.position;
        }
    }
}

// The selector rows: exactly one of the four knob pictures shows, pointing at
// the position on the panel's own dial.
TEST(MainPanelRows, SelectorShowsOneOfItsOwnKnobsAtItsOwnPoints) {
    const struct {
        const char* module;
        uint32_t knobs[4];  // day 0-1, day 2-3, lit 0-1, lit 2-3
        int px, py;
        int points[4][2];
    } panels[] = {
        {"left", {1038, 1040, 1039, 1041}, 1068, 882, {{1027, 903}, {1030, 854}, {1109, 858}, {1108, 899}}},
        {"right", {1021, 1023, 1022, 1024}, 1279, 890, {{1241, 911}, {1243, 862}, {1322, 866}, {1321, 908}}},
    };
    for (const auto& p : panels) {
        Panel panel(p.module);
        for (int level : {0, 2})
            for (int pos = 0; pos <= 3; ++pos) {
                panel.set("iNightVar", level);
                panel.set("i037MainVar", pos);
                panel.main->update();
                // Night adds 2 to the index and positions 2 and 3 add 1: level 2 at position 3
                // picks knobs[3], which is 1041 on the left panel. The other three must all be
                // hidden.
                const uint32_t want = p.knobs[(level > 0 ? 2 : 0) + (pos >= 2 ? 1 : 0)];
                for (uint32_t k : p.knobs)
                    EXPECT_EQ(panel.hidden(k), k != want) << p.module << " level " << level << " position " << pos;
                // A single update was made, so the knob has to stand at its new point at once. The
                // expected angle runs from the knob's pivot to the dial point in panel
                // coordinates.
                EXPECT_LT(apart(panel.angle(want), angle_to(p.px, p.py, p.points[pos][0], p.points[pos][1])), 1e-6)
                    << p.module << " position " << pos;
            }
    }
}

// The altimeter, airspeed and radar shapes: the same readings on both panels'
// own drums and needles.
TEST(MainPanelRows, SharedValueShapesReadAlikeOnBothPanels) {
    const struct {
        const char* module;
        uint32_t hundreds, thousands, symbol, pressure_tens, airspeed_long, airspeed_short, radar;
    } panels[] = {{"left", 1084, 1086, 1088, 1092, 1077, 1078, 1145},
                  {"right", 1113, 1115, 1117, 1121, 1106, 1107, 1174}};
    for (const auto& p : panels) {
        Panel panel(p.module);
        panel.set("f019Main1Var", 23456);
        panel.set("f019Main2Var", 2992);
        panel.set("f018MainVar", 720);
        panel.set("f013MainVar", 8000);
        panel.main->update();
        // For 23456 the hundreds drum moves continuously and shows 456 / 100 = 4.56, hence the
        // tolerance. The thousands drum holds the whole digit 3.
        EXPECT_NEAR(panel.value(p.hundreds, 1), 4.56, 1e-9) << p.module;
        EXPECT_EQ(panel.value(p.thousands, 1), 3) << p.module;
        EXPECT_EQ(panel.value(p.symbol, 1), 4) << p.module << ": digit 2 is strip frame 4";
        // The tens digit of 2992.
        EXPECT_EQ(panel.value(p.pressure_tens, 1), 9) << p.module;
        // The cell holds 720, yet the short needle reads 600, so the speed is held there; the long
        // needle counts the same 600 as one full turn and returns to 0.
        EXPECT_EQ(panel.value(p.airspeed_long), 0) << p.module << ": 600 is a whole turn";
        EXPECT_EQ(panel.value(p.airspeed_short), 600) << p.module;
        // 8000 is held at the 5000 end of the scale.
        EXPECT_EQ(panel.value(p.radar), 5000) << p.module;
        panel.set("f019Main1Var", -300);
        panel.main->update();
        EXPECT_EQ(panel.value(p.symbol, 1), 1) << p.module << ": below zero shows the minus symbol";
    }
}

}  // namespace
