// korvan_panel's lever gauges rud and flaps through the stand-in host: scales
// from the installed height, throttle, condition and flap key events with
// their clamps, the air start, lever pictures on simulator variables, the
// three-position switches and the position copy.
#include <climits>
#include <cmath>
#include <limits>

#include "tests/panel_fixture.h"

namespace {

using kvhost::KeyEvent;

const std::vector<std::string> kRudCells = {"bNightSwRudVar", "i009SwRudVar",  "i010SwRudVar",  "i011SwRudVar",
                                            "i012SwRudVar",   "i013SwRudVar",  "i014SwRudVar",  "bAirStart1Var",
                                            "bAirStart2Var",  "bAirStart3Var", "bAirStart4Var"};

constexpr uint32_t kThrottle1 = 65820, kCondition1 = 65923, kAirStart1 = 65932, kFlaps = 65698;

class Levers : public panel_test::Panel {
protected:
    void start_rud(int32_t height = 954) { start(rud, kRudCells, 808, height); }
    void start_flaps(int32_t height = 354) { start(flaps, {"bNightSwFlaVar"}, 100, height); }
    // The gauge installed again at another height.
    void reinstall(kvhost::Gauge& g, int32_t height) {
        g.set_size(g.width(), height);
        g.service(kv::kServiceInstalled);
    }
};

TEST_F(Levers, ThrottleValueFollowsTheHeightAndTheScale) {
    start_rud();
    // Throttle 1's area starts at y 11.
    const struct {
        int32_t height;
        int y;
        int32_t sent;
    } cases[] = {
        {954, 745, -7},  {954, 0, 16383},  {954, 100, 16383 - 2200}, {800, 745, -16383},  // 745 * 2 * 22 past the stop
        {800, 100, 16383 - 4400}, {1600, 745, -7}, {801, 745, -7},  {533, 100, 16383 - 6600},
    };
    for (const auto& c : cases) {
        reinstall(rud, c.height);
        take_keys();
        rud.click(60, 11 + c.y);
        EXPECT_EQ(take_keys(), (std::vector<KeyEvent>{{kThrottle1, c.sent}})) << "height " << c.height << " y " << c.y;
    }
    // Each lever sends its own event.
    reinstall(rud, 954);
    const int x[] = {60, 120, 190, 250};
    for (uint32_t i = 0; i < 4; ++i) {
        rud.click(x[i], 11 + 745);
        EXPECT_EQ(take_keys(), (std::vector<KeyEvent>{{kThrottle1 + i, -7}}));
    }
}

TEST_F(Levers, ConditionDragPastTheTopHoldsTheAirStartUntilRelease) {
    start_rud();
    host.register_named("AirStart1", 5.0);
    for (double sim60 : {0.0, 1.0}) {
        SCOPED_TRACE(sim60);
        host.set_sim(60, sim60);
        host.sim_reads.clear();
        take_keys();
        const int32_t starts = sim60 == 0.0 ? 1 : 0;

        rud.press(430, 650);  // 50 pixels above the 700 stop at scale 1: 17483
        EXPECT_EQ(take_keys(), (std::vector<KeyEvent>{{kCondition1, 16383}, {kAirStart1, starts}}));
        EXPECT_EQ(host.cell("bAirStart1Var"), 1);
        EXPECT_EQ(host.named("AirStart1"), -25.0);
        EXPECT_EQ(host.sim_reads, (std::vector<int32_t>{60}));

        rud.drag(430, 760);  // below the stop: 16383 - 60 * 22
        EXPECT_EQ(take_keys(), (std::vector<KeyEvent>{{kCondition1, 15063}, {kAirStart1, 0}}));
        EXPECT_EQ(host.cell("bAirStart1Var"), 0);
        EXPECT_EQ(host.named("AirStart1"), 0.0);

        rud.drag(430, 650);
        take_keys();
        EXPECT_EQ(host.cell("bAirStart1Var"), 1);
        rud.release();  // beyond the stop: the top value again, and the air start ends
        EXPECT_EQ(take_keys(), (std::vector<KeyEvent>{{kCondition1, 16383}, {kAirStart1, 0}}));
        EXPECT_EQ(host.cell("bAirStart1Var"), 0);
        EXPECT_EQ(host.named("AirStart1"), 0.0);

        // Released below the stop: no lever value, the air start still ends.
        rud.press(430, 800);
        take_keys();
        rud.release();
        EXPECT_EQ(take_keys(), (std::vector<KeyEvent>{{kAirStart1, 0}}));
    }
}

TEST_F(Levers, EachConditionAreaLiesOverItsDrawnLever) {
    start_rud();
    const struct {
        int drawn_x;
        uint32_t event;
    } levers[] = {{407, 65923}, {506, 65924}, {582, 65925}, {658, 65926}};
    for (const auto& l : levers) {
        take_keys();
        rud.press(l.drawn_x + 23, 780);
        rud.drag(l.drawn_x + 23, 790);
        rud.release();
        const auto keys = take_keys();
        ASSERT_EQ(keys.size(), 5u) << l.drawn_x;  // lever and air start on press and drag, air start on release
        EXPECT_EQ(keys[0], (KeyEvent{l.event, 16383 - 80 * 22}));
        EXPECT_EQ(keys[2], (KeyEvent{l.event, 16383 - 90 * 22}));
    }
    // Right of the fourth lever there is nothing to grab.
    rud.click(750, 780);
    EXPECT_TRUE(take_keys().empty());
}

TEST_F(Levers, WithoutAUsableScaleNoLeverStartsAnEngine) {
    // Before service 3 the gauge has no scale.
    rud.service(kv::kServiceConnected);
    for (const std::string& n : kRudCells) host.register_cell(n);
    host.set_sim(60, 0.0);
    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        take_keys();
        for (int y : {0, 650, 809}) {
            rud.press(430, y);
            rud.drag(430, y / 2);
            rud.release();
            EXPECT_EQ(host.cell("bAirStart1Var"), 0) << y;
        }
        for (const KeyEvent& k : take_keys()) {
            if (k.id == kAirStart1) {
                EXPECT_EQ(k.value, 0);
            } else if (k.id == kCondition1) {
                EXPECT_EQ(k.value, 16383);
            }
        }
        rud.click(60, 11 + 745);  // the throttle at its top, as the Part has it without a scale
        EXPECT_EQ(take_keys(), (std::vector<KeyEvent>{{kThrottle1, 16383}}));
    };
    check("before service 3");
    rud.set_size(808, 954);
    rud.start();
    for (int32_t height : {0, -5, 1601, 100000, INT_MIN, INT_MAX}) {
        reinstall(rud, height);
        check("height " + std::to_string(height));
    }
    // A usable height again restores the lever.
    reinstall(rud, 954);
    rud.press(430, 650);
    EXPECT_EQ(host.cell("bAirStart1Var"), 1);
}

