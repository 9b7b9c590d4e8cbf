// The engine instrument set of korvan_engine: for each engine torque, engine
// speed and turbine inlet temperature dials with their centre counters, and
// the fuel flow, oil pressure, oil temperature, oil quantity and oil cooler
// flap counters. Every gauge shows engines in pairs, the first of a pair in
// the left column and the second in the right, at an offset of the pair's
// own; the tables below are the layout of one pair at offset (0, 0).
#pragma once

#include <array>
#include <string_view>

#include "framework/controls/kit.h"

namespace kvengine {

using namespace kv::kit;
using kv::ElementHeader;
using kv::GaugeHeader;

// ------------------------------------------------------------------ cells

// The cells of an engine pair in connect order; engine numbers 1 and 2 here,
// the pair 3 and 4 spelled alike.
inline constexpr std::array<CellGroup, 18> kEngines12 = {
    named("iFF1Var"),     named("iFF2Var"),     named("iGearOil1Var"), named("iGearOil2Var"), named("iEngOil1Var"),
    named("iEngOil2Var"), named("iTemp1Var"),   named("iTemp2Var"),    named("iQty1Var"),     named("iQty2Var"),
    named("iCooler1Var"), named("iCooler2Var"), named("fTorq1Var"),    named("fTorq2Var"),    named("fRpm1Var"),
    named("fRpm2Var"),    named("fTit1Var"),    named("fTit2Var"),
};
inline constexpr std::array<CellGroup, 18> kEngines34 = {
    named("iFF3Var"),     named("iFF4Var"),     named("iGearOil3Var"), named("iGearOil4Var"), named("iEngOil3Var"),
    named("iEngOil4Var"), named("iTemp3Var"),   named("iTemp4Var"),    named("iQty3Var"),     named("iQty4Var"),
    named("iCooler3Var"), named("iCooler4Var"), named("fTorq3Var"),    named("fTorq4Var"),    named("fRpm3Var"),
    named("fRpm4Var"),    named("fTit3Var"),    named("fTit4Var"),
};
inline constexpr std::array<CellGroup, 1> kLighting = {named("iNightVar")};

// ------------------------------------------------------------------ pictures

inline constexpr CounterArt kDigits = {1006, 1016, 20, 0x87};  // digits 0..9, decimal point
// The pointer: a short bar 55 to 68 pixels out from the pivot. Hidden while
// the instrument is off (cell at or below -10000).
inline constexpr OffDialStyle kPointer = {{1017, {-55, 2}}, 0x87, 0, -10000.0};

// ------------------------------------------------------------------ counters

// n from the cell, positions, leading blanks, decimal point.
inline constexpr CounterShape kTorque = {CounterSource::kMagnitude, 0.01, 3, 1, true, -10000.0};
inline constexpr CounterShape kWhole = {CounterSource::kTruncated, 1.0, 3, 2};
inline constexpr CounterShape kFlow = {CounterSource::kInteger, 1.0, 4, 3};
inline constexpr CounterShape kThree = {CounterSource::kInteger, 1.0, 3, 2};
inline constexpr CounterShape kQuantity = {CounterSource::kInteger, 1.0, 3, 1, true, -1.0};

// A counter of the pair: its shape, its cell's name without the engine
// number, the digits' y, the most significant digit's x in each column, and
// the decimal point in each column.
struct CounterPlace {
    const CounterShape* shape;
    const char* cell;
    int32_t y;
    int32_t x[2];
    Point point[2];
};
inline constexpr CounterPlace kCounterPlaces[] = {
    {&kTorque, "fTorq", 136, {113, 295}, {{149, 151}, {331, 151}}},
    {&kWhole, "fRpm", 296, {113, 295}, {}},
    {&kWhole, "fTit", 446, {113, 295}, {}},
    {&kFlow, "iFF", 548, {102, 283}, {}},
    {&kThree, "iGearOil", 615, {114, 294}, {}},
    {&kThree, "iEngOil", 677, {104, 284}, {}},
    {&kThree, "iTemp", 738, {104, 284}, {}},
    {&kQuantity, "iQty", 799, {104, 284}, {{140, 815}, {321, 815}}},
    {&kThree, "iCooler", 861, {104, 284}, {}},
};

// ------------------------------------------------------------------ dials

// A dial of the pair: its cell's name without the engine number, the pivot
// in each column, the scale's values and each point's offset from the pivot
// in each column. Every scale runs clockwise from upper right through the
// bottom to upper left.
struct DialPlace {
    const char* cell;
    Point pivot[2];
    double values[7];
    Point offsets[2][7];
};
inline constexpr DialPlace kDialPlaces[] = {
    {"fTorq", {{140, 144}, {321, 144}}, {-4000, 0, 5000, 10000, 15000, 20000, 24000},
     {{{23, -44}, {49, -14}, {40, 30}, {-1, 50}, {-42, 30}, {-50, -15}, {-26, -44}},
      {{24, -44}, {49, -14}, {42, 31}, {0, 52}, {-42, 31}, {-49, -15}, {-26, -44}}}},
    {"fRpm", {{140, 306}, {321, 306}}, {0, 20, 40, 60, 80, 100, 110},
     {{{31, -39}, {50, -1}, {33, 39}, {-7, 52}, {-45, 30}, {-52, -15}, {-41, -33}},
      {{31, -40}, {49, -2}, {33, 38}, {-8, 52}, {-46, 29}, {-52, -15}, {-41, -34}}}},
    {"fTit", {{140, 453}, {321, 453}}, {0, 200, 400, 600, 800, 1000, 1200},
     {{{40, -30}, {51, 5}, {35, 39}, {-1, 54}, {-36, 40}, {-53, 6}, {-41, -31}},
      {{39, -31}, {49, 5}, {35, 39}, {-1, 54}, {-37, 39}, {-54, 6}, {-42, -31}}}},
};

// ------------------------------------------------------------------ rows

// An engine pair: the engine numbers of the left and right columns and the
// offset of the whole pair on the gauge.
struct EnginePair {
    int left, right;
    Point offset;
};

// "fTorq" of engine 3 is "fTorq3Var".
struct EngineCell {
    char text[kCellNameSize] = {};
    size_t size = 0;
    constexpr EngineCell(const char* body, int engine) {
        append(text, size, body);
        const char digit = char('0' + engine);
        append(text, size, std::string_view(&digit, 1));
        append(text, size, "Var");
    }
    constexpr std::string_view view() const { return {text, size}; }
};

constexpr Point moved(Point p, Point offset) { return {p.x + offset.x, p.y + offset.y}; }

// One row per engine pair, place of the layout and column, made by
// make(place, column, engine, pair offset): each column's places together
// (counters), or each place's two columns together (dials, in drawing order).
enum class Order { kColumnsOuter, kColumnsInner };
template <class Row, size_t Pairs, class Place, size_t N, class F>
constexpr std::array<Row, Pairs * 2 * N> per_engine(const std::array<EnginePair, Pairs>& pairs,
                                                    const Place (&places)[N], Order order, F make) {
    std::array<Row, Pairs * 2 * N> out{};
    size_t at = 0;
    for (const EnginePair& p : pairs)
        for (size_t outer = 0; outer < (order == Order::kColumnsOuter ? 2 : N); ++outer)
            for (size_t inner = 0; inner < (order == Order::kColumnsOuter ? N : 2); ++inner) {
                const int column = int(order == Order::kColumnsOuter ? outer : inner);
                const Place& place = places[order == Order::kColumnsOuter ? inner : outer];
                out[at++] = make(place, column, column == 0 ? p.left : p.right, p.offset);
            }
    return out;
}

// The counters: per pair the left column's, then the right column's.
template <class Cells, size_t Pairs>
constexpr auto counter_rows(const std::array<EnginePair, Pairs>& pairs) {
    return per_engine<CounterRow>(pairs, kCounterPlaces, Order::kColumnsOuter,
                                  [](const CounterPlace& c, int column, int engine, Point offset) {
                                      const EngineCell name(c.cell, engine);
                                      const Point first = moved({c.x[column], c.y}, offset);
                                      const Point point = moved(c.point[column], offset);
                                      return c.shape->source == CounterSource::kInteger
                                                 ? counter(*c.shape, Cells::cell(name.view()), first, point)
                                                 : counter(*c.shape, Cells::real(name.view()), first, point);
                                  });
}

// The dials in drawing order: per pair torque, torque, engine speed, engine
// speed, TIT, TIT, the left column first in each; the last carries `tail`.
// A panel chains them, each under the one before.
template <class Cells, size_t Pairs>
constexpr auto dial_rows(const std::array<EnginePair, Pairs>& pairs, ElementHeader** tail) {
    const auto rows = per_engine<OffDialRow>(pairs, kDialPlaces, Order::kColumnsInner,
                                  [](const DialPlace& d, int column, int engine, Point offset) {
                                      const EngineCell name(d.cell, engine);
                                      const Point pivot = moved(d.pivot[column], offset);
                                      OffDialRow row{Cells::real(name.view()), pivot, {}, kPointer};
                                      for (uint32_t k = 0; k < 7; ++k)
                                          row.dial.points[k] = {pivot.x + d.offsets[column][k].x,
                                                                pivot.y + d.offsets[column][k].y, d.values[k]};
                                      row.dial.count = 7;
                                      return row;
                                  });
    return ending_in(rows, tail);
}

}  // namespace kvengine
