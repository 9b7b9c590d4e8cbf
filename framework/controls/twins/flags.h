// Warning flags: an icon of one frame drawn (frame 0) while its flag cell is
// set and not drawn (-1) while it is clear or cannot be connected. The flag
// cell is an integer cell (set when not 0) or a double flag cell (set when
// not 0.0, or only when exactly 1.0); a flag may come as day and lit twins
// under a lighting rule. Single lamps of a gauge of their own are the same
// icon.
#pragma once

#include "framework/controls/pictures/icons.h"
#include "framework/controls/twins/twins.h"

namespace kv::kit::twins {

struct FlagData {
    FlagCell cell;
    Show show;
};

// The flag of one row known when compiling and one half of it: its flag
// cell and show are constants.
template <const auto& R, size_t I, Half H>
struct RowFlag {
    static constexpr FlagCell cell = R[I].cell;
    static constexpr Show show = show_of(R[I].rule, H);
    static constexpr bool kLoadedValue = true;  // 0 or -1
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        apply_show_fixed<show>(e);
        return value(e);
    }
    [[gnu::always_inline]] static double value(ElementHeader*) {
        if constexpr (cell.integer == nullptr && cell.real == nullptr) return -1.0;
        else return flag_set(cell) ? 0.0 : -1.0;
    }
    static double KV_CALL callback(ElementHeader* e) { return shown_then_connected<RowFlag>(e, cell.integer, cell.real); }
};

struct FlagRow {
    Twin art;
    LitRule rule;
    Point at;
    FlagCell cell;
};
template <const auto& R, GaugeHeader* G, Pairing P>
struct Flags : TwinRecords<R, Flags<R, G, P>, IconElement, FlagData, P> {
    static constexpr IconElement record_of(const FlagRow& r, Half h, ElementHeader** children) {
        const size_t i = static_cast<size_t>(&r - R);
        const ElementValueCallback callback =
            h == Half::kDay ? row_callback<std::size(R)>([](auto k) { return &RowFlag<R, k, Half::kDay>::callback; }, i)
                            : row_callback<std::size(R)>([](auto k) { return &RowFlag<R, k, Half::kLit>::callback; }, i);
        return icon(r.art.bitmap(h), r.at.x, r.at.y, 1, r.art.flags(h), callback, G, children);
    }
    static constexpr FlagData data_of(const FlagRow& r, Half h) { return {r.cell, show_of(r.rule, h)}; }
};

}  // namespace kv::kit::twins
