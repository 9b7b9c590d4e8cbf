// Value shaping as data: clamps, remainders, counter digits, the symbol
// strip, and what a value that is not a finite number becomes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/controls/core/shapes.h"

namespace {

using namespace kv::kit;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Doubles as an input and as an open upper bound: a clamp from 0 to infinity limits only the low
// side.
constexpr double kInf = std::numeric_limits<double>::infinity();
// The largest finite double: a scale of 10 takes it to infinity, which the shape has to turn into
// 0.
constexpr double kMax = std::numeric_limits<double>::max();

// One row of either table below: `in` goes through `shape` and must come out as `out`, while
// `what` only labels a failure.
struct ShapeCase {
    const char* what;
    Shape shape;
    double in, out;
};

TEST(KitShapes, ShapesGiveTheirValues) {
    // The clamp comes before the remainder: 650 becomes 600, then 600 mod 100 is 0. Taking the
    // remainder first would give 50.
    const Shape wrap = {.lo = 0, .hi = 600, .mod = 100};
    // A floored remainder stays at or above zero for a negative input: -200 becomes 800, times
    // 0.36 is 288, minus 90 is 198. At 3000 the remainder is 0, so only the offset is left.
    const Shape floored_mod = {.mod = 1000, .floor_mod = true, .scale = 0.36, .offset = -90};
    // 12340 scales to 1.234, floors to 1 and comes out as 3, while 9999 floors to 0 and stays 0.
    // The row for -200 expects 1 although the low clamp would make it 0, so the sign has to be
    // judged on the value before the clamp.
    const Shape symbol = {.lo = 0, .scale = 0.0001, .floored = true, .symbol = true};
    // The floor acts before `post`: 2992.7 becomes 2992, then 29.92. Flooring last would leave 29.
    const Shape hundredths = {.floored = true, .post = 0.01};
    const ShapeCase cases[] = {
        {"as read", kAsRead, -12.5, -12.5},
        {"negated", kNegated, -90, 90},
        {"clamp low", clamped(0, 5000), -1, 0},
        {"clamp high", clamped(0, 5000), 7000, 5000},
        {"wrap after clamp", wrap, 650, 0},
        {"wrap", wrap, 250, 50},
        {"units digit", digit(1), 2992, 2},
        {"tens digit", digit(10), 2992, 9},
        {"hundreds digit", digit(100), 2992, 9},
        {"top digit takes no remainder", digit(1000, true), 12992, 12},
        {"fmod keeps the dividend's sign", digit(1), -23, -3},
        {"floored remainder", floored_mod, -200, 198},
        {"floored remainder at a whole turn", floored_mod, 3000, -90},
        {"symbol blank", symbol, 9999, 0},
        {"symbol minus", symbol, -200, 1},
        {"symbol from 1 up", symbol, 12340, 3},
        {"floor before the scale", hundredths, 2992.7, 29.92},
        {"NaN is 0", clamped(1, 2), kNaN, 1},
        {"infinity is 0", kAsRead, kInf, 0},
        {"minus infinity is 0", digit(1), -kInf, 0},
        {"an overflowing scale gives 0", Shape{.scale = 10}, kMax, 0},
    };
    // The tolerance absorbs rounding from scales such as 0.36 and 0.01, which binary doubles can't
    // hold exactly. A NaN or infinite result still fails, but 0.0 and -0.0 pass as equal.
    for (const auto& c : cases) EXPECT_NEAR(shaped(c.in, c.shape), c.out, 1e-9) << c.what;
}

TEST(KitShapes, ConstantSourcesNeedNoCell) {
    EXPECT_EQ(read(fixed(0.5)), 0.5);
    EXPECT_EQ(read(fixed(-1)), -1);
}

// The order of the builder calls matters. With `times(0.001).whole().remainder(10)`, 12345 becomes
// 12.345, then 12, then 2; taking the remainder first would leave 5, which scales and floors to 0.
TEST(KitShapes, BuiltShapesApplyTheirStepsInOrder) {
    const double nan = kNaN, inf = kInf;
    // An input that isn't finite counts as 0 before the clamp, not as a very large value: minus
    // infinity within -6000 to 6000 gives 0, not -6000, and within -2 to -1 it gives -1. A finite
    // input can also overflow on the way, as 1e300 times 1e10 does, and must then give 0.
    const ShapeCase cases[] = {
        {"as is", kAsRead, -12.5, -12.5},
        {"clamp low", clamped(0, 600), -5, 0},
        {"clamp high", clamped(0, 600), 650, 600},
        {"clamp then remainder", clamped(0, 600).remainder(100), 650, 0},
        {"clamp then remainder", clamped(0, 600).remainder(100), 245, 45},
        {"units digit", kAsRead.remainder(10).whole(), 2992, 2},
        {"tens digit", kAsRead.remainder(100).times(0.1).whole(), 2992, 9},
        {"hundreds digit", kAsRead.remainder(1000).times(0.01).whole(), 2992, 9},
        {"thousands", whole_below(0.001), 2992, 2},
        {"whole thousands, then the digit", clamped(0, inf).times(0.001).whole().remainder(10), 12345, 2},
        {"below zero counts as zero", clamped(0, inf).times(0.001).whole().remainder(10), -250, 0},
        {"fmod keeps the dividend's sign", kAsRead.remainder(10), -12.5, -2.5},
        {"floored remainder never negative", kAsRead.remainder(1000, true), -250, 750},
        {"pointer", kAsRead.remainder(1000, true).times(0.36).plus(-90), 12345, 34.2},
        {"negated", kAsRead.negated(), 2, -2},
        {"no remainder: the steps before one take no part", Shape{.pre = 10, .floor_pre = true}, 2.5, 2.5},
        {"symbol: tens of thousands + 2", clamped(0, inf).times(0.0001).whole().as_symbol(), 12345, 3},
        {"symbol: blank", clamped(0, inf).times(0.0001).whole().as_symbol(), 9999, 0},
        {"symbol: negative", clamped(0, inf).times(0.0001).whole().as_symbol(), -0.5, 1},
        // A cell value that is not a finite number is shaped as 0; never a
        // NaN or an infinity out.
        {"NaN", clamped(0, 600), nan, 0},
        {"NaN through a remainder", kAsRead.remainder(10).whole(), nan, 0},
        {"infinity through a remainder", kAsRead.remainder(10), inf, 0},
        {"minus infinity inside a clamp", clamped(-6000, 6000), -inf, 0},
        {"infinity inside a clamp", clamped(-6000, 6000), inf, 0},
        {"infinity below a clamp", clamped(1, 2), inf, 1},
        {"minus infinity above a clamp", clamped(-2, -1), -inf, -1},
        {"NaN at the pointer's zero", kAsRead.remainder(1000, true).times(0.36).plus(-90), nan, -90},
        {"infinity at the pointer's zero", kAsRead.remainder(1000, true).times(0.36).plus(-90), -inf, -90},
        {"overflow", kAsRead.times(1e10), 1e300, 0},
        {"symbol of NaN", clamped(0, inf).times(0.0001).whole().as_symbol(), nan, 0},
        {"symbol of minus infinity: blank, as 0", clamped(0, inf).times(0.0001).whole().as_symbol(), -inf, 0},
        {"symbol of infinity: blank, as 0", clamped(0, inf).times(0.0001).whole().as_symbol(), inf, 0},
    };
    // The input is printed as well because two rows share the label "clamp then remainder".
    for (const auto& c : cases) EXPECT_NEAR(shaped(c.in, c.shape), c.out, 1e-9) << c.what << " of " << c.in;
    EXPECT_EQ(read(fixed(-1)), -1);
}

}  // namespace