TEST_F(Levers, FlapLeverValueFollowsTheHeightAndTheScale) {
    start_flaps();
    const struct {
        int32_t height;
        int y;
        int32_t sent;
    } cases[] = {
        {354, 200, 16383}, {354, 0, 0}, {354, 100, 9100}, {177, 50, 9100}, {708, 200, 9100},
        {0, 200, 0},       {-3, 200, 0},  // no scale: as before service 3
    };
    for (const auto& c : cases) {
        reinstall(flaps, c.height);
        take_keys();
        flaps.click(40, 70 + c.y);  // press and release: the value twice
        EXPECT_EQ(take_keys(), (std::vector<KeyEvent>{{kFlaps, c.sent}, {kFlaps, c.sent}}))
            << "height " << c.height << " y " << c.y;
    }
}

TEST_F(Levers, PointerFarOutsideKeepsEveryKeyValueInItsRange) {
    start_rud();
    start_flaps();
    host.set_sim(60, 0.0);
    const int32_t far[] = {INT_MIN, -100000, -1, 100000, INT_MAX};
    const struct {
        kvhost::Gauge* gauge;
        int x, y;
    } levers[] = {{&rud, 60, 20}, {&rud, 430, 700}, {&flaps, 40, 100}};
    for (const auto& l : levers)
        for (int32_t fx : far)
            for (int32_t fy : far) {
                l.gauge->press(l.x, l.y);
                l.gauge->drag(fx, fy);
                l.gauge->release();
            }
    const auto keys = take_keys();
    ASSERT_FALSE(keys.empty());
    bool top = false, bottom = false;
    for (const KeyEvent& k : keys) {
        if (k.id == kFlaps) {
            EXPECT_GE(k.value, 0);
            EXPECT_LE(k.value, 16383);
        } else if (k.id == kAirStart1) {
            EXPECT_TRUE(k.value == 0 || k.value == 1) << k.value;
        } else {
            EXPECT_GE(k.value, -16383) << k.id;
            EXPECT_LE(k.value, 16383) << k.id;
            top |= k.value == 16383;
            bottom |= k.value == -16383;
        }
    }
    EXPECT_TRUE(top && bottom) << "the far points reach both stops";
}

