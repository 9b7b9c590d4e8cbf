// Format tooltips: a text with placeholders %n!spec! and a table of number
// arguments, each a cell through a reading (readings.h), computed while the
// host builds the text.
#pragma once

#include "framework/controls/lists.h"
#include "framework/controls/readings.h"
#include "framework/shared_cell.h"

namespace kv::kit {

// A tooltip number: the cell's value through the reading; 0 while the cell
// cannot be connected.
template <RealCell* C, Reading F = as_is>
double KV_CALL cell_number(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return finite_or_zero(F(C->get()));
}

// A tooltip parent with a format text and up to two number arguments.
struct FormatTipRow {
    const char* text;
    Box box;
    TooltipArg args[2];
    uint32_t count;
};
template <TooltipNumberCallback... Numbers>
constexpr FormatTipRow format_tip(const char* text, Box box) {
    static_assert(sizeof...(Numbers) >= 1 && sizeof...(Numbers) <= 2, "one or two numbers");
    FormatTipRow r{text, box, {}, sizeof...(Numbers)};
    uint32_t k = 0;
    ((r.args[k++].number = Numbers), ...);
    return r;
}

// The tooltip entry of a row, pointing at its argument table.
constexpr MouseRect format_tooltip(const FormatTipRow& r) { return mouse_tooltip(r.text, r.args, r.count); }

// Format tooltip parents, one a row.
template <const auto& R>
struct FormatTooltips {
    static constexpr auto tooltips() {
        std::array<MouseRect, 3 * std::size(R)> out{};
        size_t at = 0;
        for (const FormatTipRow& r : R) {
            out[at++] = mouse_parent(r.box.x, r.box.y, r.box.w, r.box.h);
            out[at++] = format_tooltip(r);
            out[at++] = mouse_end_parent();
        }
        return out;
    }
    static constexpr std::array<ElementHeader*, 0> elements() { return {}; }
    static constexpr std::array<MouseRect, 0> areas() { return {}; }
};

}  // namespace kv::kit
