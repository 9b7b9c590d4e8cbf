// The lever family's arithmetic: scales from installed heights at the edges
// of their range, and pointer heights at the ends of the 32-bit range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "framework/controls/moving/levers.h"

namespace {

using namespace kv::kit;

TEST(KitLevers, ScalesAreZeroWhereAHeightGivesNone) {
    const struct {
        int32_t height;
        double stepped, ratio;
    } cases[] = {
        {INT_MIN, 0, 0}, {-1, 0, 0},      {0, 0, 0},          {1, 1600, 354},    {354, 4, 1},
        {800, 2, 354.0 / 800}, {954, 1, 354.0 / 954}, {1600, 1, 354.0 / 1600}, {1601, 0, 354.0 / 1601},
        {INT_MAX, 0, 354.0 / INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stepped_scale(1600, c.height), c.stepped) << c.height;
        EXPECT_EQ(ratio_scale(354.0, c.height), c.ratio) << c.height;
    }
}

TEST(KitLevers, PositionsNeverOverflowAndClampToTheRange) {
    constexpr Travel kUp = {16383, 22.0, 0.0, -16383, 16383};
    constexpr Travel kDown = {0, -91.0, 0.0, 0, 16383};
    constexpr Travel kLifted = {16383, 22.0, 700.0, -16383, 16383};
    const struct {
        const Travel* t;
        int32_t y;
        double s;
        int64_t position;
        int32_t sent;
    } cases[] = {
        {&kUp, 745, 1, -7, -7},
        {&kUp, INT_MIN, 1600, 16383 - int64_t{INT_MIN}, 16383},  // the product saturates first
        {&kUp, INT_MAX, 1600, 16383 - int64_t{INT_MAX}, -16383},
        {&kDown, 200, 1, 18200, 16383},
        {&kDown, INT_MIN, 354, -int64_t{INT_MAX}, 0},
        {&kLifted, 650, 1, 17483, 16383},
        {&kLifted, 150, 2, 17483, 16383},
        {&kLifted, 810, 1, 16383 - 2420, 16383 - 2420},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lever_position(*c.t, c.y, c.s), c.position) << c.y << " " << c.s;
        EXPECT_EQ(clamp_to(*c.t, lever_position(*c.t, c.y, c.s)), c.sent) << c.y << " " << c.s;
    }
}

// Lever pictures hand the shapes a finite bound value and show what they
// return as it is: a shape must keep every finite value finite, so that the
// guard it leaves out would never have changed a bit.
TEST(KitLevers, ShapesKeepEveryFiniteValueFinite) {
    const double max = std::numeric_limits<double>::max(), tiny = std::numeric_limits<double>::denorm_min();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double bound[] = {0.0,  -0.0, 1.0,  -1.0,      0.3 * 16384, std::nextafter(0.3 * 16384, 0.0),
                            16383, -16384, tiny, -tiny,  1e300,       -1e300,
                            max,  -max, nan,  inf,       -inf};
    const LeverData none{kDayHalf, nullptr, nullptr};
    for (LeverShape shape : {&inverted, &gapped_flaps}) {
        for (double b : bound) {
            const double x = kv::finite_or_zero(b);
            EXPECT_TRUE(std::isfinite(shape(x, none))) << b;
        }
    }
}

}  // namespace
