// Counters: counter arithmetic (the digit of a place, which drums and
// counters take their positions from), and digit
// counters: a row of digit icons showing an integer, most significant digit
// on the left, with leading-zero blanking and an optional decimal point.
//
// A counter shape says how the counter forms its integer n from its cell
// (the integer itself, a double truncated toward zero, or the magnitude of a
// scaled double), how many positions it shows and how many of the leftmost
// blank while leading. Each digit icon returns digit k of n, (n / 10^k) mod
// 10, or -1 (blank) while n < 10^k for a blanking position; every position
// blanks while n is negative. The units position never blanks for n >= 0, so
// 0 shows a single "0", and higher digits of a larger n are not shown.
//
// A double that is not finite reads as 0; a double beyond the 32-bit range
// forms the most negative integer, which blanks the whole counter. Nothing
// else is undefined: NaN, infinities and huge values all give digits or
// blanks.
//
//   constexpr CounterShape kFlow = {CounterSource::kInteger, 1.0, 4, 3};
//   constexpr CounterRow kRows[] = {counter(kFlow, cell("iFF1Var"), {102, 548})};
//   using Flows = Counters<kRows, &g_gauge, kDigits>;
#pragma once

#include <cmath>
#include <cstdint>

#include "framework/controls/core/lists.h"
#include "framework/controls/core/remainders.h"
#include "framework/convert.h"

namespace kv::kit {

// The digit a place shows: floor((x mod m) * place) by the floor rule
// (core/remainders.h), e.g. the thousands of an altitude with m 10000 and
// place 0.001. 0 ... m * place; m * place itself only where a remainder
// rounds up to m.
inline int32_t digit_of(double x, double m, double place) {
    return truncate_to_int(floor_remainder(x, m) * place);
}

// How a counter forms its integer from its cell.
enum class CounterSource : uint8_t {
    kInteger,    // an integer cell as it stands
    kTruncated,  // a double cell times the scale, truncated toward zero
    kMagnitude,  // the magnitude of a double cell times the scale, truncated
};

struct CounterShape {
    CounterSource source;
    double scale;            // doubles only: the cell value is multiplied first
    int32_t digits;          // positions shown, 1 to 9
    int32_t blank_leading;   // leftmost positions that blank while leading (< digits)
    // The decimal point: drawn while the cell value is above `point_hidden_at`,
    // hidden at or below it. Counters without a point leave `has_point` false.
    bool has_point = false;
    double point_hidden_at = 0.0;
};

// Where a counter's pictures come from: the digit icon (frame k shows digit
// k), the decimal point, the distance between digits and the image flags.
struct CounterArt {
    uint32_t digits;
    uint32_t point;
    int32_t pitch;
    uint32_t flags;
};

// One counter: its shape, its cell (integer or double, as the shape's
// source), the top-left corner of its most significant digit and of its
// decimal point.
struct CounterRow {
    const CounterShape* shape;
    IntCell* int_cell;
    RealCell* real_cell;
    Point first;
    Point point;
};
constexpr CounterRow counter(const CounterShape& shape, IntCell* cell, Point first, Point point = {}) {
    if (shape.source != CounterSource::kInteger) throw "an integer cell needs an integer counter";
    return {&shape, cell, nullptr, first, point};
}
constexpr CounterRow counter(const CounterShape& shape, RealCell* cell, Point first, Point point = {}) {
    if (shape.source == CounterSource::kInteger) throw "a double cell needs a truncating counter";
    return {&shape, nullptr, cell, first, point};
}

// The integer a counter shows for a double: not finite reads as 0; beyond the
// 32-bit range the most negative integer (the counter blanks).
inline int32_t counter_integer(double value) {
    const double v = finite_or_zero(value);
    return (v > -2147483649.0 && v < 2147483648.0) ? truncate_to_int(v) : INT32_MIN;
}

// What a digit icon reads: its cell, the scale, its place (10^k) and the
// smallest n it shows a digit for (0, or 10^k for a blanking position).
struct DigitData {
    void* cell;
    double scale;
    int32_t place;
    int32_t lead;
};

template <CounterSource S>
inline int32_t counter_value(void* cell, double scale) {
    if constexpr (S == CounterSource::kInteger) {
        return static_cast<IntCell*>(cell)->get();
    } else if constexpr (S == CounterSource::kTruncated) {
        return counter_integer(static_cast<RealCell*>(cell)->get() * scale);
    } else {
        return counter_integer(std::fabs(static_cast<RealCell*>(cell)->get() * scale));
    }
}

// The digit at the icon's place, or -1 while blank. Since lead >= 0 one
// compare blanks both negative values and leading zeros. The digit is read
// from a table (a 32-bit callback loads it straight onto the x87 stack); a
// cell not yet connected takes the cold copy.
inline constexpr double kDigitFrames[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
template <CounterSource S>
struct CounterDigit {
    static constexpr bool kLoadedValue = true;
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        const DigitData& d = icon_data<DigitData>(e);
        const int32_t n = counter_value<S>(d.cell, d.scale);
        if (n < d.lead) return -1.0;
        // n >= 0 here: unsigned division needs no sign corrections.
        return kDigitFrames[(static_cast<uint32_t>(n) / static_cast<uint32_t>(d.place)) % 10u];
    }
};
template <CounterSource S>
double KV_CALL counter_digit(ElementHeader* e) {
    // Both cell types derive from CellBase alone: the same address.
    const CellBase* cell = S == CounterSource::kInteger
                               ? static_cast<const CellBase*>(static_cast<IntCell*>(icon_data<DigitData>(e).cell))
                               : static_cast<const CellBase*>(static_cast<RealCell*>(icon_data<DigitData>(e).cell));
    if (cell->ready()) [[likely]]
        return CounterDigit<S>::run(e);
    return cold_body<CounterDigit<S>>(e);
}

// The decimal point: frame 0 while the cell value is above the hiding value,
// -1 at or below it. A value that is not finite reads as 0.
struct PointData {
    void* cell;
    double hidden_at;
};
template <CounterSource S>
double KV_CALL counter_point(ElementHeader* e) {
    const PointData& d = icon_data<PointData>(e);
    double v;
    if constexpr (S == CounterSource::kInteger) v = static_cast<IntCell*>(d.cell)->get();
    else v = finite_or_zero(static_cast<RealCell*>(d.cell)->get());
    return v > d.hidden_at ? 0.0 : -1.0;
}

constexpr ElementValueCallback digit_callback(CounterSource s) {
    return s == CounterSource::kInteger     ? counter_digit<CounterSource::kInteger>
           : s == CounterSource::kTruncated ? counter_digit<CounterSource::kTruncated>
                                            : counter_digit<CounterSource::kMagnitude>;
}
constexpr ElementValueCallback point_callback(CounterSource s) {
    return s == CounterSource::kInteger     ? counter_point<CounterSource::kInteger>
           : s == CounterSource::kTruncated ? counter_point<CounterSource::kTruncated>
                                            : counter_point<CounterSource::kMagnitude>;
}

// Counters: every digit icon of every row, then every decimal point, in row
// order.
template <const auto& R, GaugeHeader* G, const CounterArt& Art>
struct Counters : Family<R> {
    static constexpr size_t count_digits() {
        size_t n = 0;
        for (const CounterRow& r : R) {
            if (r.shape->digits < 1 || r.shape->digits > 9) throw "a counter shows 1 to 9 positions";
            if (r.shape->blank_leading < 0 || r.shape->blank_leading >= r.shape->digits)
                throw "the units position never blanks while leading";
            n += size_t(r.shape->digits);
        }
        return n;
    }
    static constexpr size_t count_points() {
        size_t n = 0;
        for (const CounterRow& r : R) n += r.shape->has_point;
        return n;
    }
    static constexpr size_t kDigits = count_digits();
    static constexpr size_t kPoints = count_points();

