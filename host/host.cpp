// The current host (the one whose services the loaded modules call) and
// loading modules by file or by name.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "host/host.h"

namespace kvhost {

namespace {
Host* g_current = nullptr;
}  // namespace

void Host::make_current() {
    previous_ = g_current;
    g_current = this;
}

Host::~Host() {
    // Unload modules while this host is still current: their static
    // destructors may call back (they do not today, but the host allows it).
    modules_.clear();
    g_current = previous_;
}

Host& Host::current() {
    if (!g_current) throw std::logic_error("no host is current");
    return *g_current;
}

Module& Host::load(const std::string& path) {
    modules_.push_back(std::make_unique<Module>(*this, path));
    return *modules_.back();
}

std::string Host::modules_dir() {
    if (const char* dir = std::getenv("KORVAN_MODULES_DIR")) return dir;
#ifdef KORVAN_DEFAULT_MODULES_DIR
    return KORVAN_DEFAULT_MODULES_DIR;
#else
    return "build/native/modules";
#endif
}

std::vector<std::string> Host::built_modules() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(modules_dir(), ec))
        if (e.path().extension() == ".so") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

Module& Host::load_module(const std::string& name) {
    std::string file = name.rfind("korvan_", 0) == 0 ? name : "korvan_" + name;
    const std::string path = modules_dir() + "/" + file + ".so";
    if (!std::filesystem::is_regular_file(path)) {
        std::string known;
        for (const std::string& m : built_modules()) known += (known.empty() ? "" : ", ") + m;
        throw std::runtime_error("unknown module '" + name + "' (modules: " + (known.empty() ? "none" : known) + ")");
    }
    return load(path);
}

}  // namespace kvhost
