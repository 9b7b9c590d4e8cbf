// Shapes compiled into a row's own callback must give exactly what the shape
// read from data gives, bit for bit, and the remainder's shortcut exactly what
// std::fmod gives.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/controls/moving/counters.h"
#include "framework/controls/core/remainders.h"
#include "framework/controls/core/shapes.h"

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Inputs that probe every step: zeros of both signs, values on and next to
// multiples of the divisors, negative values, the ends of the integer range,
// huge values, NaN and both infinities.
const double kInputs[] = {0.0,       -0.0,      1.0,         -1.0,        0.5,        9.999999999999998,
                          10.0,      10.000000000000002,     99.99999999999999,       100.0,      245.0,
                          650.0,     -5.0,      -12.5,       -250.0,      999.9999999999999,       1000.0,
                          2992.0,    12345.0,   12345.678,   -12345.678,  2147483647.0, 2147483647.5,
                          2147483648.0,         -2147483648.0,           1e15,        -1e15,      1e300,
                          -1e300,    kNan,      kInf,        -kInf,       5e-324,     0.30000000000000004,
                          -5e-324,   600.0,     -6000.0,     40.0,        -40.0,      4.0,
                          -2.0,      50000.0,   4999.999999999999,       21474836479.0,           2147483648000.0,
                          -0.001,    1e-310};

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

void expect_fmod_everywhere(double M) {
    for (double v : kInputs) {
        for (double x : {v, v * M, v * M + 0.5, std::nextafter(v * M, 0.0), std::nextafter(v * M, kInf)}) {
            const double want = std::fmod(x, M), got = kv::kit::remainder_of(x, M);
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << x << " mod " << M;
            else
                EXPECT_EQ(bits(got), bits(want)) << x << " mod " << M << ": " << got << " instead of " << want;
        }
    }
}

TEST(KitFixedShapes, RemainderByAWholeDivisorIsFmodExactly) {
    expect_fmod_everywhere(1.0);
    expect_fmod_everywhere(3.0);
    expect_fmod_everywhere(10.0);
    expect_fmod_everywhere(100.0);
    expect_fmod_everywhere(360.0);
    expect_fmod_everywhere(1000.0);
    expect_fmod_everywhere(10000.0);
    expect_fmod_everywhere(2147483648.0);
    expect_fmod_everywhere(0.1);  // not whole: std::fmod itself
    expect_fmod_everywhere(2.5);
}

// The navigator's drums and altimeter pointer, compiled in, against the floor
// rule written with std::floor: each input and its multiples of the modulus,
// on and next to them.
struct Drum {
    double modulus, place, shift;
};
double floor_rule(double x, double m) {
    const double v = std::isfinite(x) ? x : 0.0;
    const double r = v - std::floor(v / m) * m;
    return r <= 0.0 ? 0.0 : (r > m ? m : r);
}
template <const Drum& C>
void expect_drum_matches() {
    constexpr double M = C.modulus, P = C.place, S = C.shift;
    struct Step {
        constexpr kv::kit::Shape operator()() const { return kv::kit::stepping(C.modulus, C.place, C.shift); }
    };
    for (double v : kInputs)
        for (double x : {v, v * M, -v * M, v * M + 0.5, std::nextafter(v * M, 0.0), std::nextafter(v * M, kInf)}) {
            EXPECT_EQ(bits(kv::kit::floor_remainder(x, M)), bits(floor_rule(x, M))) << x << " mod " << M;
            EXPECT_EQ(bits(kv::kit::shaped_fixed<Step>(x)), bits(kv::kit::digit_of(x, M, P) + S))
                << x << " mod " << M << " at " << P;
        }
}

constexpr Drum kUnits = {1000.0, 1.0, 0.0};
constexpr Drum kThousands = {10000.0, 0.001, 0.0};
constexpr Drum kShiftedTenThousands = {100000.0, 0.0001, 1.0};
constexpr Drum kOnes = {10.0, 1.0, 0.0};
constexpr Drum kTens = {100.0, 0.1, 0.0};
constexpr Drum kHundreds = {1000.0, 0.01, 0.0};
constexpr Drum kHalfShiftedDegrees = {360.0, 1.0, -0.5};
constexpr Drum kBeyondTheIntegers = {1e10, 1.0, 0.0};  // digits beyond the integer range: the guarded truncation

