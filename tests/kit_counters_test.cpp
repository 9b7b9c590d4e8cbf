// Counter arithmetic and shapes (floor-rule remainders, place digits, the
// capped whole radio height and pressure hundredths) at ordinary and hostile
// values; the kit's digit counters and lighting levels, driven directly
// against the stand-in host's registry (the framework is linked into this
// program).
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "framework/controls/kit.h"
#include "framework/module_entry.h"
#include "host/host.h"

namespace {

using namespace kv::kit;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(KitCounters, FloorRemaindersArePositiveAndStayInTheirRange) {
    struct Case {
        double x, m, r;
    };
    // The remainder follows the floor, not the sign of x: -250 lies in the step from -1000 to 0,
    // so it gives 750. Values that are not finite give 0. The upper end itself can come out:
    // -1e-17 + 1000 rounds to 1000.
    const Case cases[] = {
        {-250, 1000, 750},      {-250, 10000, 9750}, {12345, 1000, 345},      {12345, 100000, 12345},
        {2992.5, 10, 2.5},      {0, 1000, 0},        {-0.0, 1000, 0},         {1000, 1000, 0},
        {-1000, 1000, 0},       {kNaN, 1000, 0},     {kInf, 1000, 0},         {-kInf, 10, 0},
        // Rounding far out lands outside 0 ... m: held at the ends.
        {1e300, 10000, 0},      {-1e300, 10000, 0},  {DBL_MAX, 1000, 1000},   {-DBL_MAX, 1000, 0},
        {-1e-17, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " mod " << c.m);
        EXPECT_NEAR(floor_remainder(c.x, c.m), c.r, 1e-9);
    }
}

TEST(KitCounters, DigitsOfAPlace) {
    struct Case {
        double x, m, place;
        int32_t digit;
    };
    // The digit is the floor remainder times the place, cut to an integer: -250 mod 10000 is 9750,
    // times 0.001 is 9.75, so 9. The last row shows that the result can be 10, when the remainder
    // rounds up to the full 10000.
    const Case cases[] = {
        {-250, 10000, 0.001, 9},    {-250, 100000, 0.0001, 9}, {12345, 10000, 0.001, 2},
        {12345, 100000, 0.0001, 1}, {2992, 100, 0.1, 9},       {2992, 10000, 0.001, 2},
        {999.999, 1000, 0.01, 9},   {kNaN, 10000, 0.001, 0},   {1e300, 10000, 0.001, 0},
        {-1e-17, 10000, 0.001, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " mod " << c.m << " place " << c.place);
        EXPECT_EQ(digit_of(c.x, c.m, c.place), c.digit);
    }
}

TEST(KitShapes, CappedWholeHeightsAndHundredths) {
    // The order of steps shows in the extremes: infinity gives 0 rather than the cap, so that
    // check comes first, and 1e300 gives 5000, so the cap comes before the cut to int32. With no
    // lower limit set, -1e300 ends at INT_MIN.
    constexpr Shape kCappedWhole = {.hi = 5000, .truncated = true};
    const std::pair<double, double> heights[] = {
        {4999.9, 4999}, {6000, 5000}, {5000, 5000}, {-3.5, -3}, {0.9, 0},       {kNaN, 0},
        {kInf, 0},      {-kInf, 0},   {1e300, 5000}, {-1e300, INT_MIN}, {-2147483649.0, INT_MIN},
    };
    for (auto [v, shown] : heights) EXPECT_EQ(shaped(v, kCappedWhole), shown) << v;
    // Hundredths are floored, unlike the heights, which are cut toward zero: -5.5 becomes -6 and
    // shows -0.06, while a height of -3.5 shows -3.
    const std::pair<double, double> pressures[] = {
        {2992, 29.92}, {2992.7, 29.92}, {-5, -0.05}, {-5.5, -0.06}, {kNaN, 0}, {kInf, 0},
    };
    for (auto [p, inches] : pressures) EXPECT_NEAR(shaped(p, kPressureInHg), inches, 1e-12) << p;
    EXPECT_EQ(shaped(kNaN, kAsRead), 0.0);
    EXPECT_EQ(shaped(-12.5, kAsRead), -12.5);
}

// Converting a double outside the int32 range is undefined in C++, so these results must come from
// explicit rules: NaN and infinities give 0, and finite values that do not fit give INT_MIN on
// both sides. 2147483647.9 still fits, because its fraction is dropped first.
TEST(KitCounters, CounterIntegerIsDefinedForEveryDouble) {
    const struct {
        double v;
        int32_t n;
    } cases[] = {{0, 0},          {-0.5, 0},           {7.9, 7},          {-7.9, -7},
                 {kNaN, 0},       {kInf, 0},           {-kInf, 0},        {2147483647.9, INT_MAX},
                 {2147483648.0, INT_MIN}, {-2147483648.9, INT_MIN}, {-2147483649.0, INT_MIN}, {1e300, INT_MIN},
                 {-1e300, INT_MIN}, {std::numeric_limits<double>::denorm_min(), 0}};
    for (const auto& c : cases) EXPECT_EQ(counter_integer(c.v), c.n) << c.v;
}

// These tables are template arguments, so they need static storage and constant values.
inline constexpr CellGroup kGroups[] = {named("iKitCountVar"), named("fKitCountVar"), named("iKitLevelVar")};
using Cells = CellTable<kGroups>;

// An odometer that never blanks, a tenths counter of a double, and a
// magnitude counter with a point that hides at or below -1.
inline constexpr CounterShape kOdometer = {CounterSource::kInteger, 1.0, 5, 0};
inline constexpr CounterShape kTenths = {CounterSource::kTruncated, 10.0, 4, 2, true, -0.5};
inline constexpr CounterShape kMagnitude = {CounterSource::kMagnitude, 1.0, 2, 1, true, -1.0};
// Row order fixes the record indices used below: digits 0 to 4, 5 to 8 and 9 to 10, with points 0
// and 1 for the last two rows. Both of those read the same cell.
inline constexpr CounterRow kRows[] = {
    counter(kOdometer, Cells::cell("iKitCountVar"), {10, 20}),
    counter(kTenths, Cells::real("fKitCountVar"), {10, 50}, {70, 60}),
    counter(kMagnitude, Cells::real("fKitCountVar"), {10, 80}, {40, 90}),
};
// Digit bitmap, point bitmap, pitch in x and image flags, as the record test below confirms.
inline constexpr CounterArt kArt = {2000, 2010, 12, 0x83};
constinit kv::GaugeHeader g_kit_gauge{};
using KitCounters = Counters<kRows, &g_kit_gauge, kArt>;

inline constexpr Lighting kLevels = {Cells::cell("iKitLevelVar"), kAboveZero};

class KitCounterTest : public ::testing::Test {
protected:
    // The callbacks reach the host through ImportTable, so the table is set first, and the cells
    // are registered before connect() looks them up.
    void SetUp() override {
        ImportTable.panels = host.panels();
        host.register_cell("iKitCountVar");
        host.register_cell("fKitCountVar");
        host.register_cell("iKitLevelVar");
        Cells::connect();
    }
    // The host dies with the fixture, and the global pointer would otherwise dangle into the next
    // test.
    void TearDown() override { ImportTable.panels = nullptr; }
    kvhost::Host host;

