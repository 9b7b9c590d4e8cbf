// What the art tests share: the modules the build produced and where their
// drawn pictures and manifests are.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "tools/artgen/bmp.h"

namespace kvtest {

inline std::string art_dir() {
    if (const char* d = std::getenv("KORVAN_ART_DIR")) return d;
    return (std::filesystem::path(kvhost::Host::modules_dir()).parent_path() / "art").string();
}

inline std::string manifest_dir() { return KORVAN_ART_MANIFESTS; }

// Every module the build produced, so modules added later are covered too.
inline std::vector<std::string> built_modules() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(kvhost::Host::modules_dir()))
        if (e.path().extension() == ".so") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::optional<kvart::Image8> drawn_picture(const std::string& module, uint32_t id) {
    auto bytes = kvart::read_file(art_dir() + "/" + module + "/" + std::to_string(id) + ".bmp");
    return bytes ? kvart::decode_bmp(*bytes) : std::nullopt;
}

}  // namespace kvtest
