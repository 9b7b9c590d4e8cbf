// Tooltips: tooltip parents with format texts, the one tooltip family. Each
// placeholder %n!conv! of the text takes entry n of the row's argument table,
// a number (a double cell through a Shape) or a text (a table of texts chosen
// by an integer cell; a value outside the table gives the empty text). Rows
// without arguments are plain tooltips, so one table keeps a panel's tooltips
// in list order. (A family row's own `tip` is a plain tooltip of its control,
// core/lists.h.)
#pragma once

#include "framework/controls/core/lists.h"
#include "framework/controls/core/shapes.h"

namespace kv::kit {

struct TipArg {
    RealCell* number = nullptr;  // a number placeholder ...
    Shape shape = {};
    IntCell* choice = nullptr;   // ... or a text placeholder
    const char* const* texts = nullptr;
    int32_t text_count = 0;
    bool is_text = false;
};
constexpr TipArg number_arg(RealCell* cell, Shape shape = kAsRead) { return {cell, shape}; }
template <size_t N>
constexpr TipArg text_arg(IntCell* choice, const char* const (&texts)[N]) {
    return {nullptr, {}, choice, texts, static_cast<int32_t>(N), true};
}

inline constexpr size_t kMaxTipArgs = 2;
struct LiveTipRow {
    Tip tip;
    TipArg args[kMaxTipArgs] = {};
    uint32_t count = 0;
};
constexpr LiveTipRow plain_tip(const char* text, Box box) {
    LiveTipRow r{};
    r.tip = {text, box};
    return r;
}
constexpr LiveTipRow live_tip(const char* text, Box box, TipArg a) { return {{text, box}, {a}, 1}; }
constexpr LiveTipRow live_tip(const char* text, Box box, TipArg a, TipArg b) { return {{text, box}, {a, b}, 2}; }

inline double tip_number(const TipArg& a) { return shaped(a.number->get(), a.shape); }
inline const char* tip_text(const TipArg& a) {
    const int32_t k = a.choice->get();
    return static_cast<uint32_t>(k) < static_cast<uint32_t>(a.text_count) ? a.texts[k] : "";
}

// Where a row keeps its tooltip: a LiveTipRow itself, or a field of a row
// that also has areas (a turn knob's `tip`).
constexpr const LiveTipRow& live_of(const LiveTipRow& r) { return r; }

// The argument tables of the rows' tooltips (`live_of(row)`): one callback
// per argument, a number or a text.
template <const auto& R>
struct TipArgs {
    static constexpr size_t N = std::size(R);
    template <size_t I, size_t K>
    static double KV_CALL number(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
        return tip_number(live_of(R[I]).args[K]);
    }
    template <size_t I, size_t K>
    static const char* KV_CALL text(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
        return tip_text(live_of(R[I]).args[K]);
    }
    template <size_t I, size_t K>
    static constexpr TooltipArg entry() {
        TooltipArg t{};
        if (K < live_of(R[I]).count) {
            if (live_of(R[I]).args[K].is_text)
                t.text = text<I, K>;
            else
                t.number = number<I, K>;
        }
        return t;
    }
    static constexpr std::array<std::array<TooltipArg, kMaxTipArgs>, N> make_args() {
        return [&]<size_t... I>(std::index_sequence<I...>) {
            return std::array<std::array<TooltipArg, kMaxTipArgs>, N>{
                std::array<TooltipArg, kMaxTipArgs>{entry<I, 0>(), entry<I, 1>()}...};
        }(std::make_index_sequence<N>{});
    }
    static constinit inline std::array<std::array<TooltipArg, kMaxTipArgs>, N> args = make_args();

    // The tooltip entry of row i (no table for a plain text).
    static constexpr MouseRect tooltip(size_t i) {
        const LiveTipRow& r = live_of(R[i]);
        return mouse_tooltip(r.tip.text, r.count ? args[i].data() : nullptr, r.count);
    }
};

// Tooltip parents, one a row: parent, tooltip, end of parent.
template <const auto& R>
struct LiveTips {
    static constexpr size_t N = std::size(R);
    static constexpr std::array<MouseRect, 3 * N> tooltips() {
        std::array<MouseRect, 3 * N> out{};
        for (size_t i = 0; i < N; ++i) {
            const Box& b = R[i].tip.box;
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