TEST_F(Levers, LeverPicturesFollowTheirSimulatorVariables) {
    start_rud();
    start_flaps();
    host.register_named("AirStart1");
    auto slider = [](kv::ElementHeader* e) { return reinterpret_cast<kv::SliderElement*>(e); };

    // Throttle 1: highest at 1.
    host.set_sim(558, 0.25);
    EXPECT_DOUBLE_EQ(slider_y(rud, 1033, 48, 111), 0.75);
    EXPECT_EQ(slider(element(rud, 1033, 48, 111))->y.scale, 450.0);

    // Condition 1: 0.2 at 0, the steep part below -0.01, above the stop while in air start.
    const struct {
        double bound;
        double air_cell, air_var;
        double shown;
    } conditions[] = {{0.0, 0, 0, 0.2}, {1.0, 0, 0, 0.0}, {-0.1, 0, 0, 0.2 + 0.405},
                      {-0.005, 0, 0, 0.201}, {0.5, 1, 0, -0.2}, {0.5, 0, -25, -0.2}};
    for (const auto& c : conditions) {
        host.set_sim(559, c.bound);
        host.set_cell("bAirStart1Var", c.air_cell);
        host.set_named("AirStart1", c.air_var);
        EXPECT_NEAR(slider_y(rud, 1025, 407, 100), c.shown, 1e-12) << c.bound << " " << c.air_cell << " " << c.air_var;
    }

    // Flaps at 8192: 0.5 plus the gap, 108 pixels at night, 106.8 by day.
    host.set_sim(328, 8192);
    for (int night : {0, 1}) {
        host.set_cell("bNightSwFlaVar", night);
        flaps.update();
        kv::ElementHeader* day = element(flaps, 1021, 10, 48);
        kv::ElementHeader* lit = element(flaps, 1022, 10, 48);
        kv::ElementHeader* drawn = night ? lit : day;
        EXPECT_EQ(hidden(day), night == 1);
        EXPECT_EQ(hidden(lit), night == 0);
        EXPECT_NEAR(flaps.state(drawn).value[1] * slider(drawn)->y.scale, night ? 108.0 : 106.8, 1e-9);
    }
    host.set_sim(328, 0.29 * 16384);
    EXPECT_NEAR(slider_y(flaps, 1021, 10, 48), 0.29, 1e-12);  // below the gap
}

TEST_F(Levers, LeverPicturesStayFiniteOnSimulatorValuesThatAreNot) {
    start_rud();
    start_flaps();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (double v : {nan, inf, -inf, 1e308, -1e308}) {
        for (int32_t id : {558, 568, 578, 588, 559, 569, 579, 589, 328}) host.set_sim(id, v);
        rud.update();
        flaps.update();
        for (kvhost::Gauge* g : {&rud, &flaps})
            for (auto [e, depth] : g->elements())
                if (e->kind == kv::kSlider) {
                    EXPECT_TRUE(std::isfinite(g->state(e).value[1])) << g->name() << " " << v;
                }
    }
    // Not a number reads as 0: the throttle at its bottom, the flaps up.
    host.set_sim(558, nan);
    host.set_sim(328, nan);
    EXPECT_EQ(slider_y(rud, 1033, 48, 111), 1.0);
    EXPECT_EQ(slider_y(flaps, 1021, 10, 48), 0.0);
}