    using DigitRecord = Bound<IconElement, DigitData>;
    using PointRecord = Bound<IconElement, PointData>;

    // By the row's source, not by testing the pointers: a cell's address is
    // not a constant a sanitized build may compare with null.
    static constexpr void* cell_of(const CounterRow& r) {
        return r.shape->source == CounterSource::kInteger ? static_cast<void*>(r.int_cell)
                                                          : static_cast<void*>(r.real_cell);
    }

    static constexpr std::array<DigitRecord, kDigits> make_digits() {
        std::array<DigitRecord, kDigits> out{};
        size_t at = 0;
        for (const CounterRow& r : R) {
            const CounterShape& s = *r.shape;
            int32_t place = 1;
            for (int32_t k = 1; k < s.digits; ++k) place *= 10;
            // Left to right: the most significant position first.
            for (int32_t i = 0; i < s.digits; ++i, place /= 10) {
                const int32_t lead = i < s.blank_leading ? place : 0;
                out[at++] = {icon(Art.digits, r.first.x + i * Art.pitch, r.first.y, 10, Art.flags,
                                  digit_callback(s.source), G),
                             {cell_of(r), s.scale, place, lead}};
            }
        }
        return out;
    }
    static constexpr std::array<PointRecord, kPoints> make_points() {
        std::array<PointRecord, kPoints> out{};
        size_t at = 0;
        for (const CounterRow& r : R)
            if (r.shape->has_point)
                out[at++] = {icon(Art.point, r.point.x, r.point.y, 1, Art.flags, point_callback(r.shape->source), G),
                             {cell_of(r), r.shape->point_hidden_at}};
        return out;
    }
    static constinit inline std::array<DigitRecord, kDigits> digits = make_digits();
    static constinit inline std::array<PointRecord, kPoints> points = make_points();

    static constexpr auto elements() { return concat(headers(digits), headers(points)); }
    static constexpr std::array<MouseRect, 0> tooltips() { return {}; }
};

}  // namespace kv::kit
