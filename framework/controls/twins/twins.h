// Day and lit twins with their lighting rule as a row parameter.
//
// A moving part of an instrument is often drawn twice at one place: a day
// element and a lit element, one the child of the other. A LitRule says, for
// one lighting cell, at which levels the day twin hides and at which the lit
// twin shows; each row names its rule, so instruments lit "at level 1" and
// "at any level above 0" are written with the same families:
//
//   constexpr LitRule kLitAtOne = lit_at_one(Cells::cell("iNightVar"));
//   constexpr LitRule kLitAboveZero = lit_at_night(Cells::cell("iNightVar"));
//
// TwinRecords lays out the records of a family whose rows are twins (or single
// elements), and LitFaces / LitPlates are the lit faces drawn at level 1.
#pragma once

#include <array>
#include <bit>

#include "framework/controls/core/lighting.h"
#include "framework/controls/core/lists.h"
#include "framework/controls/moving/needles.h"
#include "framework/controls/core/cells.h"
#include "framework/controls/core/shapes.h"

namespace kv::kit::twins {

// No lighting rule: the element never changes its hidden bit.
inline constexpr LitRule kNoRule = {};

enum class Half { kDay, kLit };
constexpr Show show_of(LitRule r, Half h) {
    return h == Half::kDay ? Show{r.level, r.day_hides, kDayHalf} : Show{r.level, r.lit_shows, kLitHalf};
}
// apply_look with the look known when compiling: the bit cleared, then set
// where the test says (a jump over one instruction: fewer than making a mask
// from the test).
template <Look L>
[[gnu::always_inline]] inline void apply_look_fixed(ElementHeader* e, bool night) {
    static_assert(std::has_single_bit(L.bit));
    uint32_t keep = e->image_flags & ~L.bit;
    asm("" : "+r"(keep));  // as in apply_look: one register for the flags
    e->image_flags = night != (L.by_day != 0) ? keep | L.bit : keep;
}
template <const Show& S>
[[gnu::always_inline]] inline void apply_show_fixed(ElementHeader* e) {
    apply_show<S>(e);
}

// look_then_connected for a body whose look is its show (Body::show, a
// constant): nothing to apply without a level.
template <class Body, class... Cells>
[[gnu::always_inline]] inline double shown_then_connected(ElementHeader* e, const Cells*... cells) {
    constexpr const Show& S = Body::show;
    if constexpr (S.level != nullptr) {
        struct Shown : Body {
            [[gnu::always_inline]] static void look(ElementHeader* e) { apply_show_fixed<S>(e); }
        };
        return look_then_connected<Shown>(e, S.level, cells...);
    } else {
        return connected_or_cold<AfterLook<Body>>(e, cells...);  // nothing to show: the value alone
    }
}

// The bitmaps and image flags of a row: a day element and its lit twin, or
// one element alone (lit 0).
struct Twin {
    uint32_t day = 0, lit = 0;
    uint32_t day_flags = 0x83, lit_flags = 0x87;
    constexpr uint32_t bitmap(Half h) const { return h == Half::kDay ? day : lit; }
    constexpr uint32_t flags(Half h) const { return h == Half::kDay ? day_flags : lit_flags; }
};
constexpr Twin twin(uint32_t day, uint32_t lit) { return {day, lit, 0x83, 0x87}; }
constexpr Twin twin(uint32_t day, uint32_t lit, uint32_t day_flags, uint32_t lit_flags) {
    return {day, lit, day_flags, lit_flags};
}
constexpr Twin single(uint32_t bitmap, uint32_t flags) { return {bitmap, 0, flags, 0}; }

// Which twin lies over the other: the child is drawn after its parent.
enum class Pairing { kSingle, kDayParent, kLitParent };

// Elements hung under the innermost element of a family's last row (warning
// flags drawn over a pointer, in its child list).
template <class... F>
struct Under {
    static constexpr bool kAny = sizeof...(F) > 0;
    static constexpr auto list() { return element_list<F...>(); }
};

// The records of a family of twins. Derived::record_of(row, half, children)
// is the record the host sees, Derived::data_of(row, half) what its
// callbacks read behind it. Rows of a kSingle family are built as their day
// half alone.
template <const auto& R, class Derived, class Record, class Data, Pairing P, class Below = Under<>>
struct TwinRecords : Family<R> {
    static constexpr size_t N = std::size(R);
    using B = Bound<Record, Data>;
    static constexpr bool kPaired = P != Pairing::kSingle;
    static constexpr Half kOuter = P == Pairing::kLitParent ? Half::kLit : Half::kDay;
    static constexpr Half kInner = P == Pairing::kLitParent ? Half::kDay : Half::kLit;
    static constexpr size_t kInnerCount = kPaired ? N : 0;

