// A module's cell table: its shared-cell names in connect order, written as a
// short list of runs and single names, spelled out at compile time. Each name
// gets one static cell; panels take their cells by name with `cell(...)`,
// which fails to compile for a name that is not in the table.
//
//   inline constexpr kv::kit::CellGroup kGroups[] = {
//       kv::kit::named("iNightVar"),
//       kv::kit::run('b', 96, 107, "Sw", "OhUp"),      // b096SwOhUpVar ... b107SwOhUpVar
//   };
//   using Cells = kv::kit::CellTable<kGroups>;
//   Cells::cell("b096SwOhUpVar"), Cells::real("f133SwOhUpVar"), Cells::connect()
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/shared_cell.h"

namespace kv::kit {

// One name of a numbered run: type letter and role word ("Sw", "Sw1", "" ...).
struct NamePart {
    char letter;
    const char* role;
};

// A run of control numbers first..last, each spelled with every part in order
// (letter, three digits, role, tag, "Var"); or, with `whole` set, that one
// descriptive name.
struct CellGroup {
    const char* whole;
    int first, last;
    const char* tag;
    NamePart parts[3];
    int part_count;
};

constexpr CellGroup named(const char* whole) { return {whole, 0, 0, "", {}, 0}; }
constexpr CellGroup run(char letter, int first, int last, const char* role, const char* tag) {
    return {nullptr, first, last, tag, {{letter, role}}, 1};
}
// Several cells per control number, in the order given.
constexpr CellGroup runs(int first, int last, const char* tag, NamePart a, NamePart b, NamePart c = {0, nullptr}) {
    return {nullptr, first, last, tag, {a, b, c}, c.role ? 3 : 2};
}

// The main panels' controls (tag "Main"): a step knob (its rotation and its
// decrease and increase requests), a run of lights and positions
// (b024MainVar ...), a two-position switch (its position and toggle request).
constexpr CellGroup main_knob(int n) { return runs(n, n, "Main", {'f', ""}, {'b', "Sw1"}, {'b', "Sw2"}); }
constexpr CellGroup main_flags(int first, int last) { return run('b', first, last, "", "Main"); }
constexpr CellGroup main_toggle(int n) { return runs(n, n, "Main", {'b', ""}, {'b', "Sw"}); }

inline constexpr size_t kCellNameSize = 28;

constexpr void append(char* out, size_t& at, std::string_view text) {
    for (char c : text) {
        if (at + 1 >= kCellNameSize) throw "cell name too long";
        out[at++] = c;
    }
}

template <const auto& Groups>
struct CellTable {
    static constexpr size_t count() {
        size_t n = 0;
        for (const CellGroup& g : Groups) n += g.whole ? 1 : size_t(g.last - g.first + 1) * g.part_count;
        return n;
    }
    static constexpr size_t kCount = count();

    // Every name spelled out, with the storage array and slot of its cell.
    struct Names {
        char name[kCount][kCellNameSize];
        bool real[kCount];
        uint16_t slot[kCount];
        size_t int_count, real_count;
    };
    static constexpr Names spell() {
        Names t{};
        size_t i = 0;
        auto add = [&](auto&& write) {
            size_t at = 0;
            write(t.name[i], at);
            t.real[i] = holds_double(t.name[i]);
            t.slot[i] = static_cast<uint16_t>(t.real[i] ? t.real_count++ : t.int_count++);
            ++i;
        };
        for (const CellGroup& g : Groups) {
            if (g.whole) {
                add([&](char* out, size_t& at) { append(out, at, g.whole); });
                continue;
            }
            if (g.first < 0 || g.last > 999 || g.first > g.last) throw "control numbers run 000 to 999";
            for (int n = g.first; n <= g.last; ++n)
                for (int p = 0; p < g.part_count; ++p)
                    add([&](char* out, size_t& at) {
                        const char digits[3] = {char('0' + n / 100), char('0' + n / 10 % 10), char('0' + n % 10)};
                        append(out, at, std::string_view(&g.parts[p].letter, 1));
                        append(out, at, std::string_view(digits, 3));
                        append(out, at, g.parts[p].role);
                        append(out, at, g.tag);
                        append(out, at, "Var");
                    });
        }
        return t;
    }
    static constexpr Names kNames = spell();

