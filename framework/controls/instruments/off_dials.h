// Off dials: a pointer on a dial table that hides while its instrument is off
// (the cell at or below the off value). A panel chains them (chains.h): each
// needle the only child of the one before, the last carrying the list that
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

// One dial: its double cell, its pivot and its table in gauge coordinates,
// its style; `below` hangs under it (in a Chain: the next dial, or the tail).
struct OffDialRow {
    RealCell* cell;
    Point pivot;
    Dial dial;
    OffDialStyle style = {};
    ElementHeader** below = nullptr;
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

// One needle a row; the lighting does not touch them (L is the chain's).
template <const auto& R, GaugeHeader* G, const Lighting& L>
struct OffDials : Family<R> {
    using Record = Bound<NeedleElement, OffDialData>;
    static constinit inline std::array<Record, std::size(R)> records = per_row<Record>(R, [](const OffDialRow& r, size_t i) {
        const OffDialStyle& s = r.style;
        return Record{needle(s.art.bitmap, r.pivot.x, r.pivot.y, s.art.pivot.x, s.art.pivot.y, s.flags, off_dial_value,
                             G, DialTables<R>::tables[i].data(), r.dial.count, s.turn_limit, r.below),
                      {r.cell, s.off}};
    });
    static constexpr auto elements() { return headers(records); }
    static constexpr std::array<MouseRect, 0> tooltips() { return {}; }
};

}  // namespace kv::kit