    static constinit inline auto below = Below::list();
    static constexpr ElementHeader** below_of(size_t i) { return Below::kAny && i + 1 == N ? below.data() : nullptr; }

    static constexpr std::array<B, kInnerCount> make_inner() {
        std::array<B, kInnerCount> out{};
        for (size_t i = 0; i < kInnerCount; ++i)
            out[i] = B{Derived::record_of(R[i], kInner, below_of(i)), Derived::data_of(R[i], kInner)};
        return out;
    }
    static constinit inline std::array<B, kInnerCount> inner = make_inner();
    static constexpr std::array<std::array<ElementHeader*, 2>, kInnerCount> make_lists() {
        std::array<std::array<ElementHeader*, 2>, kInnerCount> out{};
        for (size_t i = 0; i < kInnerCount; ++i) out[i] = {&inner[i].record.header, nullptr};
        return out;
    }
    static constinit inline std::array<std::array<ElementHeader*, 2>, kInnerCount> inner_lists = make_lists();
    static constexpr ElementHeader** children_of(size_t i) {
        if constexpr (kPaired) return inner_lists[i].data();
        else return below_of(i);
    }
    static constinit inline std::array<B, N> outer = per_row<B>(R, [](const auto& r, size_t i) {
        return B{Derived::record_of(r, kOuter, children_of(i)), Derived::data_of(r, kOuter)};
    });
    static constexpr auto elements() { return headers(outer); }
};

// ------------------------------------------------------------ shaped needles

// A needle whose value is a shaped reading, on a dial table or (no table) an
// angle in degrees clockwise.
// A needle may also be gated by a flag: hidden (both twins) while the flag is
// not set.
struct ShapedNeedleData {
    Source value;
    Show show;
    FlagCell gate;
};
// A needle of one row known when compiling and one half of it: its shaped
// reading under its show, hidden while its gate is clear; show, gate and
// reading are constants.
template <const auto& R, size_t I, Half H>
struct ShapedRowNeedleValue {
    static constexpr const auto& r = R[I];
    static constexpr Show show = show_of(r.rule, H);
    static constexpr bool kGated = r.gate.integer != nullptr || r.gate.real != nullptr;
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        apply_gate(e);
        return value(e);
    }
    [[gnu::always_inline]] static void apply_gate(ElementHeader* e) {
        if constexpr (show.level != nullptr && kGated && show.look.bit == kHidden) {
            // Hidden by the show, or by a clear gate: one write.
            const bool hides = night_by(show.level->get(), show.test) != (show.look.by_day != 0);
            apply_look_fixed<Look{kHidden, 0}>(e, hides || !flag_set(r.gate));
        } else {
            apply_show_fixed<show>(e);
            if constexpr (kGated)
                if (!flag_set(r.gate)) e->image_flags |= kHidden;
        }
    }
    [[gnu::always_inline]] static double value(ElementHeader*) { return read_fixed([] { return R[I].value; }); }
    // The short paths: false where the whole form must run (the cold copy).
    [[gnu::always_inline]] static bool short_value(ElementHeader*, double& v) {
        return read_short([] { return R[I].value; }, v);
    }
    [[gnu::always_inline]] static bool short_run(ElementHeader* e, double& v) {
        apply_gate(e);
        return short_value(e, v);
    }
    static double KV_CALL callback(ElementHeader* e) {
        if constexpr (kGated)
            return connected_or_cold<ShapedRowNeedleValue>(e, show.level, r.gate.integer, r.gate.real, r.value.cell);
        else
            return shown_then_connected<ShapedRowNeedleValue>(e, r.value.cell);
    }
};
struct ShapedNeedleRow {
    Twin art;
    LitRule rule;
    Point at;     // pivot on the gauge
    Point pivot;  // pivot inside the bitmap
    int32_t turn_limit;
    Source value;
    Dial dial = {};  // no points: no table
    FlagCell gate = {};  // no cell: always shown by its rule
};
template <const auto& R, GaugeHeader* G, Pairing P, class Below = Under<>>
struct ShapedNeedles : TwinRecords<R, ShapedNeedles<R, G, P, Below>, NeedleElement, ShapedNeedleData, P, Below> {
    static constexpr NeedleElement record_of(const ShapedNeedleRow& r, Half h, ElementHeader** children) {
        const size_t i = static_cast<size_t>(&r - R);
        const NonlinearityPoint* table = r.dial.count ? DialTables<R>::tables[i].data() : nullptr;
        const ElementValueCallback callback =
            h == Half::kDay
                ? row_callback<std::size(R)>([](auto k) { return &ShapedRowNeedleValue<R, k, Half::kDay>::callback; }, i)
                : row_callback<std::size(R)>([](auto k) { return &ShapedRowNeedleValue<R, k, Half::kLit>::callback; }, i);
        return needle(r.art.bitmap(h), r.at.x, r.at.y, r.pivot.x, r.pivot.y, r.art.flags(h), callback, G, table,
                      r.dial.count, r.turn_limit, children);
    }
    static constexpr ShapedNeedleData data_of(const ShapedNeedleRow& r, Half h) {
        return {r.value, show_of(r.rule, h), r.gate};
    }
};

