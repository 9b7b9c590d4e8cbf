// Lighting: which value of a panel's lighting cell counts as night, and how a
// picture follows it. Both are data, applied without branches.
#pragma once

#include <cstdint>

#include "framework/elements.h"
#include "framework/shared_cell.h"

namespace kv::kit {

// Night is a level in [lo, lo + span] (unsigned arithmetic, so one compare):
// above 0, not 0, or exactly 1. An unconnected cell reads 0: day.
struct NightTest {
    int32_t lo;
    uint32_t span;
};
inline constexpr NightTest kAboveZero = {1, 0x7ffffffeu};
inline constexpr NightTest kNonZero = {1, 0xfffffffeu};
inline constexpr NightTest kEqualsOne = {1, 0};

constexpr bool night_by(int32_t level, NightTest t) {
    return static_cast<uint32_t>(level) - static_cast<uint32_t>(t.lo) <= t.span;
}

// A panel's lighting: its cell and its test.
struct Lighting {
    IntCell* cell;
    NightTest test;
};

template <const Lighting& L>
inline bool is_night() {
    return night_by(L.cell->get(), L.test);
}
// The same for a lighting whose night only picks a branch (not a look): a
// non-zero test compared in memory (IntCell::nonzero). Made for a lighting
// known when compiling, where the choice of test is compiled out.
[[gnu::always_inline]] inline bool night_branch(const Lighting& l) {
    if (l.test.lo == kNonZero.lo && l.test.span == kNonZero.span) return l.cell->nonzero();
    return night_by(l.cell->get(), l.test);
}

// How a picture follows the lighting: one image-flag bit, set at night or,
// inverted, by day. Self-lit at night; the day half of a day/lit pair (hidden
// at night); the lit half (hidden by day).
struct Look {
    uint32_t bit;
    uint32_t by_day;  // all ones: the bit is set by day instead
};
inline constexpr Look kSelfLitAtNight = {kSelfLit, 0};
inline constexpr Look kDayHalf = {kHidden, 0};
inline constexpr Look kLitHalf = {kHidden, ~0u};
// A picture that does not follow the lighting (its frames may).
inline constexpr Look kNoLook = {0, 0};

inline void apply_look(ElementHeader* e, Look look, bool night) {
    if (__builtin_constant_p(look.bit) && __builtin_constant_p(look.by_day)) {
        // A look known when compiling: the bit cleared, then set where the
        // test says, a jump over one instruction. The compiler would rather
        // set the bit first and clear it on the other branch, which holds the
        // flags in two registers: the empty statement hides that the two are
        // the same flags.
        uint32_t keep = e->image_flags & ~look.bit;
        asm("" : "+r"(keep));
        e->image_flags = night != (look.by_day != 0) ? keep | look.bit : keep;
    } else {
        const uint32_t on = (0u - static_cast<uint32_t>(night)) ^ look.by_day;
        e->image_flags = (e->image_flags & ~look.bit) | (on & look.bit);
    }
}

// A row's own lighting rule, where it differs from its family's: its lighting
// cell, the levels at which the day half of a pair hides and those at which
// the lit half (or a single picture's look) shows. A row without one (no
// cell) follows its family's lighting, for both halves alike.
struct LitRule {
    IntCell* level = nullptr;
    NightTest day_hides = kAboveZero;
    NightTest lit_shows = kAboveZero;
};
// Lit at level 1 only; every other level, and an unconnected cell, shows the day half.
constexpr LitRule lit_at_one(IntCell* level) { return {level, kEqualsOne, kEqualsOne}; }
// Lit at any level above 0.
constexpr LitRule lit_at_night(IntCell* level) { return {level, kAboveZero, kAboveZero}; }
// The day half at level 0 only, the lit half above 0: a negative level hides both.
constexpr LitRule day_at_zero_lit_above(IntCell* level) { return {level, kNonZero, kAboveZero}; }

// What one element applies: a test of a lighting cell and the bit it moves;
// nothing without a cell.
struct Show {
    IntCell* level = nullptr;
    NightTest test{};
    Look look{};
};
// A show known when compiling (`S`), in a body run once its level is connected.
template <const Show& S>
[[gnu::always_inline]] inline void apply_show(ElementHeader* e) {
    if constexpr (S.level != nullptr) apply_look(e, S.look, night_by(S.level->get(), S.test));
}

}  // namespace kv::kit
