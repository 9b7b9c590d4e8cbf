// An element record with the data its update callback reads.
//
// The host sees only the record at the front; the callback, handed the record's
// address, finds the control's cells and constants right behind it. One control
// family is then one callback plus one line of data per control.
#pragma once

#include <type_traits>

#include "elements.h"

namespace kv {

template <class Record, class Data>
struct Bound {
    Record record;
    Data data;

    ElementHeader* element() { return &record.header; }
};

// The data behind the record an update callback was handed.
template <class Record, class Data>
Data& bound_data(ElementHeader* e) {
    using B = Bound<Record, Data>;
    static_assert(std::is_standard_layout_v<B>, "the record must sit at the front");
    return reinterpret_cast<B*>(e)->data;
}

}  // namespace kv