// ------------------------------------------------------------------ sliders

// A pointer slider: x and y readings times the axis scales, in pixels; the y
// callback applies the lighting rule.
struct PointerSliderData {
    Source x, y;
    Show show;
};
// Its callbacks, for one row known when compiling (and one half of it): its
// readings and show are constants.
template <const auto& R, size_t I>
struct RowSliderX {
    [[gnu::always_inline]] static double run(ElementHeader*) { return read_fixed([] { return R[I].x; }); }
    [[gnu::always_inline]] static bool short_run(ElementHeader*, double& v) { return read_short([] { return R[I].x; }, v); }
    static double KV_CALL callback(ElementHeader* e) { return connected_or_cold<RowSliderX>(e, R[I].x.cell); }
};
template <const auto& R, size_t I, Half H>
struct RowSliderY {
    static constexpr Show show = show_of(R[I].rule, H);
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        apply_show_fixed<show>(e);
        return value(e);
    }
    [[gnu::always_inline]] static double value(ElementHeader*) { return read_fixed([] { return R[I].y; }); }
    [[gnu::always_inline]] static bool short_value(ElementHeader*, double& v) { return read_short([] { return R[I].y; }, v); }
    static double KV_CALL callback(ElementHeader* e) { return shown_then_connected<RowSliderY>(e, R[I].y.cell); }
};
struct PointerSliderRow {
    Twin art;
    LitRule rule;
    Point at;
    Source x;
    double x_scale;
    Source y;
    double y_scale;
};
template <const auto& R, GaugeHeader* G, Pairing P>
struct PointerSliders : TwinRecords<R, PointerSliders<R, G, P>, SliderElement, PointerSliderData, P> {
    static constexpr SliderElement record_of(const PointerSliderRow& r, Half h, ElementHeader** children) {
        const size_t i = static_cast<size_t>(&r - R);
        constexpr size_t N = std::size(R);
        return slider_xy(r.art.bitmap(h), r.at.x, r.at.y, r.art.flags(h), G,
                         row_callback<N>([](auto k) { return &RowSliderX<R, k>::callback; }, i), r.x_scale,
                         h == Half::kDay ? row_callback<N>([](auto k) { return &RowSliderY<R, k, Half::kDay>::callback; }, i)
                                         : row_callback<N>([](auto k) { return &RowSliderY<R, k, Half::kLit>::callback; }, i),
                         r.y_scale, children);
    }
    static constexpr PointerSliderData data_of(const PointerSliderRow& r, Half h) {
        return {r.x, r.y, show_of(r.rule, h)};
    }
};

}  // namespace kv::kit::twins
