// What a step did, seen from the host: cells that changed, named variables
// written, key events sent, panel windows opened or closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"

namespace kvhost {

// What the host has seen so far.
struct Snapshot {
    std::map<std::string, double> cells;
    size_t named = 0, keys = 0, windows = 0;
};
Snapshot snapshot(Host& h);

struct Change {
    enum Kind { kCell, kNamed, kKey, kWindow } kind;
    std::string name;  // cell or named variable
    double before = 0, value = 0;
    std::string units;
    uint32_t id = 0;  // key event or window
    bool open = false;
};
// Everything since `before`, in the order: cells by name, named writes, key
// events, windows. A cell that holds NaN before and after has not changed.
std::vector<Change> changes_since(Host& h, const Snapshot& before);

// How a change is written, in one place for every tool:
//  kWords   "cell NAME OLD -> NEW", "named NAME = VALUE UNITS", "key 0xID VALUE",
//           "window open|close ID" (values to ten significant digits);
//  kCompact "NAME:OLD->NEW", "named:NAME=VALUE", "key:ID=VALUE", "window:openID"
//           (six significant digits, ids in decimal), the dump's form.
enum class ChangeStyle { kWords, kCompact };
std::string change_text(const Change& c, ChangeStyle style = ChangeStyle::kWords);

// The value callbacks of an element record, in record order (null ones left out).
std::vector<kv::ElementValueCallback> element_callbacks(kv::ElementHeader* e);

}  // namespace kvhost
