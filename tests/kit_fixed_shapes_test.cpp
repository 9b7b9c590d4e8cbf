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
#include "framework/controls/twins/twin_readings.h"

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

// Each shape checked against the same shape read from data, for every input.
// The short paths a callback takes before leaving for its cold copy give the
// same bits where they give a value; the kit's leaves only for a value that
// is not a finite number.
template <class Get>
void expect_kit_shape_matches(Get) {
    for (double x : kInputs) {
        const double want = kv::kit::shaped(x, Get{}());
        EXPECT_EQ(bits(kv::kit::shaped_fixed<Get>(x)), bits(want)) << "input " << x;
        double got = -7.0;
        const bool short_path = kv::kit::shaped_short<Get>(x, got);
        EXPECT_EQ(short_path, std::isfinite(x)) << "input " << x;
        if (short_path) {
            EXPECT_EQ(bits(got), bits(want)) << "short path, input " << x;
        }
    }
}
template <class Get>
void expect_twin_shape_matches(Get) {
    for (double x : kInputs) {
        const double want = Get{}().apply(x);
        EXPECT_EQ(bits(kv::kit::twins::apply_fixed<Get>(x)), bits(want)) << "input " << x;
        double got = -7.0;
        if (kv::kit::twins::apply_short<Get>(x, got)) {
            EXPECT_EQ(bits(got), bits(want)) << "short path, input " << x;
        }
    }
}

TEST(KitFixedShapes, KitShapesCompiledInMatchTheShapesReadFromData) {
    using namespace kv::kit;
    expect_kit_shape_matches([] { return kAsRead; });
    expect_kit_shape_matches([] { return kNegated; });
    expect_kit_shape_matches([] { return clamped(-40, 40); });
    expect_kit_shape_matches([] { return Shape{.lo = 0}; });
    expect_kit_shape_matches([] { return Shape{.hi = 600}; });
    expect_kit_shape_matches([] { return digit(1); });
    expect_kit_shape_matches([] { return digit(10); });
    expect_kit_shape_matches([] { return digit(100, true); });
    expect_kit_shape_matches([] { return Shape{.lo = 0, .hi = 600, .mod = 100}; });
    expect_kit_shape_matches([] { return Shape{.lo = 0, .mod = 1000, .scale = 0.01}; });
    expect_kit_shape_matches([] { return Shape{.lo = 0, .mod = 10000, .scale = 0.001, .floored = true}; });
    expect_kit_shape_matches([] { return Shape{.lo = 0, .scale = 0.0001, .floored = true, .symbol = true}; });
    expect_kit_shape_matches([] { return Shape{.mod = 1000, .floor_mod = true, .scale = 0.36, .offset = -90}; });
    expect_kit_shape_matches([] { return Shape{.mod = 2.5, .post = 3, .offset = 1}; });
    expect_kit_shape_matches([] { return Shape{.floored = true, .post = 0.01}; });
}

TEST(KitFixedShapes, TwinShapesCompiledInMatchTheShapesReadFromData) {
    using namespace kv::kit::twins;
    expect_twin_shape_matches([] { return kAsIs; });
    expect_twin_shape_matches([] { return clamp_to(0, 600); });
    expect_twin_shape_matches([] { return clamp_to(-6000, 6000); });
    expect_twin_shape_matches([] { return clamp_to(0, 600).remainder(100); });
    expect_twin_shape_matches([] { return kAsIs.remainder(10).whole(); });
    expect_twin_shape_matches([] { return kAsIs.remainder(100).times(0.1).whole(); });
    expect_twin_shape_matches([] { return whole_below(0.001); });
    expect_twin_shape_matches([] { return clamp_to(0, Shape::kInf).times(0.001).whole().remainder(10); });
    expect_twin_shape_matches([] { return kAsIs.remainder(10); });
    expect_twin_shape_matches([] { return floored_mod(1000); });
    expect_twin_shape_matches([] { return floored_mod(1000).times(0.36).plus(-90); });
    expect_twin_shape_matches([] { return kAsIs.negated(); });
    expect_twin_shape_matches([] { return clamp_to(0, Shape::kInf).times(0.0001).whole().as_symbol(); });
    expect_twin_shape_matches([] { return kAsIs.remainder(0.5); });
    // The short path inside a clamp, and the checks it makes of scaled,
    // floored and remaindered values.
    expect_twin_shape_matches([] { return clamp_to(-40, 40); });
    expect_twin_shape_matches([] { return clamp_to(0, 5000); });
    expect_twin_shape_matches([] { return clamp_to(-2, 4); });
    expect_twin_shape_matches([] { return clamp_to(0, 50000); });
    expect_twin_shape_matches([] { return clamp_to(0, 600).negated(); });
    expect_twin_shape_matches([] { return clamp_to(-Shape::kInf, 0); });
    expect_twin_shape_matches([] { return clamp_to(-Shape::kInf, -0.0).negated(); });
    expect_twin_shape_matches([] { return clamp_to(0, 600).negated().remainder(10); });
    expect_twin_shape_matches([] { return clamp_to(-0.0, 600).times(0.5); });
    expect_twin_shape_matches([] { return clamp_to(-Shape::kInf, 10).remainder(10); });
    expect_twin_shape_matches([] { return clamp_to(0, Shape::kInf).remainder(1000).times(0.01); });
    expect_twin_shape_matches([] { return clamp_to(0, Shape::kInf).times(0.001).whole(); });
    expect_twin_shape_matches([] { return clamp_to(0, 600).times(0.1).whole().remainder(10); });
    expect_twin_shape_matches([] { return clamp_to(-600, 600).times(0.1).whole().remainder(10).plus(1); });
    expect_twin_shape_matches([] { return whole_below(0.1).remainder(10); });
    expect_twin_shape_matches([] { return whole_below(0.01); });
    expect_twin_shape_matches([] { return kAsIs.remainder(1000).times(0.01).whole(); });
    expect_twin_shape_matches([] { return kAsIs.remainder(10).times(-1).whole(); });
    expect_twin_shape_matches([] { return floored_mod(1000).negated(); });
    expect_twin_shape_matches([] { return floored_mod(0.25); });
    expect_twin_shape_matches([] { return clamp_to(0, 1e6).times(0.0001).whole().as_symbol(); });
    expect_twin_shape_matches([] { return kAsIs.times(0.0001).whole().as_symbol(); });
    expect_twin_shape_matches([] { return kAsIs.times(1e300); });
    expect_twin_shape_matches([] { return clamp_to(-1e300, 1e300).times(1e10).plus(5); });
}

}  // namespace
