// Mirrored lamps: one-frame self-lit lamps that publish their cell's value in
// a named variable on every update, for consumers elsewhere in the host. A lamp
// may first copy another cell into its own (a warning lamp that follows its
// switch).
#pragma once

#include "framework/controls/core/lists.h"
#include "framework/named_var.h"

namespace kv::kit {

struct MirrorData {
    IntCell* cell;
    NamedVar* mirror;
    IntCell* copy_of;  // or null
};
// Copies (where the row says so), writes the cell's value (0 while it cannot be
// connected) to the named variable, then lights while the cell is non-zero.
inline double KV_CALL mirrored_lamp_frame(ElementHeader* e) {
    const MirrorData& d = icon_data<MirrorData>(e);
    if (d.copy_of) d.cell->assign(*d.copy_of);
    const int32_t v = d.cell->get();
    d.mirror->set(v);
    return v != 0 ? 0.0 : -1.0;
}
struct MirrorRow {
    IntCell* cell;
    NamedVar* mirror;
    Tip tip;
    uint32_t bitmap;
    Point at;
    IntCell* copy_of = nullptr;
};
// The same for one row known when compiling: its cells and variable are
// constants.
template <const auto& R, size_t I>
struct MirroredRowLamp {
    static constexpr const MirrorRow& r = R[I];
    static constexpr bool kLoadedValue = true;  // 0 or -1
    [[gnu::always_inline]] static double run(ElementHeader*) {
        if constexpr (r.copy_of != nullptr) r.cell->assign(*r.copy_of);
        const int32_t v = r.cell->get();
        r.mirror->set(v);
        return v != 0 ? 0.0 : -1.0;
    }
    static double KV_CALL callback(ElementHeader* e) {
        return connected_or_cold<MirroredRowLamp>(e, r.cell, r.copy_of);
    }
};
template <const auto& R, GaugeHeader* G>
struct MirroredLamps : IconRecords<R, MirroredLamps<R, G>, MirrorData> {
    static constexpr IconElement icon_of(const MirrorRow& r) {
        const size_t i = static_cast<size_t>(&r - R);
        return icon(r.bitmap, r.at.x, r.at.y, 1, 0x87,
                    row_callback<std::size(R)>([](auto k) { return &MirroredRowLamp<R, k>::callback; }, i), G);
    }
    static constexpr MirrorData data_of(const MirrorRow& r) { return {r.cell, r.mirror, r.copy_of}; }
};

}  // namespace kv::kit