TEST(KitFixedShapes, DrumsCompiledInMatchTheDrumsReadFromData) {
    expect_drum_matches<kUnits>();
    expect_drum_matches<kThousands>();
    expect_drum_matches<kShiftedTenThousands>();
    expect_drum_matches<kOnes>();
    expect_drum_matches<kTens>();
    expect_drum_matches<kHundreds>();
    expect_drum_matches<kHalfShiftedDegrees>();
    expect_drum_matches<kBeyondTheIntegers>();
}

// Each shape checked against the same shape read from data, for every input
// and for an integer cell's values. The short path a callback takes before
// leaving for its cold copy gives the same bits where it gives a value, and
// gives one where a plain value in 0 ... 10000 shapes to a positive one.
const int32_t kWholeInputs[] = {0,    1,     -1,   245,  650,  -5,         -250,        999,   1000, 2992,
                                12345, -6000, 40,  -40,  600,  2147483647, -2147483647 - 1, 50000, 4, -2};
template <class Get>
void expect_shape_matches(Get, int line = __builtin_LINE()) {
    SCOPED_TRACE(testing::Message() << "shape on line " << line);
    for (double x : kInputs) {
        const double want = kv::kit::shaped(x, Get{}());
        EXPECT_EQ(bits(kv::kit::shaped_fixed<Get>(x)), bits(want)) << "input " << x;
        double got = -7.0;
        const bool short_path = kv::kit::shaped_short<Get>(x, got);
        if (short_path) {
            EXPECT_EQ(bits(got), bits(want)) << "short path, input " << x;
        }
        if (x >= 0 && x <= 1e4 && want > 0) {
            EXPECT_TRUE(short_path) << "input " << x;
        }
    }
    for (int32_t i : kWholeInputs) {
        const double want = kv::kit::shaped(i, Get{}());
        EXPECT_EQ(bits(kv::kit::shaped_fixed<Get>(i)), bits(want)) << "integer input " << i;
        double got = -7.0;
        const bool short_path = kv::kit::shaped_short<Get>(i, got);
        if (short_path) {
            EXPECT_EQ(bits(got), bits(want)) << "short path, integer input " << i;
        }
        if (i >= 0 && i <= 10000 && want > 0) {
            EXPECT_TRUE(short_path) << "integer input " << i;
        }
    }
}

