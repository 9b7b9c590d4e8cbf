// Counter arithmetic and readings: floor-rule remainders, place digits, the
// capped whole radio height and pressure hundredths, at ordinary and hostile
// values.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>

#include "framework/controls/counters.h"
#include "framework/controls/readings.h"

namespace {

using namespace kv::kit;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(KitCounters, FloorRemaindersArePositiveAndStayInTheirRange) {
    struct Case {
        double x, m, f, r;
    };
    const Case cases[] = {
        {-250, 1000, 0.001, 750},     {-250, 10000, 0.0001, 9750}, {12345, 1000, 0.001, 345},
        {12345, 100000, 0.00001, 12345}, {2992.5, 10, 0.1, 2.5},   {0, 1000, 0.001, 0},
        {-0.0, 1000, 0.001, 0},       {1000, 1000, 0.001, 0},      {-1000, 1000, 0.001, 0},
        {kNaN, 1000, 0.001, 0},       {kInf, 1000, 0.001, 0},      {-kInf, 10, 0.1, 0},
        // Rounding far out lands outside 0 ... m: held at the ends.
        {1e300, 10000, 0.0001, 0},    {-1e300, 10000, 0.0001, 10000}, {DBL_MAX, 1000, 0.001, 1000},
        {-DBL_MAX, 1000, 0.001, 0},   {-1e-17, 1000, 0.001, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " mod " << c.m);
        EXPECT_NEAR(floor_remainder(c.x, c.m, c.f), c.r, 1e-9);
    }
}

TEST(KitCounters, DigitsOfAPlace) {
    struct Case {
        double x, m, f, place;
        int32_t digit;
    };
    const Case cases[] = {
        {-250, 10000, 0.0001, 0.001, 9},   {-250, 100000, 0.00001, 0.0001, 9}, {12345, 10000, 0.0001, 0.001, 2},
        {12345, 100000, 0.00001, 0.0001, 1}, {2992, 100, 0.01, 0.1, 9},        {2992, 10000, 0.0001, 0.001, 2},
        {999.999, 1000, 0.001, 0.01, 9},   {kNaN, 10000, 0.0001, 0.001, 0},    {1e300, 10000, 0.0001, 0.001, 0},
        {-1e-17, 10000, 0.0001, 0.001, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " mod " << c.m << " place " << c.place);
        EXPECT_EQ(digit_of(c.x, c.m, c.f, c.place), c.digit);
    }
}

TEST(KitReadings, CappedWholeHeightsAndHundredths) {
    const std::pair<double, double> heights[] = {
        {4999.9, 4999}, {6000, 5000}, {5000, 5000}, {-3.5, -3}, {0.9, 0},       {kNaN, 0},
        {kInf, 0},      {-kInf, 0},   {1e300, 5000}, {-1e300, INT_MIN}, {-2147483649.0, INT_MIN},
    };
    for (auto [v, shown] : heights) EXPECT_EQ(whole_below<5000>(v), shown) << v;
    const std::pair<double, double> pressures[] = {
        {2992, 29.92}, {2992.7, 29.92}, {-5, -0.05}, {-5.5, -0.06}, {kNaN, 0}, {kInf, 0},
    };
    for (auto [p, inches] : pressures) EXPECT_NEAR(hundredths(p), inches, 1e-12) << p;
    EXPECT_EQ(as_is(kNaN), 0.0);
    EXPECT_EQ(as_is(-12.5), -12.5);
}

}  // namespace
