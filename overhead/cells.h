// The shared cells of korvan_panel's overhead gauges, in connect order.
//
// The order is fixed data: a short table of runs ("b037SwOhDnVar" to
// "b074SwOhDnVar"), triples (a selector's two request cells and its position,
// a fire handle's three cells) and single descriptive names. The 288 names are
// spelled out from it at compile time; each name gets one static cell, and the
// panels' tables take their cells by name with `cell("b096SwOhUpVar")`, which
// fails to compile for a name that is not in the list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/shared_cell.h"

namespace kvpanel {

// One name of a numbered run: type letter, number, role word, panel tag, "Var".
struct NamePart {
    char letter;
    const char* role;
};

// A run of numbers first..last; for each number the parts in order. A group with
// a `whole` name stands for that one descriptive name.
struct CellGroup {
    const char* whole;
    int first, last;
    const char* tag;
    NamePart parts[3];
    int part_count;
};

constexpr CellGroup named(const char* whole) { return {whole, 0, 0, "", {}, 0}; }
constexpr CellGroup dn(char letter, int first, int last) {
    return {nullptr, first, last, "OhDn", {{letter, "Sw"}}, 1};
}
constexpr CellGroup dn_plain(char letter, int first, int last) {
    return {nullptr, first, last, "OhDn", {{letter, ""}}, 1};
}
constexpr CellGroup up(char letter, int first, int last) {
    return {nullptr, first, last, "OhUp", {{letter, "Sw"}}, 1};
}
// A selector: its decrease and increase requests, then its position.
constexpr CellGroup selectors(int first, int last) {
    return {nullptr, first, last, "OhUp", {{'b', "Sw1"}, {'b', "Sw2"}, {'i', "Sw"}}, 3};
}
// A fire handle: its pull request, its position and its warning light.
constexpr CellGroup handles(int first, int last) {
    return {nullptr, first, last, "OhDn", {{'b', "Sw"}, {'b', "HorSw"}, {'b', "LitSw"}}, 3};
}

// oh_up's connect routine connects the lower panel's cells as well.
inline constexpr CellGroup kCellGroups[] = {
    named("iNightVar"),
    // Lower panel.
    dn_plain('b', 1, 4), dn('b', 1, 16), dn_plain('b', 17, 22), dn('b', 17, 28), dn('s', 29, 32),
    dn('i', 33, 34), dn('b', 35, 35), dn('s', 36, 36), dn('b', 37, 74), dn('f', 75, 84), dn('b', 85, 95),
    // Upper panel.
    up('b', 96, 107), selectors(108, 111), up('f', 112, 115), selectors(116, 116), up('f', 117, 117),
    selectors(118, 119), up('b', 120, 123), up('s', 124, 125), up('b', 126, 126), selectors(127, 127),
    up('b', 128, 132), up('f', 133, 137), selectors(138, 141), up('b', 142, 154), up('f', 155, 158),
    up('b', 159, 159), up('s', 160, 160), up('b', 161, 161), selectors(162, 163), up('b', 164, 169),
    up('f', 170, 172), up('b', 173, 178), up('f', 179, 183), up('s', 184, 185), up('b', 186, 196),
    selectors(197, 197), up('b', 198, 219), up('f', 220, 221), selectors(222, 222), up('b', 223, 226),
    selectors(227, 227),
    // Fire handles of the lower panel, and the cover flag.
    handles(228, 232), named("bCoverOpenSwOhVar"),
};

constexpr size_t count_cells() {
    size_t n = 0;
    for (const CellGroup& g : kCellGroups) n += g.whole ? 1 : size_t(g.last - g.first + 1) * g.part_count;
    return n;
}
inline constexpr size_t kCellCount = count_cells();
inline constexpr size_t kNameSize = 24;

// Every name spelled out, with the cell array and slot that hold its cell.
struct CellTable {
    char name[kCellCount][kNameSize];
    bool real[kCellCount];  // `f` cells hold doubles
    uint16_t slot[kCellCount];
    size_t int_count, real_count;
};

constexpr void append(char* out, size_t& at, std::string_view text) {
    for (char c : text) {
        if (at + 1 >= kNameSize) throw "cell name too long";
        out[at++] = c;
    }
}

constexpr CellTable make_cell_table() {
    CellTable t{};
    size_t i = 0;
    auto add = [&](auto&& spell, char letter) {
        char* out = t.name[i];
        size_t at = 0;
        spell(out, at);
        t.real[i] = letter == 'f';
        t.slot[i] = static_cast<uint16_t>(t.real[i] ? t.real_count++ : t.int_count++);
        ++i;
    };
    for (const CellGroup& g : kCellGroups) {
        if (g.whole) {
            add([&](char* out, size_t& at) { append(out, at, g.whole); }, g.whole[0]);
            continue;
        }
        for (int n = g.first; n <= g.last; ++n)
            for (int p = 0; p < g.part_count; ++p)
                add([&](char* out, size_t& at) {
                        const char digits[3] = {char('0' + n / 100), char('0' + n / 10 % 10), char('0' + n % 10)};
                        append(out, at, std::string_view(&g.parts[p].letter, 1));
                        append(out, at, std::string_view(digits, 3));
                        append(out, at, g.parts[p].role);
                        append(out, at, g.tag);
                        append(out, at, "Var");
                    },
                    g.parts[p].letter);
    }
    return t;
}
inline constexpr CellTable kCellTable = make_cell_table();

// The cells themselves, static objects defined once (cells.cpp).
extern kv::IntCell g_int_cells[kCellTable.int_count];
extern kv::RealCell g_real_cells[kCellTable.real_count];

constexpr size_t cell_index(std::string_view name) {
    for (size_t i = 0; i < kCellCount; ++i)
        if (std::string_view(kCellTable.name[i]) == name) return i;
    throw "no cell of that name in the connect list";
}

// The integer cell (`b`, `i`, `s`) of that name.
constexpr kv::IntCell* cell(std::string_view name) {
    const size_t i = cell_index(name);
    if (kCellTable.real[i]) throw "a double cell, use real_cell";
    return &g_int_cells[kCellTable.slot[i]];
}

// The double cell (`f`) of that name.
constexpr kv::RealCell* real_cell(std::string_view name) {
    const size_t i = cell_index(name);
    if (!kCellTable.real[i]) throw "an integer cell, use cell";
    return &g_real_cells[kCellTable.slot[i]];
}

// A cell of the same control number and panel with another letter and role:
// sibling("i108SwOhUpVar", 'b', "Sw1") is "b108Sw1OhUpVar".
constexpr kv::IntCell* sibling(std::string_view name, char letter, std::string_view role) {
    if (name.size() < 6 || name.substr(4, 2) != "Sw") throw "not a numbered Sw cell";
    char out[kNameSize] = {};
    size_t at = 0;
    append(out, at, std::string_view(&letter, 1));
    append(out, at, name.substr(1, 3));
    append(out, at, role);
    append(out, at, name.substr(6));
    return cell(std::string_view(out, at));
}

// Names and connects all of the cells above, in their order.
void connect_cells();

}  // namespace kvpanel
