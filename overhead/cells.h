// The shared cells of korvan_panel's overhead gauges, in connect order.
//
// The order is fixed data: a short table of runs ("b037SwOhDnVar" to
// "b074SwOhDnVar"), triples (a selector's two request cells and its position,
// a fire handle's three cells) and single descriptive names. The 288 names are
// spelled out from it at compile time; the panels' tables take their cells by
// name with `cell("b096SwOhUpVar")`, which fails to compile for a name that is
// not in the list.
#pragma once

#include <string_view>

#include "framework/controls/core/cells.h"

namespace kvpanel {

using kv::kit::CellGroup;
using kv::kit::named;

constexpr CellGroup dn(char letter, int first, int last) { return kv::kit::run(letter, first, last, "Sw", "OhDn"); }
constexpr CellGroup dn_plain(char letter, int first, int last) { return kv::kit::run(letter, first, last, "", "OhDn"); }
constexpr CellGroup up(char letter, int first, int last) { return kv::kit::run(letter, first, last, "Sw", "OhUp"); }
// A selector: its decrease and increase requests, then its position.
constexpr CellGroup selectors(int first, int last) {
    return kv::kit::runs(first, last, "OhUp", {'b', "Sw1"}, {'b', "Sw2"}, {'i', "Sw"});
}
// A fire handle: its pull request, its position and its warning light.
constexpr CellGroup handles(int first, int last) {
    return kv::kit::runs(first, last, "OhDn", {'b', "Sw"}, {'b', "HorSw"}, {'b', "LitSw"});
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

using Cells = kv::kit::CellTable<kCellGroups>;
inline constexpr size_t kCellCount = Cells::kCount;

// The integer cell (`b`, `i`, `s`) of that name.
constexpr kv::IntCell* cell(std::string_view name) { return Cells::cell(name); }
// The double cell (`f`) of that name.
constexpr kv::RealCell* real_cell(std::string_view name) { return Cells::real(name); }
// sibling("i108SwOhUpVar", 'b', "Sw1") is "b108Sw1OhUpVar".
constexpr kv::IntCell* sibling(std::string_view name, char letter, std::string_view role) {
    return Cells::sibling(name, letter, role);
}
// Names and connects all of the cells above, in their order.
inline void connect_cells() { Cells::connect(); }

}  // namespace kvpanel
