/*
 * Replaces entries of the host's services table with hooks that note requests under the gauge
 * being served, then forward them through the saved table. The hooks take no context argument, so
 * they find their tracer through one file-level pointer, set by the constructor and put back by
 * the destructor. Slider bindings come from the element tree instead, because the host refreshes
 * those without going through the table.
 */
#include "host/inspect.h"

#include "host/host.h"

namespace kvhost {

namespace {

Tracer* g_tracer = nullptr;

void KV_CALL hook_connect(kv::ModuleVar* record, const char* name) {
    if (name) g_tracer->serving().connected_cells.insert(name);
    g_tracer->original.connect_variable_by_name(record, name);
}
void KV_CALL hook_read_module_variable(kv::ModuleVar* record) {
    if (record) g_tracer->serving().sim_read.insert(record->id);
    g_tracer->original.read_module_variable(record);
}
int32_t KV_CALL hook_named_id(const char* name) {
    if (name) g_tracer->serving().named_looked_up.insert(name);
    return g_tracer->original.named_variable_id(name);
}
int32_t KV_CALL hook_units_id(const char* units) {
    // The host answers first, since the id it returns is the key; a negative id is not noted.
    const int32_t id = g_tracer->original.units_id(units);
    if (units && id >= 0) g_tracer->note_units(id, units);
    return id;
}
// Ids serve as positions in the host's name list. One out of range gives an empty string, and the
// callers then record nothing but still forward the call.
std::string named_name(int32_t id) {
    const auto names = g_tracer->host().named_names();
    return id >= 0 && size_t(id) < names.size() ? names[id] : std::string();
}
double KV_CALL hook_get_named(int32_t id, int32_t units) {
    if (const std::string n = named_name(id); !n.empty())
        g_tracer->serving().named_read[n] = g_tracer->units_name(units);
    return g_tracer->original.get_named_variable_typed(id, units);
}
void KV_CALL hook_set_named(int32_t id, double value, int32_t units) {
    if (const std::string n = named_name(id); !n.empty())
        g_tracer->serving().named_written[n] = g_tracer->units_name(units);
    g_tracer->original.set_named_variable_typed(id, value, units);
}

}  // namespace

Tracer::Tracer(Host& host) : host_(host), previous_(g_tracer) {
    kv::HostPanels* p = host.panels();
    // Saved before any entry is replaced: a copy taken afterwards would make the hooks call
    // themselves.
    original = *p;
    p->connect_variable_by_name = hook_connect;
    p->read_module_variable = hook_read_module_variable;
    p->named_variable_id = hook_named_id;
    p->units_id = hook_units_id;
    p->get_named_variable_typed = hook_get_named;
    p->set_named_variable_typed = hook_set_named;
    g_tracer = this;
}

Tracer::~Tracer() {
    *host_.panels() = original;
    g_tracer = previous_;
}

GaugeUsage& Tracer::serving() { return usage_[host_.serving]; }

const GaugeUsage& Tracer::usage(const Gauge* gauge) const {
    static const GaugeUsage kNone;
    auto it = usage_.find(gauge);
    return it == usage_.end() ? kNone : it->second;
}

std::string Tracer::units_name(int32_t id) const {
    // An id obtained before the tracer was installed has no text here, so 7 becomes "units #7".
    auto it = units_.find(id);
    return it == units_.end() ? "units #" + std::to_string(id) : it->second;
}

std::set<int32_t> slider_bindings(Gauge& gauge) {
    std::set<int32_t> out;
    for (auto [e, depth] : gauge.elements()) {
        if (e->kind != kv::kSlider) continue;
        const auto* s = reinterpret_cast<const kv::SliderElement*>(e);
        if (s->y.source.id != 0) out.insert(s->y.source.id);
    }
    return out;
}

}  // namespace kvhost
