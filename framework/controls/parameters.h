// Gauges that show what the panel configuration's parameter text names: the
// text (GaugeHeader word 23, written by the host, may be null) is matched on
// every update, through the element's owning gauge, against a table of exact,
// case-sensitive texts; the first equal one wins, anything else is -1.
//
// The text is outside input: the comparison stops at the text's terminating
// zero and reads at most one character past the length of a table entry.
#pragma once

#include <cstddef>

#include "framework/controls/twins.h"

namespace kv::kit::twins {

struct TextChoice {
    const char* text;
    RealCell* cell;  // the value this choice shows
};

// Whether `given` (possibly null) equals `wanted` exactly.
inline bool same_text(const char* given, const char* wanted) {
    if (!given) return false;
    size_t i = 0;
    // given[i] is read only while given[0 .. i-1] matched non-zero characters.
    while (wanted[i] != '\0' && given[i] == wanted[i]) ++i;
    return wanted[i] == '\0' && given[i] == '\0';
}

template <const auto& Choices>
int32_t chosen(const ElementHeader* e) {
    const char* text = e->gauge ? e->gauge->parameter : nullptr;
    for (size_t k = 0; k < std::size(Choices); ++k)
        if (same_text(text, Choices[k].text)) return static_cast<int32_t>(k);
    return -1;
}

// A needle showing the chosen cell's value (0 when nothing is chosen or the
// cell cannot be connected), under a lighting rule.
template <const auto& Choices>
double KV_CALL chosen_value(ElementHeader* e) {
    apply_show(e, needle_data<Show>(e));
    const int32_t k = chosen<Choices>(e);
    return k < 0 ? 0.0 : finite_or_zero(Choices[k].cell->get());
}
// An icon with one frame per choice: the chosen frame, or nothing.
template <const auto& Choices>
double KV_CALL chosen_frame(ElementHeader* e) {
    apply_show(e, icon_data<Show>(e));
    return static_cast<double>(chosen<Choices>(e));
}

struct ChoiceNeedleRow {
    Twin art;
    LitRule rule;
    Point at, pivot;
    int32_t turn_limit;
    Dial dial;
};
template <const auto& R, GaugeHeader* G, Pairing P, const auto& Choices>
struct ChoiceNeedles : TwinRecords<R, ChoiceNeedles<R, G, P, Choices>, NeedleElement, Show, P> {
    static constexpr NeedleElement record_of(const ChoiceNeedleRow& r, Half h, ElementHeader** children) {
        const size_t i = static_cast<size_t>(&r - R);
        return needle(r.art.bitmap(h), r.at.x, r.at.y, r.pivot.x, r.pivot.y, r.art.flags(h), chosen_value<Choices>, G,
                      DialTables<R>::tables[i].data(), r.dial.count, r.turn_limit, children);
    }
    static constexpr Show data_of(const ChoiceNeedleRow& r, Half h) { return show_of(r.rule, h); }
};

struct ChoiceLabelRow {
    Twin art;
    LitRule rule;
    Point at;
};
template <const auto& R, GaugeHeader* G, Pairing P, const auto& Choices>
struct ChoiceLabels : TwinRecords<R, ChoiceLabels<R, G, P, Choices>, IconElement, Show, P> {
    static constexpr IconElement record_of(const ChoiceLabelRow& r, Half h, ElementHeader** children) {
        return icon(r.art.bitmap(h), r.at.x, r.at.y, static_cast<uint32_t>(std::size(Choices)), r.art.flags(h),
                    chosen_frame<Choices>, G, children);
    }
    static constexpr Show data_of(const ChoiceLabelRow& r, Half h) { return show_of(r.rule, h); }
};

}  // namespace kv::kit::twins