TEST_F(Levers, ThreePositionSwitchStepsToItsStopsAndPublishesEachStep) {
    host.register_named("x009SwRudVar");
    host.register_named("x009PosRudVar");
    start_rud();
    auto step = [&](int y, double from) {
        host.set_cell("i009SwRudVar", from);
        host.named_writes.clear();
        rud.click(95, y);
        return host.named_writes;
    };
    const int upper = 850, lower = 880;
    EXPECT_TRUE(step(upper, 1).empty());
    EXPECT_EQ(host.cell("i009SwRudVar"), 1);
    auto w = step(lower, 1);
    EXPECT_EQ(host.cell("i009SwRudVar"), 0);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].name, "x009SwRudVar");
    EXPECT_EQ(w[0].value, -1.0);
    EXPECT_TRUE(step(lower, -1).empty());
    EXPECT_EQ(host.cell("i009SwRudVar"), -1);
    w = step(upper, -1);
    EXPECT_EQ(host.cell("i009SwRudVar"), 0);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].value, 1.0);
    // Switch 14's halves are its own.
    host.set_cell("i014SwRudVar", 0);
    rud.click(660, 835);
    EXPECT_EQ(host.cell("i014SwRudVar"), 1);
    rud.click(660, 900);
    rud.click(660, 900);
    EXPECT_EQ(host.cell("i014SwRudVar"), -1);
}

TEST_F(Levers, PositionCopyHoldsSwitchesAtTheirNamedPositions) {
    // x009PosRudVar cannot be resolved; x010 and x011 can.
    host.register_named("x010PosRudVar", 1.0);
    host.register_named("x011PosRudVar", -1.7);
    start_rud();
    host.set_cell("i009SwRudVar", 1);
    host.set_cell("i010SwRudVar", 0);
    host.set_cell("i011SwRudVar", 0);
    host.set_cell("i012SwRudVar", -1);
    rud.update();  // service 6 runs the copy
    EXPECT_EQ(host.cell("i009SwRudVar"), 0);
    EXPECT_EQ(host.cell("i010SwRudVar"), 1);
    EXPECT_EQ(host.cell("i011SwRudVar"), -1);  // truncated toward zero
    EXPECT_EQ(host.cell("i012SwRudVar"), 0);
}

TEST_F(Levers, SwitchPicturesShowThePositionByBothLightings) {
    // The switches take their positions from the named variables before each update.
    host.register_named("x009PosRudVar");
    host.register_named("x011PosRudVar");
    start_rud();
    start(ap, {"iNightVar"}, 457, 372);  // connects the panel lighting
    const struct {
        double cell, rud_night, panel_night;
        double small, large;
        bool lit;
    } cases[] = {
        {-1, 0, 0, 0, 3, false}, {0, 0, 0, 1, 4, false}, {1, 0, 0, 2, 5, false},  {1, 1, 0, 2, 2, false},
        {-1, 1, 2, 0, 0, true},  {0, 0, 1, 1, 4, true},  {2, 0, 0, -1, -1, false}, {INT_MIN, 1, 0, -1, -1, false},
    };
    for (const auto& c : cases) {
        host.set_named("x009PosRudVar", c.cell);
        host.set_named("x011PosRudVar", c.cell);
        host.set_cell("bNightSwRudVar", c.rud_night);
        host.set_cell("iNightVar", c.panel_night);
        EXPECT_EQ(shown(rud, 1043, 88, 847), c.small) << c.cell;
        EXPECT_EQ(shown(rud, 1037, 446, 831), c.large) << c.cell << " " << c.rud_night;
        EXPECT_EQ(self_lit(element(rud, 1037, 446, 831)), c.lit);
    }
    // Unconnected: the middle of each half.
    host.set_named("x011PosRudVar", 1);
    host.unregister_cell("i011SwRudVar");
    host.unregister_cell("bNightSwRudVar");
    rud.service(kv::kServiceConnected);
    EXPECT_EQ(shown(rud, 1037, 446, 831), 4);
}

}  // namespace

namespace {

// The host refreshes every bound axis of a slider before its callbacks run: a
// lever record given an x binding as well sees both values.
TEST_F(Levers, HostRefreshesBothBoundAxesOfASlider) {
    start_flaps();
    auto* s = reinterpret_cast<kv::SliderElement*>(element(flaps, 1021, 10, 48));
    s->x.source.id = 0x200;
    host.set_sim(0x200, 3.5);
    host.set_sim(328, 4096);
    flaps.update();
    EXPECT_EQ(s->x.source.value, 3.5);
    EXPECT_EQ(s->y.source.value, 4096);
    EXPECT_EQ(flaps.state(&s->header).value[1], 0.25);
    s->x.source.id = 0;
}

}  // namespace
