// What the art tests share: the modules the build produced and where their
// drawn pictures and manifests are.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/bitmaps.h"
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

// A drawn picture read back by the host's reader, as palette indices: each
// colour at the first index of the fixed palette that holds it. nullopt (and
// `why`) for a file the host does not read or a colour outside the palette.
inline std::optional<kvart::Image8> decode_bmp(const std::vector<uint8_t>& bytes, std::string* why = nullptr) {
    const auto fail = [why](const char* text) {
        if (why) *why = text;
        return std::nullopt;
    };
    const std::optional<kvhost::Bitmap> b = kvhost::decode_bmp(bytes.data(), bytes.size());
    if (!b) return fail("not a bitmap the host reads");
    kvart::Image8 img;
    img.width = b->width;
    img.height = b->height;
    img.colours = kvart::palette();
    std::map<uint32_t, uint8_t> index;
    for (int i = 255; i >= 0; --i) {
        const kvart::Rgb c = img.colours[size_t(i)];
        index[uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b] = uint8_t(i);
    }
    img.pixels.reserve(b->pixels.size());
    for (uint32_t p : b->pixels) {
        const auto it = index.find(p & 0xFFFFFFu);
        if (it == index.end()) return fail("a colour outside the fixed palette");
        img.pixels.push_back(it->second);
    }
    return img;
}

inline std::optional<kvart::Image8> drawn_picture(const std::string& module, uint32_t id) {
    auto bytes = kvart::read_file(art_dir() + "/" + module + "/" + std::to_string(id) + ".bmp");
    return bytes ? decode_bmp(*bytes) : std::nullopt;
}

}  // namespace kvtest
