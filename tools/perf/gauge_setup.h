// A module loaded as the simulator would run it for measuring: every cell it
// asks for registered and connected, values that light lamps and move
// needles, the panels lit, and each gauge updated until its needles rest.
#pragma once

#include <string>

#include "host/host.h"
#include "host/lighting.h"

namespace kvperf {

inline void prepare(kvhost::Host& host, kvhost::Module& module) {
    host.art_dir = "/nonexistent";
    host.create_named_variables = true;
    // The host's log of named-variable writes never grows while a callback
    // is measured (a growth copies the whole log).
    host.named_writes.reserve(1 << 14);
    for (kvhost::Gauge* g : module.gauges()) g->start();
    int k = 0;
    for (const std::string& name : host.requested_cells()) {
        host.register_cell(name);
        host.set_cell(name, kvhost::is_lighting_cell(name)       ? kvhost::lighting_value(name, 1)
                            : kvhost::cell_holds_double(name) ? 12.5 * (k % 9)
                                                              : k % 2);
        ++k;
    }
    for (kvhost::Gauge* g : module.gauges()) {
        g->start();
        for (int i = 0; i < 30; ++i) g->update();
    }
}

}  // namespace kvperf
