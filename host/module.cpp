// A loaded module: a private copy of its shared library, its exported
// records and its gauges.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "host/host.h"

namespace kvhost {

Module::Module(Host& host, const std::string& path) : host_(host) {
    namespace fs = std::filesystem;
    if (!fs::is_regular_file(path)) throw std::runtime_error("no module file " + path);
    name_ = fs::path(path).stem().string();

    // A private copy, so that every load starts from the module's initial statics.
    char tmpl[] = "/tmp/kvhost-XXXXXX";
    // mkdtemp writes the final name into its argument, so the template has to be a writable array.
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a temporary directory");
    temp_dir_ = tmpl;
    const std::string copy = temp_dir_ + "/" + fs::path(path).filename().string();
    std::error_code ec;
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) throw std::runtime_error("cannot copy module " + path + ": " + ec.message());
    // A copy at its own path counts as a different library to dlopen, which would otherwise return
    // the one already loaded, statics included. RTLD_NOW makes unresolved symbols fail here rather
    // than in a later call, and RTLD_LOCAL keeps one module's exports from satisfying another's
    // references.
    handle_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The mapped library outlives its directory entry, so the directory can go at once.
    fs::remove_all(temp_dir_, ec);
    if (!handle_) throw std::runtime_error(std::string("cannot load module: ") + dlerror());

    import_ = static_cast<kv::ImportTableRecord*>(dlsym(handle_, "ImportTable"));
    linkage_ = static_cast<const kv::LinkageRecord<0>*>(dlsym(handle_, "Linkage"));
    if (!import_ || !linkage_) throw std::runtime_error(name_ + " does not export Linkage and ImportTable");
    // Both records are checked before the module is written to or its gauge table is read.
    if (import_->import_id != kv::kPanelServicesImport)
        throw std::runtime_error(name_ + ": ImportTable does not ask for the panel services");
    if (linkage_->module_id != kv::kModuleId || linkage_->version != kv::kLinkageVersion)
        throw std::runtime_error(name_ + ": Linkage has an unknown module id or version");
    // This is the address of the host's own table, so entries a Tracer swaps later appear in the
    // table this module was given.
    import_->panels = host_.panels();

    // The gauge table is part of the record and ends with a null entry.
    kv::GaugeHeader* const* table = linkage_->gauges;
    for (size_t i = 0; i < 256 && table[i]; ++i) gauges_.push_back(std::make_unique<Gauge>(*this, table[i]));
}

Module::~Module() {
    // Gauges point at headers inside the library, so they go before it is unloaded.
    gauges_.clear();
    if (handle_) dlclose(handle_);
}

BitmapSet& Module::bitmaps() {
    if (!bitmaps_) bitmaps_.emplace((host_.art_dir.empty() ? default_art_dir() : host_.art_dir) + "/" + name_);
    return *bitmaps_;
}

std::vector<Gauge*> Module::gauges() {
    std::vector<Gauge*> out;
    for (auto& g : gauges_) out.push_back(g.get());
    return out;
}

Gauge* Module::find_gauge(const std::string& name) {
    // The first match in table order wins; a gauge without a name compares as "".
    for (auto& g : gauges_)
        if (name == g->name()) return g.get();
    return nullptr;
}

Gauge& Module::gauge(const std::string& name) {
    if (Gauge* g = find_gauge(name)) return *g;
    throw std::runtime_error("module " + name_ + " has no gauge '" + name + "'");
}

}  // namespace kvhost
