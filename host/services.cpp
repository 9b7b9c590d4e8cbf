// The services table a module calls through: free functions forwarding to the
// current host, installed by the host's constructor. Which host is current and
// how modules are found and loaded: host.cpp.
#include "host/host.h"

#include <algorithm>

namespace kvhost {

// The named-variable operations a module calls on every update sit beside
// their entry points below, which take them in.
double Host::get_named_typed(int32_t id, int32_t units) {
    ++calls.get_named;
    if (static_cast<uint32_t>(id) >= named_values_.size()) return 0.0;
    if (static_cast<uint32_t>(units) >= units_names_.size()) return 0.0;
    return named_values_[id];
}

void Host::set_named_typed(int32_t id, double value, int32_t units) {
    ++calls.set_named;
    // Unsigned, a negative id or units id lies beyond every table.
    if (static_cast<uint32_t>(id) >= named_values_.size()) return;
    if (static_cast<uint32_t>(units) >= units_names_.size()) return;
    named_values_[id] = value;
    named_writes.push_back({*named_names_[id], value, *units_names_[units]});
}

namespace {

constexpr const char* kBuiltinUnits[] = {"bool", "position", "number", "percent"};

// --- The services table: free functions forwarding to the current host ---------

void KV_CALL op_element_list(kv::ElementHeader* root) {
    Host& h = Host::current();
    ++h.calls.element_list;
    h.last_element_list_root = root;
}
void KV_CALL op_element_list_arg(kv::ElementHeader* root, uint32_t) { op_element_list(root); }
void KV_CALL op_update(kv::ElementHeader* root) {
    Host& h = Host::current();
    op_element_list(root);
    if (h.serving) h.serving->evaluate();
}
void KV_CALL op_connect(kv::ModuleVar* record, const char* name) { Host::current().connect_variable(record, name); }
void KV_CALL op_read_module_variable(kv::ModuleVar* record) {
    Host& h = Host::current();
    ++h.calls.read_module_variable;
    h.sim_reads.push_back(record->id);
    record->previous = record->value;
    record->value = h.sim(record->id);
}
void KV_CALL op_close_window(uint32_t id) {
    Host& h = Host::current();
    ++h.calls.window;
    h.windows.push_back({false, id});
}
void KV_CALL op_open_window(uint32_t id) {
    Host& h = Host::current();
    ++h.calls.window;
    h.windows.push_back({true, id});
}
int32_t KV_CALL op_named_id(const char* name) { return Host::current().named_id(name); }
int32_t KV_CALL op_units_id(const char* units) { return Host::current().units_id(units); }
double KV_CALL op_get_named(int32_t id, int32_t units) { return Host::current().get_named_typed(id, units); }
void KV_CALL op_set_named(int32_t id, double value, int32_t units) {
    Host::current().set_named_typed(id, value, units);
}
void KV_CALL op_key_event(uint32_t id, uint32_t value) {
    Host& h = Host::current();
    ++h.calls.key_event;
    h.key_events.push_back({id, static_cast<int32_t>(value)});
}

}  // namespace

// ============================================================================ Host

Host::Host() {
    panels_.element_list_query = op_element_list;
    panels_.element_list_install = op_element_list_arg;
    panels_.element_list_initialize = op_element_list;
    panels_.element_list_update = op_update;
    panels_.element_list_generate = op_element_list_arg;
    panels_.element_list_plot = op_element_list;
    panels_.element_list_kill = op_element_list;
    panels_.connect_variable_by_name = op_connect;
    panels_.read_module_variable = op_read_module_variable;
    panels_.close_panel_window = op_close_window;
    panels_.open_panel_window = op_open_window;
    panels_.named_variable_id = op_named_id;
    panels_.get_named_variable_typed = op_get_named;
    panels_.set_named_variable_typed = op_set_named;
    panels_.units_id = op_units_id;
    panels_.trigger_key_event = op_key_event;
    for (const char* u : kBuiltinUnits) units_names_.push_back(std::make_unique<const std::string>(u));
    make_current();
}

}  // namespace kvhost
