/*
 * Holds the integer and double cells in two arrays and connects them by name. A list built at
 * compile time from kCellTable, in table order, pairs each name with its array slot, and
 * connect_cells() passes that list on.
 */
#include "overhead/cells.h"

namespace kvpanel {

kv::IntCell g_int_cells[kCellTable.int_count];
kv::RealCell g_real_cells[kCellTable.real_count];

namespace {

struct ConnectList {
    kv::CellName rows[kCellCount];
};

constexpr ConnectList make_connect_list() {
    ConnectList list{};
    for (size_t i = 0; i < kCellCount; ++i) {
        kv::CellBase* c = kCellTable.real[i] ? static_cast<kv::CellBase*>(&g_real_cells[kCellTable.slot[i]])
                                             : static_cast<kv::CellBase*>(&g_int_cells[kCellTable.slot[i]]);
        list.rows[i] = {c, kCellTable.name[i]};
    }
    return list;
}
constexpr ConnectList kConnectList = make_connect_list();

}  // namespace

void connect_cells() { kv::connect_all(kConnectList.rows); }

}  // namespace kvpanel
