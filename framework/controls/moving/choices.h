// Needles and labels that show what the panel configuration's parameter text
// names (a pressure gauge placed once per hydraulic system): the
// text (GaugeHeader word 23, written by the host, may be null) is matched on
// every update, through the element's owning gauge, against a table of exact,
// case-sensitive texts; the first equal one wins, anything else is -1.
//
// The text is outside input: the comparison stops at the text's terminating
// zero and reads at most one character past the length of a table entry.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "framework/controls/moving/needles.h"
#include "framework/controls/pictures/lit_rules.h"
#include "framework/convert.h"

namespace kv::kit {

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

// The same match compiled from the table: the text is read character by
// character, in order, down a tree of the table's texts (at each character
// only the texts that still agree remain, so it is read once); where one text
// is left, or texts that are all the same from here on, the rest is compared
// with that text, zero included. It reads what same_text reads and stops
// where it stops, and the first of equal texts wins.
constexpr size_t text_length(const char* s) {
    size_t n = 0;
    while (s[n] != '\0') ++n;
    return n;
}
template <const auto& Choices, size_t Depth, uint64_t Mask>
struct TextTree {
    static_assert(std::size(Choices) <= 64, "at most 64 texts");
    static constexpr size_t kFirst = std::countr_zero(Mask);
    static constexpr const char* kText = Choices[kFirst].text;
    static constexpr char at(size_t k) { return Choices[k].text[Depth]; }
    // Whether every remaining text reads as the first from here on.
    static constexpr bool kOneText = [] {
        for (size_t k = kFirst + 1; k < std::size(Choices); ++k) {
            if (!(Mask >> k & 1)) continue;
            for (size_t p = Depth;; ++p) {
                if (Choices[k].text[p] != kText[p]) return false;
                if (kText[p] == '\0') break;
            }
        }
        return true;
    }();
    // The distinct characters at Depth, in table order, and the texts that have each.
    struct Branches {
        char ch[64]{};
        uint64_t mask[64]{};
        size_t n = 0;
    };
    static constexpr Branches kBranches = [] {
        Branches b;
        for (size_t k = 0; k < std::size(Choices); ++k) {
            if (!(Mask >> k & 1)) continue;
            size_t j = 0;
            while (j < b.n && b.ch[j] != at(k)) ++j;
            if (j == b.n) b.ch[b.n++] = at(k);
            b.mask[j] |= uint64_t{1} << k;
        }
        return b;
    }();
    template <size_t... P>
    [[gnu::always_inline]] static bool rest_equal(const char* t, std::index_sequence<P...>) {
        return ((t[Depth + P] == kText[Depth + P]) && ...);
    }
    template <size_t J>
    [[gnu::always_inline]] static int32_t branch(const char* t) {
        if constexpr (kBranches.ch[J] == '\0') return static_cast<int32_t>(std::countr_zero(kBranches.mask[J]));
        else return TextTree<Choices, Depth + 1, kBranches.mask[J]>::match(t);
    }
    template <size_t... J>
    [[gnu::always_inline]] static int32_t dispatch(const char* t, std::index_sequence<J...>) {
        const char c = t[Depth];
        int32_t found = -1;
        (void)((c == kBranches.ch[J] ? (found = branch<J>(t), true) : false) || ...);
        return found;
    }
    [[gnu::always_inline]] static int32_t match(const char* t) {
        if constexpr (kOneText)
            return rest_equal(t, std::make_index_sequence<text_length(kText) + 1 - Depth>{})
                       ? static_cast<int32_t>(kFirst)
                       : -1;
        else
            return dispatch(t, std::make_index_sequence<kBranches.n>{});
    }
};
template <const auto& Choices>
[[gnu::always_inline]] inline int32_t chosen_fixed(const ElementHeader* e) {
    const char* text = e->gauge ? e->gauge->parameter : nullptr;
    if (!text) return -1;
    constexpr size_t n = std::size(Choices);
    return TextTree<Choices, 0, n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1>::match(text);
}

// A needle showing the chosen cell's value (0 when nothing is chosen or the
// cell cannot be connected), and a label, an icon with one frame per choice
// showing the chosen frame or nothing: day/lit pairs, for one row known when
// compiling and one half of it, whose show and match are compiled in.
template <const auto& Choices>
inline constexpr auto kChoiceCells = [] {
    std::array<RealCell*, std::size(Choices)> out{};
    for (size_t k = 0; k < out.size(); ++k) out[k] = Choices[k].cell;
    return out;
}();
template <const auto& R, size_t I, const Lighting& L, Half H, const auto& Choices>
struct ChosenValue {
    static constexpr Show show = show_of<L>(R[I], H);
    static constexpr bool kLoadedValue = true;  // a cell's value, or 0
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        apply_show<show>(e);
        const int32_t k = chosen_fixed<Choices>(e);
        return k < 0 ? 0.0 : finite_or_zero(kChoiceCells<Choices>[static_cast<size_t>(k)]->get());
    }
    static double KV_CALL callback(ElementHeader* e) { return connected_or_cold<ChosenValue>(e, show.level); }
};
template <const auto& R, size_t I, const Lighting& L, Half H, const auto& Choices>
struct ChosenFrame {
    static constexpr Show show = show_of<L>(R[I], H);
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        apply_show<show>(e);
        return static_cast<double>(chosen_fixed<Choices>(e));
    }
    static double KV_CALL callback(ElementHeader* e) { return connected_or_cold<ChosenFrame>(e, show.level); }
};

