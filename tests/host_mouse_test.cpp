// Mouse dispatch and tooltips of the stand-in host, on the fixture gauges.
#include <gtest/gtest.h>

#include "framework/mouse_areas.h"
#include "host/host.h"

namespace {

class MouseTest : public ::testing::Test {
protected:
    MouseTest() {
        host.art_dir = ::testing::TempDir() + "/no-art";
        for (const char* name : {"b001Sw1TestVar", "b001Sw2TestVar", "iCallsVar", "iPointXVar", "iPointYVar",
                                 "iFlagsVar", "b002SwTestVar", "b005SwTestVar", "b003SwTestVar", "i004LeverVar",
                                 "b004ReleasedVar", "iPlainXVar", "iPlainYVar", "bTextVar", "fAltVar", "fPressVar"})
            host.register_cell(name);
        panel.set_size(800, 400);
        panel.start();
    }
    kvhost::Host host;
    kvhost::Module& module = host.load(KORVAN_TEST_MODULES_DIR "/korvan_fixture_mouse.so");
    kvhost::Gauge& panel = module.gauge("panel");

    double cell(const char* name) { return host.cell_or(name, -999); }
};

TEST_F(MouseTest, ChildOfANestedParentGetsPointsRelativeToItsOwnBox) {
    panel.click(630, 240);  // right half of the knob at 610, 232: box 15, 0 inside the parent
    EXPECT_EQ(cell("b001Sw2TestVar"), 1);
    EXPECT_EQ(cell("b001Sw1TestVar"), 0);
    EXPECT_EQ(cell("iPointXVar"), 5);
    EXPECT_EQ(cell("iPointYVar"), 8);
    panel.click(611, 261);
    EXPECT_EQ(cell("b001Sw1TestVar"), 1);
    EXPECT_EQ(cell("iPointXVar"), 1);
    EXPECT_EQ(cell("iPointYVar"), 29);
    // Just outside the parent's box: nothing.
    host.set_cell("iCallsVar", 0);
    for (auto [x, y] : {std::pair{640, 240}, {609, 240}, {620, 262}, {620, 231}}) panel.click(x, y);
    EXPECT_EQ(cell("iCallsVar"), 0);
}

TEST_F(MouseTest, TwoWayKnobPulsesOnClickAndEveryRepeatWithTheClickBit) {
    panel.press(612, 240);
    EXPECT_EQ(cell("b001Sw1TestVar"), 1);
    host.set_cell("b001Sw1TestVar", 0);  // the systems model consumes the request
    panel.repeat();
    EXPECT_EQ(cell("b001Sw1TestVar"), 1);
    EXPECT_EQ(static_cast<uint32_t>(cell("iFlagsVar")), kv::kEvClick | kv::kEvRepeat);
    host.set_cell("b001Sw1TestVar", 0);
    panel.repeat();
    panel.repeat();
    EXPECT_EQ(cell("b001Sw1TestVar"), 1);
    EXPECT_EQ(cell("iCallsVar"), 4);
    panel.release();  // the knob takes no release
    EXPECT_EQ(cell("iCallsVar"), 4);
    panel.repeat();  // nothing is held any more
    EXPECT_EQ(cell("iCallsVar"), 4);
    EXPECT_EQ(cell("b001Sw2TestVar"), 0);
}

TEST_F(MouseTest, PressAndHoldButtonIsOneExactlyWhileHeldInside) {
    panel.press(110, 110);
    EXPECT_EQ(cell("b002SwTestVar"), 1);
    panel.repeat();
    EXPECT_EQ(cell("b002SwTestVar"), 1);  // repeats carry the click bit
    panel.release();
    EXPECT_EQ(cell("b002SwTestVar"), 0);

    // Dragged out of its area it drops to 0 on leaving, once, and a later
    // release or move does not reach it again.
    panel.move(110, 110);
    panel.press(110, 110);
    panel.drag(120, 120);
    EXPECT_EQ(cell("b002SwTestVar"), 1);
    host.set_cell("iCallsVar", 0);
    panel.drag(160, 120);
    EXPECT_EQ(cell("b002SwTestVar"), 0);
    EXPECT_EQ(static_cast<uint32_t>(cell("iFlagsVar")), kv::kEvLeave);
    EXPECT_EQ(cell("iCallsVar"), 1);
    panel.repeat();
    panel.release();
    panel.move(170, 120);
    EXPECT_EQ(cell("iCallsVar"), 1);

    // The kind without the release bit returns to 0 only when the pointer leaves.
    panel.press(210, 110);
    panel.release();
    EXPECT_EQ(cell("b005SwTestVar"), 1);
    panel.move(220, 120);
    EXPECT_EQ(cell("b005SwTestVar"), 1);
    panel.move(260, 120);
    EXPECT_EQ(cell("b005SwTestVar"), 0);
    // Leaving the gauge counts as leaving the area.
    panel.press(210, 110);
    panel.leave();
    EXPECT_EQ(cell("b005SwTestVar"), 0);
}

TEST_F(MouseTest, GuardedSwitchActsOnlyAfterAMoveOverItsOwnArea) {
    panel.click(310, 110);  // no move over it yet
    EXPECT_EQ(cell("b003SwTestVar"), 0);
    panel.move(310, 110);  // the whole-gauge area closes, then the switch's own area opens
    panel.click(310, 110);
    EXPECT_EQ(cell("b003SwTestVar"), 1);
    panel.move(312, 112);
    panel.click(312, 112);
    EXPECT_EQ(cell("b003SwTestVar"), 0);
    panel.move(50, 50);  // elsewhere on the gauge: the guard closes
    panel.click(310, 110);
    EXPECT_EQ(cell("b003SwTestVar"), 0);
    // A switch area sees points relative to its box.
    panel.move(339, 139);
    EXPECT_EQ(cell("iPointXVar"), 39);
    EXPECT_EQ(cell("iPointYVar"), 39);
}

TEST_F(MouseTest, LeverFollowsADragAnywhereUntilRelease) {
    panel.press(510, 100);
    panel.drag(515, 180);
    panel.drag(700, 300);  // outside its box: still the lever's, point beyond the box
    EXPECT_EQ(cell("i004LeverVar"), 250);
    EXPECT_EQ(cell("b004ReleasedVar"), 0);
    panel.release();
    EXPECT_EQ(cell("b004ReleasedVar"), 1);
    EXPECT_EQ(cell("iPointXVar"), 200);
    EXPECT_EQ(cell("iPointYVar"), 250);
    const std::vector<kvhost::KeyEvent> expected = {{0x1234, 500}, {0x1234, 1300}, {0x1234, 2500}};
    EXPECT_EQ(host.key_events, expected);
}

TEST_F(MouseTest, TooltipsComeFromTheParentUnderThePointer) {
    host.set_cell("fAltVar", 950.4);
    host.set_cell("fPressVar", 29.92);
    host.set_cell("bTextVar", 1);
    const struct {
        int x, y;
        std::optional<std::string> text;
    } cases[] = {
        {625, 245, "Test Knob"},
        {100, 100, "Test Button"},
        {139, 139, "Test Button"},
        {140, 139, std::nullopt},  // outside every parent; the outer one has no tooltip
        {450, 320, "Altitude Indicator: Alt: 950 Feet, Pressure: 29.92 InHg"},
        // Malformed or out-of-range placeholders stay as written; good ones still format.
        {550, 320, "Bad: %1!1.0q! %3!1.0f! %1!1.0f %0!1.0f! 100% 29.9"},
        {700, 320, "Open"},
    };
    for (const auto& c : cases) EXPECT_EQ(panel.tooltip(c.x, c.y), c.text) << c.x << ", " << c.y;
    host.set_cell("bTextVar", 0);
    EXPECT_EQ(panel.tooltip(700, 320), "Closed");
}

TEST_F(MouseTest, OuterParentsEmptyBoxIsTheWholeGauge) {
    kvhost::Gauge& plain = module.gauge("plain");
    plain.start();  // no size known: the empty box still covers everything
    for (auto [x, y] : {std::pair{0, 0}, {15, 17}, {5000, 5000}}) EXPECT_EQ(plain.tooltip(x, y), "Accelerometer");
    plain.click(15, 17);
    EXPECT_EQ(cell("iPlainXVar"), 5);
    EXPECT_EQ(cell("iPlainYVar"), 7);
    plain.click(31, 31);
    EXPECT_EQ(cell("iPlainXVar"), 5);
}

TEST(FormatTooltip, ConvertsOnlyValidatedNumberAndTextSpecs) {
    static double value = 0;
    struct Args {
        static double KV_CALL number(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return value; }
        static const char* KV_CALL text(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return "Up"; }
    };
    const kv::TooltipArg args[] = {kv::TooltipArg{{}, {}, Args::number, 0, nullptr},
                                   kv::TooltipArg{{}, {}, nullptr, 0, Args::text}};
    value = 1234.5678;
    const struct {
        const char* text;
        std::string out;
    } cases[] = {
        {"%1!1.0f! ft", "1235 ft"},
        {"%1!8.1f!|", "  1234.6|"},
        {"%2!1s! and %2!-4s!|", "Up and Up  |"},
        {"%1!n! %1!1.0d! %1!%s! %1!1.0x!", "%1!n! %1!1.0d! %1!%s! %1!1.0x!"},  // never handed to printf
        // Zero padding and the alternate form are number flags: a text takes neither.
        {"%2!05s!|%2!#s!|%2!-05s!", "%2!05s!|%2!#s!|%2!-05s!"},
        {"%1!08.1f!|%1!#.0f!|%1!+.0f!", "001234.6|1235.|+1235"},
        {"%1!9999.0f!", "%1!9999.0f!"},  // widths are kept small
        {"%1!1.0f", "%1!1.0f"},
        {"%12345!1.0f!", "%12345!1.0f!"},
        {"trailing %", "trailing %"},
    };
    for (const auto& c : cases) EXPECT_EQ(kvhost::format_tooltip(c.text, args, 2), c.out) << c.text;
    EXPECT_EQ(kvhost::format_tooltip("%1!1.0f!", nullptr, 0), "%1!1.0f!");
    EXPECT_EQ(kvhost::format_tooltip(nullptr, args, 2), "");
}

}  // namespace
