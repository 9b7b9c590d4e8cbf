// Element evaluation and scenes of the stand-in host, on the fixture gauges.
#include <gtest/gtest.h>

#include <cmath>

#include "host/dial.h"
#include "host/host.h"
#include "host/scene.h"

namespace {

using kvhost::DrawOp;

class SceneTest : public ::testing::Test {
protected:
    SceneTest() { host.art_dir = ::testing::TempDir() + "/no-art"; }
    kvhost::Host host;
    kvhost::Module& module = host.load(KORVAN_TEST_MODULES_DIR "/korvan_fixture_elements.so");

    kvhost::Gauge& started(const char* name) {
        kvhost::Gauge& g = module.gauge(name);
        g.start();
        return g;
    }
    // The ops drawing one bitmap id.
    static std::vector<DrawOp> ops_of(const kvhost::Scene& s, uint32_t bitmap) {
        std::vector<DrawOp> out;
        for (const DrawOp& op : s.ops)
            if (op.bitmap == bitmap) out.push_back(op);
        return out;
    }
    static std::vector<uint32_t> bitmaps_of(const kvhost::Scene& s) {
        std::vector<uint32_t> out;
        for (const DrawOp& op : s.ops) out.push_back(op.bitmap);
        return out;
    }
    double angle(kvhost::Gauge& g, size_t child) { return *g.state(g.root()->children[child]).angle; }
    static double turn(double a) { return std::fmod(std::fmod(a, 360.0) + 360.0, 360.0); }
};

TEST_F(SceneTest, HiddenElementsAreSkippedButTheirChildrenDrawn) {
    kvhost::Gauge& g = started("tree");
    host.set_cell("iFrameVar", 1);
    host.set_cell("iLampVar", 0);
    g.update();
    // Hidden root and hidden static 230 are absent; the lamp 240 under the
    // static and the needle's child icon 270 are drawn, in tree order.
    EXPECT_EQ(bitmaps_of(g.scene()), (std::vector<uint32_t>{201, 210, 220, 240, 260, 270}));

    // The needle hides itself at run time; its child still shows.
    host.set_cell("bHideVar", 1);
    g.update();
    EXPECT_EQ(bitmaps_of(g.scene()), (std::vector<uint32_t>{201, 210, 220, 240, 270}));
}

TEST_F(SceneTest, IconFramesAndTheSelfLitFlag) {
    kvhost::Gauge& g = started("tree");
    const struct {
        int frame_cell, lamp_cell;
        std::vector<uint32_t> shown;  // ids of the driven icon (200..202) and the lamp (210)
    } cases[] = {
        {0, 0, {200, 210}},
        {2, -1, {202}},   // -1: the lamp draws nothing
        {3, 1, {}},       // frame 3 of a three-frame icon, frame 1 of a one-frame lamp: nothing
        {-5, 0, {210}},   // other negative frames: nothing
    };
    for (const auto& c : cases) {
        host.set_cell("iFrameVar", c.frame_cell);
        host.set_cell("iLampVar", c.lamp_cell);
        g.update();
        const kvhost::Scene s = g.scene();
        std::vector<uint32_t> shown;
        for (const DrawOp& op : s.ops)
            if (op.bitmap >= 200 && op.bitmap <= 210) shown.push_back(op.bitmap);
        EXPECT_EQ(shown, c.shown) << "frame " << c.frame_cell << " lamp " << c.lamp_cell;
        for (const DrawOp& op : ops_of(s, 202)) {
            EXPECT_TRUE(op.lit);
            EXPECT_EQ(op.frame, 2);
        }
    }
    // The icon without a callback shows its first frame.
    EXPECT_EQ(ops_of(g.scene(), 220).size(), 1u);
}

TEST_F(SceneTest, ClosedAirspeedCircleTurnsOnceClockwiseWithoutJumpingBack) {
    kvhost::Gauge& g = started("needles");
    double previous = -1e9;
    for (int v = 0; v <= 100; v += 5) {
        host.set_cell("fAirspeedVar", v);
        g.update();
        const double a = angle(g, 0);
        EXPECT_GT(a, previous) << "value " << v;
        previous = a;
    }
    host.set_cell("fAirspeedVar", 0);
    g.update();
    const double at0 = angle(g, 0);
    host.set_cell("fAirspeedVar", 100);
    g.update();
    EXPECT_DOUBLE_EQ(angle(g, 0) - at0, 360.0);
    EXPECT_DOUBLE_EQ(turn(at0), 270.0);  // 12 o'clock
    host.set_cell("fAirspeedVar", 37.5);  // half-way between 3 and 6 o'clock
    g.update();
    EXPECT_DOUBLE_EQ(turn(angle(g, 0)), 45.0);
}

TEST_F(SceneTest, DialTablesInterpolateAndExtrapolate) {
    kvhost::Gauge& g = started("needles");
    const struct {
        const char* cell;
        size_t needle;
        double value, angle;
    } cases[] = {
        // Decreasing values 1 (right), 0 (bottom), -1 (left): clockwise as the value falls.
        {"fDecreasingVar", 1, 1, 0},    {"fDecreasingVar", 1, 0.5, 45},  {"fDecreasingVar", 1, 0, 90},
        {"fDecreasingVar", 1, -0.5, 135}, {"fDecreasingVar", 1, -1, 180}, {"fDecreasingVar", 1, -1.5, 225},
        {"fDecreasingVar", 1, 2, 270},
        // Clock: 0, 15, 30, 45 at 12, 3, 6, 9 o'clock; 52.5 goes on to half-way to 12, 60 to 12.
        {"fClockVar", 2, 0, 270},  {"fClockVar", 2, 7.5, 315}, {"fClockVar", 2, 45, 180},
        {"fClockVar", 2, 52.5, 225}, {"fClockVar", 2, 60, 270}, {"fClockVar", 2, -15, 180},
        // No table: the value is the angle.
        {"fTurnVar", 3, 123.5, 123.5}, {"fTurnVar", 3, -30, 330},
    };
    for (const auto& c : cases) {
        host.set_cell(c.cell, c.value);
        g.update();
        EXPECT_NEAR(turn(angle(g, c.needle)), c.angle, 1e-9) << c.cell << " = " << c.value;
    }
    // The scene carries the angle and the pivot inside the needle bitmap.
    const auto op = ops_of(g.scene(), 303).at(0);
    EXPECT_DOUBLE_EQ(op.angle, angle(g, 2));
    EXPECT_EQ(op.x, 100);
    EXPECT_EQ(op.y, 100);
}

TEST_F(SceneTest, TurnLimitZeroJumpsAndSixStepsPerUpdate) {
    kvhost::Gauge& g = started("needles");
    host.set_cell("fTurnVar", 0);
    g.update();
    EXPECT_EQ(angle(g, 3), 0);
    EXPECT_EQ(angle(g, 4), 0);  // the first update places the needle at once
    host.set_cell("fTurnVar", 100);
    const double expected_limited[] = {6, 12, 18};
    for (double a : expected_limited) {
        g.update();
        EXPECT_EQ(angle(g, 3), 100);
        EXPECT_EQ(angle(g, 4), a);
    }
    host.set_cell("fTurnVar", 15);  // back down: again 6 a step, then the rest
    g.update();
    EXPECT_EQ(angle(g, 4), 15);
    host.set_cell("fTurnVar", 10);
    g.update();
    EXPECT_EQ(angle(g, 4), 10);
    EXPECT_EQ(angle(g, 3), 10);
}

TEST_F(SceneTest, MovingImagesRunBetweenTheirRangeEnds) {
    kvhost::Gauge& g = started("moving");
    kvhost::BitmapSet& art = module.bitmaps();
    auto blank = [](int w, int h) { return kvhost::Bitmap{w, h, std::vector<uint32_t>(size_t(w) * h, 0x808080)}; };
    art.put(410, blank(20, 300));  // drum strip
    art.put(411, blank(20, 30));   // its window at 50, 50
    art.put(420, blank(400, 20));  // card
    art.put(421, blank(100, 20));  // its window at 50, 150
    const struct {
        double drum, card;
        double drum_y, card_x;
    } cases[] = {
        {10.5, 360, 50, 50},                 // range starts: top / left edges meet the window's
        {-0.28, 0, 50 - 270, 50 - 300},      // range ends: bottom / right edges meet the window's
        {(10.5 - 0.28) / 2, 180, 50 - 135, 50 - 150},
        {20, 400, 50, 50},                   // beyond the ends: held at the ends
        {-3, -90, 50 - 270, 50 - 300},
    };
    for (const auto& c : cases) {
        host.set_cell("fDrumVar", c.drum);
        host.set_cell("fCardVar", c.card);
        g.update();
        const kvhost::Scene s = g.scene();
        const DrawOp drum = ops_of(s, 410).at(0), card = ops_of(s, 420).at(0);
        EXPECT_NEAR(drum.y, c.drum_y, 1e-9) << "drum " << c.drum;
        EXPECT_EQ(drum.x, 50);  // fixed axis
        EXPECT_NEAR(card.x, c.card_x, 1e-9) << "card " << c.card;
        EXPECT_EQ(card.y, 150);
        EXPECT_TRUE(drum.clipped);
        EXPECT_EQ(drum.clip_x, 50);
        EXPECT_EQ(drum.clip_y, 50);
        EXPECT_EQ(drum.clip_width, 20);
        EXPECT_EQ(drum.clip_height, 30);
        EXPECT_FALSE(drum.placeholder);
    }
}

TEST(MovingOffset, RunsBetweenTheEndsAndStaysFiniteOnBrokenRanges) {
    // Window 30, picture 300: the offset runs from 0 to -270.
    const double nan = std::nan(""), inf = INFINITY;
    const struct {
        double value, start, end, offset;
    } cases[] = {
        {0, 0, 10, 0},     {10, 0, 10, -270}, {5, 10, 0, -135}, {-1, 0, 10, 0},
        {nan, 0, 10, 0},   {5, nan, 10, 0},   {5, 0, nan, 0},   {5, -inf, inf, 0},
        {5, 0, inf, 0},    {inf, 0, 10, 0},   {3, 3, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvhost::moving_offset(c.value, c.start, c.end, 30, 300), c.offset)
            << c.value << " on " << c.start << " .. " << c.end;
}

TEST_F(SceneTest, SliderFollowsItsBoundSimulatorVariableAlongYOnly) {
    kvhost::Gauge& g = started("moving");
    for (double v : {0.0, 0.5, -0.25}) {
        host.set_sim(0x148, v);
        g.update();
        const DrawOp op = ops_of(g.scene(), 430).at(0);
        EXPECT_EQ(op.x, 200);  // no x callback: stays put although its x scale is 50
        EXPECT_DOUBLE_EQ(op.y, 40 + v * 180);
    }
}

TEST_F(SceneTest, SpriteTurnsCounterclockwiseAboutItsCentreAndShiftsAlongItsAxes) {
    kvhost::Gauge& g = started("moving");
    host.set_cell("fPitchVar", 30);
    host.set_cell("fBankVar", 0);
    g.update();
    DrawOp op = ops_of(g.scene(), 440).at(0);
    EXPECT_DOUBLE_EQ(op.angle, 0);
    EXPECT_DOUBLE_EQ(op.x, 350);
    EXPECT_DOUBLE_EQ(op.y, 100 + 30 * 1.333);
    EXPECT_DOUBLE_EQ(op.scale, 2.0);  // texture scale 0.5
    EXPECT_DOUBLE_EQ(op.pivot_x, op.width / 2.0);

    // Rotation scale -1: value 90 is 90 degrees clockwise, and the pitch shift
    // turns with the texture (down the card becomes left on the screen).
    host.set_cell("fBankVar", 90);
    g.update();
    op = ops_of(g.scene(), 440).at(0);
    EXPECT_DOUBLE_EQ(op.angle, 90);
    EXPECT_NEAR(op.x, 350 - 30 * 1.333, 1e-9);
    EXPECT_NEAR(op.y, 100, 1e-9);
    EXPECT_TRUE(op.clipped);
    EXPECT_EQ(op.clip_x, 300);
    EXPECT_EQ(op.clip_y, 50);
}

TEST_F(SceneTest, MissingArtBecomesMarkedPlaceholders) {
    kvhost::Gauge& g = started("needles");
    g.update();
    const kvhost::Scene s = g.scene();
    ASSERT_FALSE(s.ops.empty());
    for (const DrawOp& op : s.ops) {
        EXPECT_TRUE(op.placeholder) << op.bitmap;
        EXPECT_GT(op.width, 0);
        EXPECT_GT(op.height, 0);
    }
    // A needle's box reaches out from its pivot.
    const DrawOp needle = ops_of(s, 301).at(0);
    EXPECT_EQ(needle.pivot_x, 0);
    EXPECT_GT(needle.width, needle.height);
    // With no background picture the scene still has a size that holds the elements.
    EXPECT_GE(s.width, 100);
    EXPECT_GE(s.height, 100);
}

TEST(Dial, AScaleWhoseEndsMeetTurnsOnceRound) {
    // About the pivot 10, 10: first and last point at one place close the circle,
    // whatever the number of points between them.
    const struct {
        std::vector<kv::NonlinearityPoint> table;
        double half_way;  // angle of the value half-way along the scale
    } cases[] = {
        {{{10, 0, 0, 0}, {10, 0, 100, 0}}, 90},                   // two points at 12 o'clock
        {{{20, 10, 0, 0}, {0, 10, 50, 0}, {20, 10, 100, 0}}, 180},  // 3, 9 and 3 o'clock
        {{{10, 20, 100, 0}, {10, 20, 0, 0}}, 270},                  // falling values, from 6 o'clock
    };
    for (const auto& c : cases) {
        const uint32_t n = static_cast<uint32_t>(c.table.size());
        std::vector<double> a(n);
        kvhost::unwrap_dial(c.table.data(), n, 10, 10, a.data());
        EXPECT_DOUBLE_EQ(a[n - 1] - a[0], 360) << n << " points";
        const double mid = (c.table[0].value + c.table[n - 1].value) / 2;
        EXPECT_DOUBLE_EQ(std::fmod(kvhost::dial_angle(c.table.data(), a.data(), n, mid), 360.0), c.half_way)
            << n << " points";
    }
}

TEST(Dial, UnwrapsPastTwelveOClockAndHandlesFlatSegments) {
    // A scale from 9 o'clock through 12 to 3: the angles run 180, 270, 360.
    const kv::NonlinearityPoint table[] = {{0, 10, 0, 0}, {10, 0, 5, 0}, {20, 10, 10, 0}};
    double a[3];
    kvhost::unwrap_dial(table, 3, 10, 10, a);
    EXPECT_DOUBLE_EQ(a[0], 180);
    EXPECT_DOUBLE_EQ(a[1], 270);
    EXPECT_DOUBLE_EQ(a[2], 360);
    EXPECT_DOUBLE_EQ(kvhost::dial_angle(table, a, 3, 7.5), 315);
    // Two entries of one value: no division by zero.
    const kv::NonlinearityPoint flat[] = {{20, 10, 1, 0}, {10, 20, 1, 0}};
    kvhost::unwrap_dial(flat, 2, 10, 10, a);
    EXPECT_TRUE(std::isfinite(kvhost::dial_angle(flat, a, 2, 1)));
    EXPECT_TRUE(std::isfinite(kvhost::dial_angle(flat, a, 2, 3)));
}

}  // namespace
