// What the host's files share: the gauge being served while a module routine
// runs, and box geometry that neither wraps nor overflows.
#pragma once

#include <algorithm>
#include <cstdint>

#include "host/host.h"

namespace kvhost::detail {

// Marks a gauge as served for the life of the object.
struct Serving {
    Host& host;
    Gauge* previous;
    Serving(Host& h, Gauge* g) : host(h), previous(h.serving) { h.serving = g; }
    ~Serving() { host.serving = previous; }
};

// Coordinates are summed wide and held within the 32-bit range, so that boxes
// near the ends of the range neither wrap round nor overflow.
inline int32_t clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
// A box corner in gauge coordinates: a parent's corner plus an offset.
inline int32_t offset_by(int32_t origin, int32_t offset) { return clamp32(int64_t(origin) + offset); }
// Whether (x, y) lies in the box.
inline bool box_contains(int32_t bx, int32_t by, int32_t w, int32_t h, int32_t x, int32_t y) {
    return x >= bx && y >= by && int64_t(x) < int64_t(bx) + w && int64_t(y) < int64_t(by) + h;
}

}  // namespace kvhost::detail