    // Digits from `first` on as text: a digit or ' '; decimal point `point`
    // as '.' or ' ' before position `point_after`.
    static std::string shows(size_t first, int digits, size_t point = SIZE_MAX, int point_after = 0) {
        std::string out;
        for (int i = 0; i < digits; ++i) {
            if (point != SIZE_MAX && i == point_after) {
                auto& p = KitCounters::points[point];
                // Frame 0 draws the point, and another result hides it; for digits a negative
                // frame means blank.
                out += p.record.callback(&p.record.header) == 0 ? '.' : ' ';
            }
            auto& d = KitCounters::digits[first + size_t(i)];
            const double f = d.record.callback(&d.record.header);
            out += f < 0 ? ' ' : char('0' + int(f));
        }
        return out;
    }
};

TEST_F(KitCounterTest, RecordsStandAtTheirPitchWithTheirPlaces) {
    static_assert(KitCounters::kDigits == 11 && KitCounters::kPoints == 2);
    const auto elements = KitCounters::elements();
    // Eleven digits and two points. The digits come first, so elements[11] is the first point.
    ASSERT_EQ(elements.size(), 13u);
    for (size_t i = 0; i < 5; ++i) {
        const auto& d = KitCounters::digits[i];
        EXPECT_EQ(d.record.header.x, int32_t(10 + 12 * i));
        EXPECT_EQ(d.record.header.y, 20);
        EXPECT_EQ(d.record.header.bitmap, 2000u);
        EXPECT_EQ(d.record.frames, 10u);
        EXPECT_EQ(d.record.header.image_flags, 0x83u);
        EXPECT_EQ(d.record.header.gauge, &g_kit_gauge);
    }
    EXPECT_EQ(KitCounters::points[0].record.header.x, 70);
    EXPECT_EQ(KitCounters::points[0].record.header.bitmap, 2010u);
    EXPECT_EQ(KitCounters::points[0].record.frames, 1u);
    EXPECT_EQ(elements[11], &KitCounters::points[0].record.header);
}

// At 3e9 the tenths count does not fit int32 and becomes INT_MIN, so its digits go blank, yet the
// point stays because it is judged by the double itself. The magnitude counter drops the sign, so
// -12.5 shows 1 and 2, with the point hidden.
TEST_F(KitCounterTest, DigitsBlanksAndPoints) {
    const struct {
        int32_t integer;
        double real;
        const char* odometer;
        const char* tenths;     // hundreds of tenths, tens, point, units
        const char* magnitude;  // tens, point, units
    } cases[] = {
        {42, 4.27, "00042", "  4.2", " .4"},
        {0, 0, "00000", "  0.0", " .0"},
        {123456, 1234.56, "23456", "234.5", "3.4"},  // higher digits are not shown
        {-1, -0.4, "     ", "   . ", " .0"},
        {INT_MIN, -0.5, "     ", "     ", " .0"},
        {INT_MAX, -12.5, "83647", "     ", "1 2"},
        {7, kNaN, "00007", "  0.0", " .0"},
        {7, 3e9, "00007", "   . ", " . "},
        {7, -3e9, "00007", "     ", "   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.integer) + " / " + std::to_string(c.real));
        host.set_cell("iKitCountVar", c.integer);
        host.set_cell("fKitCountVar", c.real);
        EXPECT_EQ(shows(0, 5), c.odometer);
        EXPECT_EQ(shows(5, 4, 0, 3), c.tenths);
        EXPECT_EQ(shows(9, 2, 1, 1), c.magnitude);
    }
}

TEST_F(KitCounterTest, LevelFrameIsHeldToItsFrames) {
    const struct {
        int32_t level;
        double frame;
        bool lit;
    } cases[] = {{0, 0, false}, {1, 1, true}, {2, 2, true}, {3, 2, true}, {INT_MAX, 2, true}, {-1, 0, false},
                 {INT_MIN, 0, false}};
    // One element serves all the cases, so the negative levels after INT_MAX also prove that the
    // lit bit 0x4 is taken away again.
    kv::ElementHeader e{};
    e.image_flags = 0x83;
    for (const auto& c : cases) {
        host.set_cell("iKitLevelVar", c.level);
        EXPECT_EQ((level_frame<kLevels, 2>(&e)), c.frame) << c.level;
        EXPECT_EQ(e.image_flags, c.lit ? 0x87u : 0x83u) << c.level;
    }
}

// A change of level sets the count to five, and each draw with a count left clears the bit and
// uses one up. In the second run the change to 2 clears two draws, then the change to 1 starts
// five afresh, which makes seven.
TEST(KitLevels, RedrawCountdownClearsTheRootBitOnFiveDraws) {
    kv::ElementHeader root{};
    kv::ElementHeader* list[2] = {&root, nullptr};
    kv::GaugeHeader gauge{};
    gauge.elements = list;
    RedrawCountdown countdown;
    // One draw per level: '*' where the bit was cleared (the host sets it
    // again after every draw).
    auto run = [&](std::initializer_list<int32_t> levels) {
        std::string out;
        for (int32_t level : levels) {
            root.image_flags = kv::kRedraw | 0x2;
            countdown.on_draw(&gauge, level);
            out += root.image_flags & kv::kRedraw ? '.' : '*';
            // Only the redraw bit may change; the other flag must survive each draw.
            EXPECT_EQ(root.image_flags & ~kv::kRedraw, 0x2u);
        }
        return out;
    };
    EXPECT_EQ(run({0, 0, 1, 1, 1, 1, 1, 1, 1}), "..*****..");
    EXPECT_EQ(run({2, 2, 1, 1, 1, 1, 1, 1}), "*******.");
    // A connect takes the level without starting or stopping the count.
    EXPECT_EQ(run({1, 2}), ".*");
    // The draw at level 2 left four of its five, and these go on under level 5 because the connect
    // already stored that level.
    countdown.on_connect(5);
    EXPECT_EQ(run({5, 5, 5, 5, 5}), "****.");
    // A gauge without an element list is left alone.
    kv::GaugeHeader empty{};
    countdown.on_draw(&empty, 9);
    countdown.on_draw(nullptr, 8);
    // Both calls brought a new level and so set the count to five, but with no root element to
    // clear nothing was used up.
    EXPECT_EQ(countdown.count, 5);
}

}  // namespace
