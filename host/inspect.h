// Watching what gauges ask of the host: which cells each gauge connects, which
// named variables it reads and writes (with their units) and which simulator
// variables it reads, told apart by the gauge being served. Tools use it to
// list what a gauge uses.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "framework/host_services.h"

namespace kvhost {

class Host;
class Gauge;

// What one gauge (or, under the null gauge, code outside any gauge routine)
// asked for. Named variables map to the units they were used with.
struct GaugeUsage {
    std::set<std::string> connected_cells;
    std::set<std::string> named_looked_up;
    std::map<std::string, std::string> named_read;
    std::map<std::string, std::string> named_written;
    std::set<int32_t> sim_read;
};

// Hooks the host's services table for its lifetime (one tracer per host at a
// time); every call still reaches the host as before.
class Tracer {
public:
    explicit Tracer(Host& host);
    ~Tracer();
    Tracer(const Tracer&) = delete;
    Tracer& operator=(const Tracer&) = delete;

    const GaugeUsage& usage(const Gauge* gauge) const;
    // Forgets what was seen so far.
    void clear() { usage_.clear(); }

    // Called by the hooks.
    GaugeUsage& serving();
    std::string units_name(int32_t id) const;
    void note_units(int32_t id, const std::string& name) { units_[id] = name; }
    Host& host() { return host_; }
    kv::HostPanels original;

private:
    Host& host_;
    std::map<const Gauge*, GaugeUsage> usage_;
    std::map<int32_t, std::string> units_;
    Tracer* previous_ = nullptr;
};

// Simulator variables bound to the gauge's sliders (the host reads them
// itself on every update).
std::set<int32_t> slider_bindings(Gauge& gauge);

}  // namespace kvhost
