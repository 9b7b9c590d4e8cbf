// Off dials: a pointer on a dial table that hides while its instrument is off
// (the cell at or below the off value), chained as the host draws them: each
// needle the only child of the one before, the last holding the list that
// lies over all of them (a face drawn over the pointers).
#pragma once

#include "framework/controls/moving/needles.h"

namespace kv::kit {

// The needle picture, its image flags and turn limit, and the off value.
struct OffDialStyle {
    NeedleArt art;
    uint32_t flags;
    int32_t turn_limit;
    double off;
};

// One dial: its double cell, its pivot and its table in gauge coordinates.
struct OffDialRow {
    RealCell* cell;
    Point pivot;
    Dial dial;
};

struct OffDialData {
    RealCell* cell;
    double off;
};

// Hidden and at the scale's 0 while off; otherwise shown at the cell's value.
// A value that is not finite reads as 0.
inline double KV_CALL off_dial_value(ElementHeader* e) {
    const OffDialData& d = needle_data<OffDialData>(e);
    const double v = finite_or_zero(d.cell->get());
    const uint32_t off = 0u - static_cast<uint32_t>(v <= d.off);
    e->image_flags = (e->image_flags & ~kHidden) | (off & kHidden);
    return off ? 0.0 : v;
}

// The chain of dials; `Tail` (a static list ending in null, or a column) is
// the child list of the last one.
template <const auto& R, GaugeHeader* G, const OffDialStyle& S, auto& Tail>
struct OffDials : Family<R> {
    static constexpr size_t N = std::size(R);
    using Record = Bound<NeedleElement, OffDialData>;
    using Link = std::array<ElementHeader*, 2>;

    using Records = std::array<Record, N>;
    static Records records;
    // Link i holds dial i + 1; the last dial holds the tail.
    static constinit inline std::array<Link, N> links = per_row<Link>(R, [](const auto&, size_t i) {
        return Link{i + 1 < N ? &records[i + 1].record.header : nullptr, nullptr};
    });
    static constexpr std::array<Record, N> make() {
        return per_row<Record>(R, [](const OffDialRow& r, size_t i) {
            return Record{needle(S.art.bitmap, r.pivot.x, r.pivot.y, S.art.pivot.x, S.art.pivot.y, S.flags,
                                 off_dial_value, G, DialTables<R>::tables[i].data(), r.dial.count, S.turn_limit,
                                 i + 1 < N ? links[i].data() : tail_list(Tail)),
                          {r.cell, S.off}};
        });
    }

    // Only the first dial stands in its parent's list; the rest hang below it.
    static constexpr std::array<ElementHeader*, 1> elements() { return {&records[0].record.header}; }
    static constexpr std::array<MouseRect, 0> tooltips() { return {}; }
};
template <const auto& R, GaugeHeader* G, const OffDialStyle& S, auto& Tail>
constinit typename OffDials<R, G, S, Tail>::Records OffDials<R, G, S, Tail>::records =
    OffDials<R, G, S, Tail>::make();

}  // namespace kv::kit
