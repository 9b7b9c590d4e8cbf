// korvan_panel's lever, hydraulic and autopilot gauges under the stand-in
// host: a fixture that loads the module and helpers to find elements, their
// values and what the gauges sent.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/host.h"
#include "tests/overhead_fixture.h"

namespace panel_test {

// Every name handed to ConnectVariableByName while the log is alive.
struct ConnectLog {
    static inline std::vector<std::string>* names = nullptr;
    static inline kv::ConnectVariableFn original = nullptr;
    kvhost::Host& host;
    std::vector<std::string> log;
    explicit ConnectLog(kvhost::Host& h) : host(h) {
        names = &log;
        original = h.panels()->connect_variable_by_name;
        h.panels()->connect_variable_by_name = &hook;
    }
    ~ConnectLog() { host.panels()->connect_variable_by_name = original; }
    static void KV_CALL hook(kv::ModuleVar* record, const char* name) {
        names->push_back(name ? name : "(null)");
        original(record, name);
    }
};

// The whole module, with the overhead fixture's helpers (element(), shown(),
// self_lit(), hidden()).
class Panel : public overhead_test::Overhead {
protected:
    kvhost::Gauge& aux = module.gauge("aux_right");
    kvhost::Gauge& flaps = module.gauge("flaps");
    kvhost::Gauge& rud = module.gauge("rud");
    kvhost::Gauge& ap = module.gauge("ap");

    // The systems model registers `names`; the gauge is installed at that size
    // and connects.
    void start(kvhost::Gauge& g, const std::vector<std::string>& names, int32_t width, int32_t height) {
        for (const std::string& n : names) host.register_cell(n);
        g.set_size(width, height);
        g.start();
    }
    // A slider's y value on a fresh update.
    double slider_y(kvhost::Gauge& g, uint32_t bitmap, int x, int y) {
        g.update();
        return g.state(element(g, bitmap, x, y)).value[1];
    }

    // Key events sent since the log was last cleared.
    std::vector<kvhost::KeyEvent> take_keys() {
        std::vector<kvhost::KeyEvent> out = host.key_events;
        host.key_events.clear();
        return out;
    }
};

}  // namespace panel_test
