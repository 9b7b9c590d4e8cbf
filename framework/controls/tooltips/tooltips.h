// Format tooltips: a text with placeholders %n!conv! and a table of number
// arguments, each a cell through a reading (readings.h), computed while the
// host builds the text.
#pragma once

#include "framework/controls/core/lists.h"
#include "framework/controls/core/readings.h"
#include "framework/shared_cell.h"

namespace kv::kit {

// One number of a tooltip: a double cell through a reading.
struct Number {
    RealCell* cell;
    Reading reading = as_is;
};

// A tooltip parent with a format text and one or two numbers.
struct FormatTipRow {
    const char* text;
    Box box;
    Number numbers[2];
    uint32_t count;
};
constexpr FormatTipRow format_tip(const char* text, Box box, Number first) { return {text, box, {first, {}}, 1}; }
constexpr FormatTipRow format_tip(const char* text, Box box, Number first, Number second) {
    return {text, box, {first, second}, 2};
}
constexpr const FormatTipRow& format_of(const FormatTipRow& r) { return r; }

// The argument tables of the format tooltips of a family's rows
// (`format_of(row)`): one number callback per argument, reading its cell; 0
// while the cell cannot be connected.
template <const auto& R>
struct TipArgs {
    static constexpr size_t N = std::size(R);
    template <size_t I, size_t K>
    static double KV_CALL number(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
        constexpr Number n = format_of(R[I]).numbers[K];
        return finite_or_zero(n.reading(n.cell->get()));
    }
    // Entries past the row's count stay empty.
    static constexpr std::array<TooltipArg, 2> table_of(auto i) {
        std::array<TooltipArg, 2> t{};
        t[0].number = number<i, 0>;
        if constexpr (format_of(R[i]).count > 1) t[1].number = number<i, 1>;
        return t;
    }
    static constinit inline std::array<std::array<TooltipArg, 2>, N> tables =
        []<size_t... I>(std::index_sequence<I...>) {
            return std::array<std::array<TooltipArg, 2>, N>{table_of(std::integral_constant<size_t, I>{})...};
        }(std::make_index_sequence<N>{});

    // The tooltip entry of row i, pointing at its table.
    static constexpr MouseRect tooltip(size_t i) {
        const FormatTipRow& r = format_of(R[i]);
        return mouse_tooltip(r.text, tables[i].data(), r.count);
    }
};

// Format tooltip parents, one a row.
template <const auto& R>
struct FormatTooltips {
    static constexpr auto tooltips() {
        std::array<MouseRect, 3 * std::size(R)> out{};
        for (size_t i = 0; i < std::size(R); ++i) {
            const Box& b = R[i].box;
            out[3 * i] = mouse_parent(b.x, b.y, b.w, b.h);
            out[3 * i + 1] = TipArgs<R>::tooltip(i);
            out[3 * i + 2] = mouse_end_parent();
        }
        return out;
    }
    static constexpr std::array<ElementHeader*, 0> elements() { return {}; }
    static constexpr std::array<MouseRect, 0> areas() { return {}; }
};

}  // namespace kv::kit
