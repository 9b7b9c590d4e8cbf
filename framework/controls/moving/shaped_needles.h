// Needles whose value is a double cell through a Shape: instrument pointers
// on a dial table, needles whose value is their angle (a card, a clock hand:
// a cell times a scale), step-knob faces, and knob pictures showing an angle
// the module keeps.
// Rows are day/lit pairs or single pictures with their own look.
#pragma once

#include "framework/controls/pictures/lit_rules.h"
#include "framework/controls/moving/needles.h"
#include "framework/controls/core/shapes.h"

namespace kv::kit {

// A needle shown only while an integer cell lies in lo .. hi (a selector
// position, an indicator mode); with `needs_cell`, also hidden while that
// cell cannot be connected (which otherwise reads 0).
struct Band {
    IntCell* cell = nullptr;
    int32_t lo = 0, hi = 0;
    bool needs_cell = false;
};
inline bool outside(const Band& b) {
    const int32_t v = b.cell->get();
    return v < b.lo || v > b.hi || (b.needs_cell && !b.cell->connected());
}

// `gate`, where set, hides the needle while it is clear (or cannot be
// connected), and `band` while its cell lies outside its range, whatever the
// lighting.
struct ShapedData {
    Source source;
    Show show;
    FlagCell gate;
    Band band;
};

// The callback of one row known when compiling (R[I]) and one half of it:
// its show, gate, band and source are constants.
template <const auto& R, size_t I, const Lighting& L, Half H>
struct ShapedRowNeedle {
    static constexpr const auto& r = R[I];
    static constexpr Show show = show_of<L>(r, H);
    struct RowShape {
        constexpr Shape operator()() const { return R[I].shape; }
    };
    static constexpr bool kGated = has_cell(r.gate) || r.band.cell != nullptr;
    [[gnu::always_inline]] static double value(ElementHeader*) {
        if constexpr (r.held != nullptr) return *r.held;  // the module's own angle: finite
        else if constexpr (r.int_cell != nullptr) return shaped_fixed<RowShape>(r.int_cell->get());
        else if constexpr (r.cell != nullptr) return shaped_fixed<RowShape>(r.cell->get());
        else return 0.0;  // no cell: the constant 0
    }
    [[gnu::always_inline]] static bool short_value(ElementHeader*, double& v) {
        if constexpr (r.held != nullptr) {
            v = *r.held;
            return true;
        } else if constexpr (r.int_cell != nullptr) return shaped_short<RowShape>(r.int_cell->get(), v);
        else if constexpr (r.cell != nullptr) return shaped_short<RowShape>(r.cell->get(), v);
        else {
            v = 0.0;  // no cell: the constant 0
            return true;
        }
    }
    [[gnu::always_inline]] static bool off() {
        bool off = false;
        if constexpr (has_cell(r.gate)) off = !flag_set(r.gate);
        if constexpr (r.band.cell != nullptr) off = off || outside(r.band);
        return off;
    }
    // The show, then the gate: hidden while off. Where the show moves the
    // hidden bit itself, one write for both; a show on another bit leaves
    // the hidden bit to the gate.
    [[gnu::always_inline]] static void look_and_gate(ElementHeader* e) {
        if constexpr (show.level != nullptr && show.look.bit == kHidden) {
            const bool hides = night_by(show.level->get(), show.test) != (show.look.by_day != 0);
            apply_look(e, Look{kHidden, 0}, hides || off());
        } else {
            apply_show<show>(e);
            if (off())
                set_flag(e, kHidden, true);
            else if constexpr (show.look.bit != kHidden)
                set_flag(e, kHidden, false);
        }
    }
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        if constexpr (kGated) look_and_gate(e);
        else apply_show<show>(e);
        return value(e);
    }
    [[gnu::always_inline]] static bool short_run(ElementHeader* e, double& v)
        requires kGated
    {
        look_and_gate(e);
        return short_value(e, v);
    }
    static constexpr const RealCell* kValueCell = r.int_cell != nullptr || r.held != nullptr ? nullptr : r.cell;
    static double KV_CALL callback(ElementHeader* e) {
        if constexpr (kGated)
            return connected_or_cold<ShapedRowNeedle>(e, show.level, kValueCell, r.int_cell, r.gate.integer,
                                                      r.gate.real, r.band.cell);
        else
            return shown_then_connected<ShapedRowNeedle>(e, kValueCell, r.int_cell);
    }
};

struct ShapedRow {
    RealCell* cell;
    Shape shape;
    NeedleArt day;
    NeedleArt lit = {};  // unused by single needles
    Point at;            // the pivot on the panel
    Dial dial = {};      // no points: the value is the angle
    int32_t turn_limit = 0;
    uint32_t flags = 0x83;  // single needles
    Look look = kSelfLitAtNight;        // single needles
    FlagCell gate = {};
    ElementHeader** below = nullptr;
    Band band = {};
    IntCell* int_cell = nullptr;  // the value's cell where it is an integer cell
    const double* held = nullptr;  // or an angle the module keeps (a turn knob's picture, TurnKnobs::angle)
    uint32_t day_flags = 0x83, lit_flags = 0x87;  // the halves of a pair
    LitRule light = {};
    bool lit_first = false;
};

template <const auto& R, GaugeHeader* G, const Lighting& L, bool Paired = true>
struct ShapedNeedles : TwinRecords<Paired, R, ShapedNeedles<R, G, L, Paired>, Bound<NeedleElement, ShapedData>> {
    using Record = Bound<NeedleElement, ShapedData>;
    static constexpr Record make(const ShapedRow& r, size_t i, Half h, ElementHeader** children) {
        const NeedleArt& art = h == Half::kLit ? r.lit : r.day;
        NonlinearityPoint* table = r.dial.count ? DialTables<R>::tables[i].data() : nullptr;
        const ElementValueCallback callback = half_callback<std::size(R), Paired>(
            [](auto k, auto half) { return &ShapedRowNeedle<R, k, L, half>::callback; }, i, h);
        return {needle(art.bitmap, r.at.x, r.at.y, art.pivot.x, art.pivot.y,
                       flags_of(h, r.flags, r.day_flags, r.lit_flags), callback, G, table, r.dial.count,
                       r.turn_limit, children),
                {r.int_cell ? from(r.int_cell, r.shape) : from(r.cell, r.shape), show_of<L>(r, h), r.gate, r.band}};
    }
};

}  // namespace kv::kit