TEST(KitFixedShapes, ShapesCompiledInMatchTheShapesReadFromData) {
    using namespace kv::kit;
    expect_shape_matches([] { return kAsRead; });
    expect_shape_matches([] { return kNegated; });
    expect_shape_matches([] { return clamped(-40, 40); });
    expect_shape_matches([] { return Shape{.lo = 0}; });
    expect_shape_matches([] { return Shape{.hi = 600}; });
    expect_shape_matches([] { return digit(1); });
    expect_shape_matches([] { return digit(10); });
    expect_shape_matches([] { return digit(100, true); });
    expect_shape_matches([] { return Shape{.lo = 0, .hi = 600, .mod = 100}; });
    expect_shape_matches([] { return Shape{.lo = 0, .mod = 1000, .scale = 0.01}; });
    expect_shape_matches([] { return Shape{.lo = 0, .mod = 10000, .scale = 0.001, .floored = true}; });
    expect_shape_matches([] { return Shape{.lo = 0, .scale = 0.0001, .floored = true, .symbol = true}; });
    expect_shape_matches([] { return Shape{.mod = 1000, .floor_mod = true, .scale = 0.36, .offset = -90}; });
    expect_shape_matches([] { return Shape{.mod = 2.5, .post = 3, .offset = 1}; });
    expect_shape_matches([] { return Shape{.floored = true, .post = 0.01}; });
    expect_shape_matches([] { return turning(1000); });
    expect_shape_matches([] { return stepping(100000, 0.0001, 1); });
    // Written with the builders, as the virtual cockpit's rows are.
    expect_shape_matches([] { return clamped(0, 600); });
    expect_shape_matches([] { return clamped(-6000, 6000); });
    expect_shape_matches([] { return clamped(0, 600).remainder(100); });
    expect_shape_matches([] { return kAsRead.remainder(10).whole(); });
    expect_shape_matches([] { return kAsRead.remainder(100).times(0.1).whole(); });
    expect_shape_matches([] { return whole_below(0.001); });
    expect_shape_matches([] { return Shape{.lo = 0}.times(0.001).whole().remainder(10); });
    expect_shape_matches([] { return kAsRead.remainder(10); });
    expect_shape_matches([] { return kAsRead.remainder(1000, true); });
    expect_shape_matches([] { return kAsRead.remainder(1000, true).times(0.36).plus(-90); });
    expect_shape_matches([] { return kAsRead.negated(); });
    expect_shape_matches([] { return Shape{.lo = 0}.times(0.0001).whole().as_symbol(); });
    expect_shape_matches([] { return kAsRead.remainder(0.5); });
    // The short path inside a clamp, and the checks it makes of scaled,
    // floored and remaindered values.
    expect_shape_matches([] { return clamped(-2, 4); });
    expect_shape_matches([] { return clamped(0, 50000); });
    expect_shape_matches([] { return clamped(0, 600).negated(); });
    expect_shape_matches([] { return clamped(-kInf, 0); });
    expect_shape_matches([] { return clamped(-kInf, -0.0).negated(); });
    expect_shape_matches([] { return clamped(0, 600).negated().remainder(10); });
    expect_shape_matches([] { return clamped(-0.0, 600).times(0.5); });
    expect_shape_matches([] { return clamped(-kInf, 10).remainder(10); });
    expect_shape_matches([] { return clamped(0, kInf).remainder(1000).times(0.01); });
    expect_shape_matches([] { return clamped(0, kInf).times(0.001).whole(); });
    expect_shape_matches([] { return clamped(0, 600).times(0.1).whole().remainder(10); });
    expect_shape_matches([] { return clamped(-600, 600).times(0.1).whole().remainder(10).plus(1); });
    expect_shape_matches([] { return whole_below(0.1).remainder(10); });
    expect_shape_matches([] { return whole_below(0.01); });
    expect_shape_matches([] { return kAsRead.remainder(1000).times(0.01).whole(); });
    expect_shape_matches([] { return kAsRead.remainder(10).times(-1).whole(); });
    expect_shape_matches([] { return kAsRead.remainder(1000, true).negated(); });
    expect_shape_matches([] { return kAsRead.remainder(0.25, true); });
    expect_shape_matches([] { return clamped(0, 1e6).times(0.0001).whole().as_symbol(); });
    expect_shape_matches([] { return kAsRead.times(1e300); });
    expect_shape_matches([] { return clamped(-1e300, 1e300).times(1e10).plus(5); });
    // Every step in one shape: a scale and a floor before the remainder of
    // either kind, a scale, a floor or a truncation after it, a scale after
    // that, an offset and the symbol.
    expect_shape_matches([] { return clamped(0, 600).times(0.1).remainder(10); });
    expect_shape_matches([] { return clamped(-600, 600).times(0.5).whole().remainder(7, true).times(2); });
    expect_shape_matches(
        [] { return Shape{.pre = 0.5, .mod = 360, .floor_mod = true, .scale = 2, .truncated = true, .post = 3, .offset = 1}; });
    expect_shape_matches([] {
        return Shape{.lo = -600, .hi = 600, .pre = -1, .floor_pre = true, .mod = 10, .scale = 0.5, .floored = true,
                     .post = 2, .offset = -1};
    });
    expect_shape_matches(
        [] { return Shape{.pre = 0.001, .floor_pre = true, .mod = 7, .floor_mod = true, .symbol = true}; });
    expect_shape_matches([] { return Shape{.pre = 10, .floor_pre = true, .scale = 0.5}; });  // no remainder: no pre steps
    expect_shape_matches([] { return Shape{.lo = 0, .hi = 1e5, .pre = 0.01, .mod = 100, .truncated = true, .post = 10}; });
    expect_shape_matches([] { return Shape{.pre = 3, .floor_pre = true, .mod = 100, .scale = 0.25, .truncated = true, .symbol = true}; });
}

}  // namespace
