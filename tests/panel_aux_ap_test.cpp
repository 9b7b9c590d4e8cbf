// korvan_panel's gauge table and connect routines, the hydraulic and brake
// panel aux_right and the autopilot panel ap through the stand-in host.
#include <climits>
#include <cmath>
#include <limits>

#include "tests/panel_fixture.h"

namespace {

using panel_test::ConnectLog;

std::vector<std::string> aux_cells() {
    return {"b001SwAuxVar",    "f002SwAuxVar",    "f003SwAuxVar",    "f004SwAuxVar", "b005SwAuxVar",
            "b006SwAuxVar",    "b007SwAuxVar",    "f008SwAuxVar",    "b009SwAuxVar", "b010SwAuxVar",
            "b011SwAuxVar",    "b012SwAuxVar",    "b013SwAuxVar",    "b014SwAuxVar", "f015SwAuxVar",
            "b016SwAuxVar",    "b017SwAuxVar",    "b018SwAuxVar",    "b019SwAuxVar", "b020SwAuxVar",
            "b021SwAuxVar",    "f022SwAuxVar",    "f023SwAuxVar",    "f024SwAuxVar", "f024MaxSwAuxVar",
            "f024MinSwAuxVar", "b024ResSwAuxVar", "b025SwAuxVar",    "b026SwAuxVar", "s027SwAuxVar"};
}
std::vector<std::string> ap_cells() {
    return {"iNightVar",   "b001SwApVar", "b002SwApVar", "b003SwApVar", "b004SwApVar", "b005SwApVar",
            "s006SwApVar", "b007SwApVar", "i008SwApVar", "b009SwApVar", "s010SwApVar"};
}
const char* const kMirrors[] = {"hs006SwAuxVar", "hs009SwAuxVar", "hs010SwAuxVar", "hs014SwAuxVar",
                                "hs016SwAuxVar", "hs017SwAuxVar", "hs020SwAuxVar"};

class PanelGauges : public panel_test::Panel {
protected:
    void start_aux() {
        for (const char* n : kMirrors) host.register_named(n);
        start(aux, aux_cells(), 938, 306);
        start(ap, {"iNightVar"}, 457, 372);  // the panel lighting
    }
    void start_ap() { start(ap, ap_cells(), 457, 372); }
};

TEST_F(PanelGauges, ModuleHoldsSixGaugesInOrder) {
    const struct {
        const char* name;
        uint32_t size, background, overlay, overlay_flags;
    } expected[] = {{"aux_right", 600, 1000, 1001, 0x87}, {"flaps", 100, 1019, 1020, 0x87},
                    {"rud", 808, 1023, 1024, 0x87},        {"ap", 457, 1046, 1047, 0x83},
                    {"oh_dn", 1024, 1160, 1161, 0x7},      {"oh_up", 1024, 1162, 1163, 0x7}};
    const auto gauges = module.gauges();
    ASSERT_EQ(gauges.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        kv::GaugeHeader* h = gauges[i]->header();
        EXPECT_STREQ(h->name, expected[i].name);
        EXPECT_EQ(h->default_size, expected[i].size);
        kv::ElementHeader* bg = gauges[i]->root();
        EXPECT_EQ(bg->kind, kv::kStaticImage);
        EXPECT_EQ(bg->bitmap, expected[i].background);
        EXPECT_EQ(bg->image_flags, 0x3u);
        EXPECT_EQ(bg->children[0]->bitmap, expected[i].overlay);
        EXPECT_EQ(bg->children[0]->image_flags, expected[i].overlay_flags);
        for (auto [e, depth] : gauges[i]->elements()) EXPECT_EQ(e->gauge, h) << expected[i].name;
    }
}

TEST_F(PanelGauges, EachGaugeConnectsItsCellsInOrderOnItsServices) {
    const std::vector<std::string> rud = {"bNightSwRudVar", "i009SwRudVar",  "i010SwRudVar",  "i011SwRudVar",
                                          "i012SwRudVar",   "i013SwRudVar",  "i014SwRudVar",  "bAirStart1Var",
                                          "bAirStart2Var",  "bAirStart3Var", "bAirStart4Var"};
    const struct {
        kvhost::Gauge* gauge;
        std::vector<std::string> cells;
        std::vector<int> connecting;
    } cases[] = {{&aux, aux_cells(), {14}},
                 {&flaps, {"bNightSwFlaVar"}, {14}},
                 {&this->rud, rud, {14, 16, 17}},
                 {&ap, ap_cells(), {14, 16, 17}}};
    ConnectLog log(host);
    for (const auto& c : cases) {
        for (int s : {0, 1, 2, 3, 6, 10, 14, 16, 17, 18}) {
            log.log.clear();
            c.gauge->service(s);
            // A cell read before it has a name retries with the empty name (rud's
            // position copy on service 6); only named connects count here.
            std::erase(log.log, std::string());
            const bool connects = std::find(c.connecting.begin(), c.connecting.end(), s) != c.connecting.end();
            EXPECT_EQ(log.log, connects ? c.cells : std::vector<std::string>{}) << c.gauge->name() << " service " << s;
        }
    }
}

TEST_F(PanelGauges, MouseListsTakeTheEventsOfTheirControls) {
    // ap: selector, knob, spring switch, toggles, in that order.
    const struct {
        int x, y, w, h, cursor;
        uint32_t events;
    } ap_areas[] = {
        {209, 109, 42, 25, 1, kv::kEvClick},         {209, 134, 42, 25, 2, kv::kEvClick},
        {50, 223, 57, 115, 1, kv::kClickRepeat},     {107, 223, 57, 115, 2, kv::kClickRepeat},
        {315, 255, 65, 27, 1, kv::kDragRelease},     {315, 282, 65, 27, 2, kv::kDragRelease},
        {161, 38, 19, 55, 5, kv::kEvClick},          {283, 38, 19, 55, 5, kv::kEvClick},
        {50, 36, 72, 74, 5, kv::kEvClick},           {340, 36, 72, 74, 5, kv::kEvClick},
        {50, 131, 72, 74, 5, kv::kEvClick},          {340, 131, 72, 74, 5, kv::kEvClick},
        {195, 189, 72, 74, 5, kv::kEvClick},
    };
    ASSERT_EQ(ap.areas().size(), std::size(ap_areas));
    EXPECT_TRUE(ap.tooltip_areas().empty());
    for (size_t i = 0; i < std::size(ap_areas); ++i) {
        const auto& a = ap.areas()[i];
        const auto& e = ap_areas[i];
        EXPECT_EQ((std::vector<int>{a.x, a.y, a.width, a.height, a.rect->cursor}),
                  (std::vector<int>{e.x, e.y, e.w, e.h, e.cursor})) << i;
        EXPECT_EQ(a.rect->events, e.events) << i;
    }
    // aux_right: the whole-gauge area takes moves only, then selector, antiskid, switches, oxygen, reset.
    ASSERT_EQ(aux.areas().size(), 1u + 3 + 1 + 8 + 1 + 1);
    EXPECT_EQ(aux.areas()[0].rect->events, kv::kEvMove);
    EXPECT_EQ(aux.areas()[0].rect->cursor, 0);
    EXPECT_EQ(aux.areas()[4].rect->events, kv::kMoveClick);
    EXPECT_EQ(aux.areas()[4].x, 265);
    EXPECT_EQ(aux.areas()[13].x, 870);
    EXPECT_EQ(aux.areas()[14].x, 748);
    EXPECT_EQ(aux.tooltip_areas().size(), 7u + 1 + 8 + 8 + 1);
    // The levers: throttles click and drag, condition levers and flaps also release; no tooltips.
    EXPECT_EQ(rud.areas().size(), 4u + 4 + 12);
    EXPECT_EQ(rud.areas()[0].rect->events, kv::kDrag);
    EXPECT_EQ(rud.areas()[4].rect->events, kv::kDragRelease);
    EXPECT_EQ(flaps.areas()[0].rect->events, kv::kDragRelease);
    EXPECT_TRUE(rud.tooltip_areas().empty() && flaps.tooltip_areas().empty());
}

TEST_F(PanelGauges, AntiskidSwitchActsOnlyUnderAnOpenGuardAndItsLampFollows) {
    start_aux();
    host.set_cell("b006SwAuxVar", 1);  // the systems model's own value is overwritten
    auto frame = [&] { return shown(aux, 1009, 265, 167); };
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(host.cell("b006SwAuxVar"), 0);

    aux.click(280, 200);  // guard closed: nothing
    EXPECT_EQ(host.cell("b007SwAuxVar"), 0);
    aux.move(280, 200);  // opens the guard
    EXPECT_EQ(frame(), 1);
    aux.click(280, 200);
    EXPECT_EQ(host.cell("b007SwAuxVar"), 1);
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(host.cell("b006SwAuxVar"), 1);
    EXPECT_EQ(shown(aux, 1007, 204, 223), 0);
    EXPECT_EQ(host.named("hs006SwAuxVar"), 1.0);

    aux.move(500, 20);  // over the rest of the panel: closed again
    aux.click(280, 200);
    EXPECT_EQ(host.cell("b007SwAuxVar"), 1);
    aux.move(280, 200);
    aux.click(280, 200);
    EXPECT_EQ(host.cell("b007SwAuxVar"), 0);
    EXPECT_EQ(shown(aux, 1007, 204, 223), -1);
    EXPECT_EQ(host.named("hs006SwAuxVar"), 0.0);

    // At night (the panel lighting not 0) every frame moves up by 3; self-lit above 0 only.
    for (auto [level, add, lit] : {std::tuple{1, 3, true}, {-1, 3, false}, {0, 0, false}}) {
        host.set_cell("iNightVar", level);
        EXPECT_EQ(frame(), 1 + add) << level;  // the pointer last moved over the switch
        EXPECT_EQ(self_lit(element(aux, 1009, 265, 167)), lit);
    }
}

TEST_F(PanelGauges, MirroredLampsPublishTheirCellsOnEveryUpdate) {
    start_aux();
    const struct {
        const char* cell;
        const char* mirror;
        int x, y;
    } lamps[] = {{"b009SwAuxVar", "hs009SwAuxVar", 334, 133}, {"b010SwAuxVar", "hs010SwAuxVar", 390, 133},
                 {"b016SwAuxVar", "hs016SwAuxVar", 454, 133}, {"b017SwAuxVar", "hs017SwAuxVar", 508, 133},
                 {"b014SwAuxVar", "hs014SwAuxVar", 391, 245}, {"b020SwAuxVar", "hs020SwAuxVar", 453, 244}};
    for (const auto& l : lamps) {
        host.set_cell(l.cell, 1);
        EXPECT_EQ(shown(aux, 1007, l.x, l.y), 0) << l.cell;
        EXPECT_EQ(host.named(l.mirror), 1.0);
        host.set_named(l.mirror, 7.0);  // written again though the cell did not change
        aux.update();
        EXPECT_EQ(host.named(l.mirror), 1.0);
        host.set_cell(l.cell, 0);
        EXPECT_EQ(shown(aux, 1007, l.x, l.y), -1);
        EXPECT_EQ(host.named(l.mirror), 0.0);
    }
    // The oxygen lamp mirrors nothing; a cell that cannot be connected writes 0.
    host.set_cell("b025SwAuxVar", 1);
    host.named_writes.clear();
    EXPECT_EQ(shown(aux, 1008, 867, 10), 0);
    for (const auto& w : host.named_writes) EXPECT_EQ(w.value, 0.0) << w.name;
    host.set_cell("b009SwAuxVar", 1);
    host.unregister_cell("b009SwAuxVar");
    aux.service(kv::kServiceConnected);
    EXPECT_EQ(shown(aux, 1007, 334, 133), -1);
    EXPECT_EQ(host.named("hs009SwAuxVar"), 0.0);
}

TEST_F(PanelGauges, AuxSwitchesSelectorAndPushAreas) {
    start_aux();
    // A pump switch toggles; its frames by day and at night.
    aux.click(345, 200);
    EXPECT_EQ(host.cell("b011SwAuxVar"), 1);
    EXPECT_EQ(shown(aux, 1015, 340, 190), 1);
    host.set_cell("iNightVar", 2);
    EXPECT_EQ(shown(aux, 1015, 340, 190), 3);
    EXPECT_TRUE(self_lit(element(aux, 1015, 340, 190)));
    aux.click(345, 200);
    EXPECT_EQ(host.cell("b011SwAuxVar"), 0);
    EXPECT_EQ(shown(aux, 1015, 340, 190), 2);
    host.set_cell("iNightVar", -1);  // night frames for any level but 0, self-lit above 0 only
    EXPECT_EQ(shown(aux, 1015, 340, 190), 2);
    EXPECT_FALSE(self_lit(element(aux, 1015, 340, 190)));

    // The selector: one area per position; the pointer pair shows it.
    for (auto [x, value] : {std::pair{780, -1}, {820, 0}, {860, 1}, {820, 0}}) {
        host.set_cell("s027SwAuxVar", 5);
        aux.click(x, 200);
        EXPECT_EQ(host.cell("s027SwAuxVar"), value);
        host.set_cell("iNightVar", 0);
        EXPECT_EQ(shown(aux, 1002, 831, 283), value);
        EXPECT_FALSE(hidden(element(aux, 1002, 831, 283)));
        EXPECT_TRUE(hidden(element(aux, 1003, 831, 283)));
    }
    EXPECT_EQ(reinterpret_cast<kv::NeedleElement*>(element(aux, 1003, 831, 283))->table_entries, 3u);
    host.set_cell("iNightVar", 1);
    aux.update();
    EXPECT_TRUE(hidden(element(aux, 1002, 831, 283)));
    EXPECT_FALSE(hidden(element(aux, 1003, 831, 283)));

    // The reset button and the area beside the oxygen lamp request once per click.
    aux.click(755, 105);
    EXPECT_EQ(host.cell("b024ResSwAuxVar"), 1);
    aux.click(890, 60);
    EXPECT_EQ(host.cell("b026SwAuxVar"), 1);
}

TEST_F(PanelGauges, TurnKnobStepsOnEveryRepeatUpToItsStops) {
    start_ap();
    host.set_cell("i008SwApVar", 125);
    ap.press(130, 280);  // right half
    for (int i = 0; i < 4; ++i) ap.repeat();
    EXPECT_EQ(host.cell("i008SwApVar"), 130);  // five deliveries
    ap.repeat();
    ap.repeat();
    ap.release();
    EXPECT_EQ(host.cell("i008SwApVar"), 130);
    host.set_cell("i008SwApVar", -128);
    ap.press(60, 280);
    for (int i = 0; i < 5; ++i) ap.repeat();
    ap.release();
    EXPECT_EQ(host.cell("i008SwApVar"), -130);
    // The knob needles show the cell as their angle, day or lit; they have no dial.
    for (uint32_t bitmap : {1048u, 1049u}) {
        auto* n = reinterpret_cast<kv::NeedleElement*>(element(ap, bitmap, 104, 278));
        EXPECT_EQ(n->table, nullptr);
        EXPECT_EQ(n->table_entries, 0u);
        EXPECT_EQ((std::pair{n->header.offset_x, n->header.offset_y}), (std::pair{57, 55}));
    }
    host.set_cell("i008SwApVar", 45);
    for (int level : {0, 1}) {
        host.set_cell("iNightVar", level);
        EXPECT_EQ(shown(ap, 1048, 104, 278), 45);
        EXPECT_EQ(hidden(element(ap, 1048, 104, 278)), level != 0);
        EXPECT_EQ(hidden(element(ap, 1049, 104, 278)), level == 0);
    }
}

TEST_F(PanelGauges, SpringSwitchHoldsWhilePressedAndReturnsOnRelease) {
    start_ap();
    ap.press(340, 260);  // upper half
    EXPECT_EQ(host.cell("s010SwApVar"), 1);
    ap.drag(340, 350);  // dragged off the switch, still held
    EXPECT_EQ(host.cell("s010SwApVar"), 1);
    ap.drag(340, 262);
    ap.release();  // inside its area
    EXPECT_EQ(host.cell("s010SwApVar"), 0);
    ap.press(340, 290);
    EXPECT_EQ(host.cell("s010SwApVar"), -1);
    EXPECT_EQ(shown(ap, 1057, 315, 244), 0);
    host.set_cell("iNightVar", 1);
    EXPECT_EQ(shown(ap, 1057, 315, 244), 3);
    ap.release();
    EXPECT_EQ(host.cell("s010SwApVar"), 0);
    EXPECT_EQ(shown(ap, 1057, 315, 244), 4);
}

TEST_F(PanelGauges, ApSelectorButtonsAndToggles) {
    start_ap();
    // The selector stops at -1 and 1.
    for (auto [from, x, y, to] : {std::tuple{-1, 220, 140, -1}, {0, 220, 140, -1}, {1, 220, 115, 1}, {0, 220, 115, 1}}) {
        host.set_cell("s006SwApVar", from);
        ap.click(x, y);
        EXPECT_EQ(host.cell("s006SwApVar"), to) << from;
        EXPECT_EQ(shown(ap, 1054, 221, 103), to + 1);
    }
    // A button cell of 5 shows "on"; a click writes 0; at night the frames move up by 2.
    host.set_cell("b001SwApVar", 5);
    EXPECT_EQ(shown(ap, 1050, 50, 36), 0);
    ap.click(80, 60);
    EXPECT_EQ(host.cell("b001SwApVar"), 0);
    EXPECT_EQ(shown(ap, 1050, 50, 36), 1);
    host.set_cell("iNightVar", 1);
    EXPECT_EQ(shown(ap, 1050, 50, 36), 3);
    EXPECT_FALSE(self_lit(element(ap, 1050, 50, 36)));
    // Small toggles: on 0, off 2, self-lit at night.
    ap.click(170, 60);
    EXPECT_EQ(host.cell("b002SwApVar"), 1);
    EXPECT_EQ(shown(ap, 1054, 161, 38), 0);
    EXPECT_TRUE(self_lit(element(ap, 1054, 161, 38)));
    ap.click(170, 60);
    EXPECT_EQ(shown(ap, 1054, 161, 38), 2);
    // Cells that cannot be connected: rest frames.
    for (const std::string& n : ap_cells()) host.unregister_cell(n);
    ap.service(kv::kServiceConnected);
    EXPECT_EQ(shown(ap, 1050, 340, 35), 1);
    EXPECT_EQ(shown(ap, 1054, 221, 103), 1);
    EXPECT_EQ(shown(ap, 1057, 315, 244), 1);
    EXPECT_EQ(shown(ap, 1054, 283, 38), 2);
}

// Hostile values in every cell, named variable and simulator variable: every
// callback still hands the host a finite value, and icons a frame they have or -1.
TEST_F(PanelGauges, HostileValuesGiveFiniteValuesAndFramesInRange) {
    host.create_named_variables = true;
    std::vector<kvhost::Gauge*> all = module.gauges();
    for (kvhost::Gauge* g : all) {
        g->set_size(1, 954);
        g->start();
    }
    for (const std::string& n : host.requested_cells()) host.register_cell(n);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (double v : {nan, inf, -inf, 1e300, -1e300, 2147483648.0, -2147483649.0, 5.0, -5.0}) {
        for (const std::string& n : host.requested_cells()) host.set_cell(n, v);
        for (const std::string& n : host.named_names()) host.set_named(n, v);
        for (int32_t id : {60, 328, 558, 559, 568, 569, 578, 579, 588, 589}) host.set_sim(id, v);
        for (kvhost::Gauge* g : {&aux, &flaps, &rud, &ap}) {
            g->update();
            for (auto [e, depth] : g->elements()) {
                const kvhost::ElementState& st = g->state(e);
                for (double x : st.value) EXPECT_TRUE(std::isfinite(x)) << g->name() << " bitmap " << e->bitmap << " " << v;
                if (e->kind == kv::kIcon) {
                    const double f = st.value[0];
                    EXPECT_TRUE(f == -1 || (f >= 0 && f < reinterpret_cast<kv::IconElement*>(e)->frames))
                        << g->name() << " bitmap " << e->bitmap << " frame " << f << " at " << v;
                }
            }
        }
    }
}

}  // namespace
