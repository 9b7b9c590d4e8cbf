// The systems model's side of the host: the registry of shared cells, named
// variables with their units, and simulator variables.
#include <algorithm>
#include <cmath>

#include "framework/convert.h"
#include "framework/shared_cell.h"
#include "host/host.h"

namespace kvhost {


// The name alone decides whether a cell holds a double or an int32_t, so the type is settled when
// the cell is created.
bool cell_holds_double(const std::string& name) { return kv::holds_double(name); }

// A known cell is marked registered again and keeps its storage and value; a new one starts at
// zero.
void Host::register_cell(const std::string& name) {
    auto it = cells_.find(name);
    if (it != cells_.end()) {
        it->second.registered = true;
        return;
    }
    // Exactly one of the two pointers is filled, matching is_double. The value lives on the heap,
    // so its address survives moving the store into the map.
    CellStore store{cell_holds_double(name), true, nullptr, nullptr};
    if (store.is_double)
        store.d = std::make_unique<double>(0.0);
    else
        store.i = std::make_unique<int32_t>(0);
    cells_.emplace(name, std::move(store));
}

// Registers first, so writing to an unregistered cell brings it back into the registry.
void Host::set_cell(const std::string& name, double value) {
    register_cell(name);
    CellStore& s = cells_.at(name);
    if (s.is_double)
        *s.d = value;
    else
        *s.i = kv::truncate_to_int(value);
}

// Reads the value even after the cell was unregistered, unlike cell_storage().
std::optional<double> Host::cell(const std::string& name) const {
    auto it = cells_.find(name);
    if (it == cells_.end()) return std::nullopt;
    return it->second.is_double ? *it->second.d : static_cast<double>(*it->second.i);
}

double Host::cell_or(const std::string& name, double fallback) const { return cell(name).value_or(fallback); }

void Host::unregister_cell(const std::string& name) {
    auto it = cells_.find(name);
    // Clears the flag and frees nothing, so addresses handed out by cell_storage() still point at
    // live storage.
    if (it != cells_.end()) it->second.registered = false;
}

bool Host::cell_registered(const std::string& name) const {
    auto it = cells_.find(name);
    return it != cells_.end() && it->second.registered;
}

std::vector<std::string> Host::cell_names() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : cells_)
        if (s.registered) out.push_back(n);
    return out;
}

// The pointer's type is lost here: the reader must treat it as double or int32_t according to
// cell_holds_double().
void* Host::cell_storage(const std::string& name) {
    auto it = cells_.find(name);
    if (it == cells_.end() || !it->second.registered) return nullptr;
    return it->second.is_double ? static_cast<void*>(it->second.d.get()) : static_cast<void*>(it->second.i.get());
}

void Host::connect_variable(kv::ModuleVar* record, const char* name) {
    ++calls.connect;
    // The name is noted even when no such cell is registered. The address is looked up once, so
    // registering the cell later does not fill this record.
    if (name) requested_cells_.insert(name);
    record->value_ptr = name ? cell_storage(name) : nullptr;
}

int32_t Host::register_named(const std::string& name, double value) {
    auto it = named_ids_.find(name);
    if (it != named_ids_.end()) {
        // An existing variable keeps its id but takes the new value.
        named_values_[it->second] = value;
        return it->second;
    }
    // The id is the index into both named_names_ and named_values_, so the two must grow together:
    // the first variable gets 0, the next 1.
    const int32_t id = static_cast<int32_t>(named_names_.size());
    named_names_.push_back(std::make_unique<const std::string>(name));
    named_values_.push_back(value);
    named_ids_.emplace(name, id);
    return id;
}

void Host::set_named(const std::string& name, double value) { register_named(name, value); }

// Names come out in id order, so a name's position is its id.
std::vector<std::string> Host::named_names() const {
    std::vector<std::string> out;
    out.reserve(named_names_.size());
    for (const auto& n : named_names_) out.push_back(*n);
    return out;
}

std::optional<double> Host::named(const std::string& name) const {
    auto it = named_ids_.find(name);
    if (it == named_ids_.end()) return std::nullopt;
    return named_values_[it->second];
}

namespace {
// Matches the text exactly, including case; the position found is the units id.
int32_t find_units(const std::vector<std::unique_ptr<const std::string>>& names, std::string_view units) {
    auto it = std::find_if(names.begin(), names.end(), [&](const auto& n) { return *n == units; });
    return it == names.end() ? -1 : static_cast<int32_t>(it - names.begin());
}
}  // namespace

// Registering the same units again returns the first id.
int32_t Host::register_units(const std::string& units) {
    if (const int32_t id = find_units(units_names_, units); id >= 0) return id;
    units_names_.push_back(std::make_unique<const std::string>(units));
    return static_cast<int32_t>(units_names_.size() - 1);
}

int32_t Host::named_id(const char* name) {
    ++calls.named_variable_id;
    if (!name) return -1;
    auto it = named_ids_.find(name);
    // Returns before register_named(), which would overwrite the variable's value.
    if (it != named_ids_.end()) return it->second;
    return create_named_variables ? register_named(name) : -1;
}

// A lookup that does not add units: unknown text gives -1.
int32_t Host::units_id(const char* units) {
    ++calls.units_id;
    if (!units) return -1;
    return find_units(units_names_, units);
}

double Host::sim(int32_t id) const {
    auto it = sim_.find(id);
    // A simulator variable that has not been set reads as zero.
    return it == sim_.end() ? 0.0 : it->second;
}

}  // namespace kvhost