struct ChoiceNeedleRow {
    NeedleArt day, lit;
    Point at;  // the pivot on the gauge
    Dial dial;
    int32_t turn_limit = 0;
    uint32_t day_flags = 0x83, lit_flags = 0x87;
    LitRule light = {};
    bool lit_first = false;
    ElementHeader** below = nullptr;
};
template <const auto& R, GaugeHeader* G, const Lighting& L, const auto& Choices>
struct ChoiceNeedles : PairRecords<R, ChoiceNeedles<R, G, L, Choices>, Bound<NeedleElement, Show>> {
    static constexpr Bound<NeedleElement, Show> make(const ChoiceNeedleRow& r, size_t i, Half h,
                                                     ElementHeader** children) {
        constexpr size_t N = std::size(R);
        const NeedleArt& art = h == Half::kLit ? r.lit : r.day;
        const ElementValueCallback callback =
            half_callback<N, true>([](auto k, auto half) { return &ChosenValue<R, k, L, half, Choices>::callback; }, i, h);
        return {needle(art.bitmap, r.at.x, r.at.y, art.pivot.x, art.pivot.y, flags_of(h, 0, r.day_flags, r.lit_flags),
                       callback, G, DialTables<R>::tables[i].data(), r.dial.count, r.turn_limit, children),
                show_of<L>(r, h)};
    }
};

struct ChoiceLabelRow {
    uint32_t day, lit;
    Point at;
    uint32_t day_flags = 0x83, lit_flags = 0x87;
    LitRule light = {};
    bool lit_first = false;
    ElementHeader** below = nullptr;
};
template <const auto& R, GaugeHeader* G, const Lighting& L, const auto& Choices>
struct ChoiceLabels : PairRecords<R, ChoiceLabels<R, G, L, Choices>, Bound<IconElement, Show>> {
    static constexpr Bound<IconElement, Show> make(const ChoiceLabelRow& r, size_t i, Half h,
                                                   ElementHeader** children) {
        constexpr size_t N = std::size(R);
        const ElementValueCallback callback =
            half_callback<N, true>([](auto k, auto half) { return &ChosenFrame<R, k, L, half, Choices>::callback; }, i, h);
        return {icon(h == Half::kLit ? r.lit : r.day, r.at.x, r.at.y, static_cast<uint32_t>(std::size(Choices)),
                     flags_of(h, 0, r.day_flags, r.lit_flags), callback, G, children),
                show_of<L>(r, h)};
    }
};

}  // namespace kv::kit