    static constinit inline IntCell ints[kNames.int_count > 0 ? kNames.int_count : 1];
    static constinit inline RealCell reals[kNames.real_count > 0 ? kNames.real_count : 1];

    static constexpr size_t index(std::string_view name) {
        for (size_t i = 0; i < kCount; ++i)
            if (std::string_view(kNames.name[i]) == name) return i;
        throw "no cell of that name in the table";
    }
    // The integer cell (`b`, `i`, `s`) of that name.
    static constexpr IntCell* cell(std::string_view name) {
        const size_t i = index(name);
        if (kNames.real[i]) throw "a double cell: use real()";
        return &ints[kNames.slot[i]];
    }
    // The double cell (`f` and the double flags) of that name.
    static constexpr RealCell* real(std::string_view name) {
        const size_t i = index(name);
        if (!kNames.real[i]) throw "an integer cell: use cell()";
        return &reals[kNames.slot[i]];
    }
    // A cell of the same control number and panel with another letter and
    // role: sibling("i108SwOhUpVar", 'b', "Sw1") is "b108Sw1OhUpVar".
    static constexpr IntCell* sibling(std::string_view name, char letter, std::string_view role) {
        if (name.size() < 6 || name.substr(4, 2) != "Sw") throw "not a numbered Sw cell";
        char out[kCellNameSize] = {};
        size_t at = 0;
        append(out, at, std::string_view(&letter, 1));
        append(out, at, name.substr(1, 3));
        append(out, at, role);
        append(out, at, name.substr(6));
        return cell(std::string_view(out, at));
    }

    struct ConnectList {
        CellName rows[kCount];
    };
    static constexpr ConnectList make_list() {
        ConnectList list{};
        for (size_t i = 0; i < kCount; ++i) {
            CellBase* c = kNames.real[i] ? static_cast<CellBase*>(&reals[kNames.slot[i]])
                                         : static_cast<CellBase*>(&ints[kNames.slot[i]]);
            list.rows[i] = {c, kNames.name[i]};
        }
        return list;
    }
    static constexpr ConnectList kList = make_list();

    // Names and connects every cell of the table, in its order.
    static void connect() { connect_all(kList.rows); }
};

// ------------------------------------------------------------ flag cells

// A flag cell and when it counts as set: an integer cell when not 0, a double
// flag cell when not 0.0 (a NaN or an infinity reads as 0.0); either only at
// exactly 1 with `exactly_one`. A flag with no cell is never set and looks
// nothing up.
struct FlagCell {
    IntCell* integer = nullptr;
    RealCell* real = nullptr;
    bool exactly_one = false;
    constexpr FlagCell() = default;
    constexpr FlagCell(std::nullptr_t) {}
    constexpr FlagCell(IntCell* c, bool one = false) : integer(c), exactly_one(one) {}
    constexpr FlagCell(RealCell* c, bool one = false) : real(c), exactly_one(one) {}
};
constexpr FlagCell flag_on(IntCell* c) { return {c}; }
constexpr FlagCell flag_on(RealCell* c) { return {c}; }
constexpr FlagCell flag_at_one(IntCell* c) { return {c, true}; }
constexpr FlagCell flag_at_one(RealCell* c) { return {c, true}; }
inline constexpr FlagCell kNoFlagCell = {};
constexpr bool has_cell(const FlagCell& f) { return f.integer != nullptr || f.real != nullptr; }

inline bool flag_set(const FlagCell& f) {
    if (f.integer) return f.exactly_one ? f.integer->get() == 1 : f.integer->get() != 0;
    if (!f.real) return false;
    const double v = f.real->get();
    // A NaN or an infinity reads as 0: clear. v - v is 0 for a finite v and a
    // NaN for the others, which no comparison finds equal.
    return f.exactly_one ? v == 1.0 : (v != 0.0 && v - v == 0.0);
}

}  // namespace kv::kit
