// What the art tests share: the modules the build produced and where their
// drawn pictures and manifests are.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/bitmaps.h"
#include "host/dial.h"
#include "host/host.h"
#include "tools/artgen/bmp.h"
#include "tools/artgen/plan.h"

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

// Where the parts of a gauge can show.
// Opaque extent of a drawn bitmap, or an empty box.
inline kvart::Box opaque(const kvart::Image8& img) {
    int32_t x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x)
            if (!img.transparent(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return {};
    return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

struct Shape {
    std::string what;
    kvart::Box box;
    bool round = false;
    double cx = 0, cy = 0, r = 0;
    // A needle with a dial table turns only over its table's angles: the
    // ring from r_in to r between the angles a0 and a1 (radians, a0 < a1).
    bool sector = false;
    double r_in = 0, a0 = 0, a1 = 0;  // r_in also for a round shape
    bool on_sector(double x, double y) const {
        const double d = std::hypot(x - cx, y - cy);
        if (d < r_in || d > r) return false;
        double a = std::atan2(y - cy, x - cx);
        while (a < a0) a += 2 * M_PI;
        return a <= a1;
    }
    bool hits(const kvart::Box& b) const {
        if (sector) {
            if (!box.intersects(b)) return false;
            for (double y = b.y; y <= b.bottom(); y += std::min(1.0, b.h))
                for (double x = b.x; x <= b.right(); x += std::min(1.0, b.w))
                    if (on_sector(x, y)) return true;
            return false;
        }
        if (!round) return box.intersects(b);
        // A marker riding away from its pivot sweeps a ring, clear inside r_in.
        const double nx = std::clamp(cx, b.x, b.right()), ny = std::clamp(cy, b.y, b.bottom());
        const double far = std::hypot(std::max(std::fabs(b.x - cx), std::fabs(b.right() - cx)),
                                      std::max(std::fabs(b.y - cy), std::fabs(b.bottom() - cy)));
        return std::hypot(nx - cx, ny - cy) < r - 0.01 && far > r_in;
    }
};

// Where each element of a gauge can show its picture: icons over all their
// frames, needles anywhere they can turn, statics and windows as drawn.
inline std::vector<Shape> pictures_of(kvhost::Gauge& g, const std::string& module) {
    std::vector<Shape> out;
    const kv::ElementHeader* root = g.root();
    const auto root_picture = root ? drawn_picture(module, root->bitmap) : std::nullopt;
    for (auto [e, depth] : g.elements()) {
        if (depth == 0) continue;
        if (e->kind == kv::kStaticImage && (e->image_flags & kv::kHidden)) continue;
        // A static as large as the gauge at its place is a face over it, not a part.
        if (e->kind == kv::kStaticImage && root_picture && e->x == root->x && e->y == root->y)
            if (const auto img = drawn_picture(module, e->bitmap);
                img && img->width == root_picture->width && img->height == root_picture->height)
                continue;
        Shape s;
        s.what = "bitmap " + std::to_string(e->bitmap) + " at " + std::to_string(e->x) + "," + std::to_string(e->y);
        if (e->kind == kv::kIcon) {
            const uint32_t frames = std::max(1u, reinterpret_cast<const kv::IconElement*>(e)->frames);
            const auto first = drawn_picture(module, e->bitmap);
            // A lit overlay (one frame, or one per lighting level) is the face
            // itself, not a part on it.
            if (first && root_picture && e->x == root->x && e->y == root->y &&
                first->width == root_picture->width && first->height == root_picture->height)
                continue;
            for (uint32_t k = 0; k < frames; ++k)
                if (const auto img = drawn_picture(module, e->bitmap + k)) {
                    const kvart::Box b = opaque(*img);
                    if (!b.empty()) s.box = s.box.unite({e->x + b.x, e->y + b.y, b.w, b.h});
                }
            if (s.box.empty()) continue;
        } else if (e->kind == kv::kNeedle) {
            const auto img = drawn_picture(module, e->bitmap);
            if (!img) continue;
            const double px = e->offset_x + 0.5, py = e->offset_y + 0.5;
            for (int32_t y = 0; y < img->height; ++y)
                for (int32_t x = 0; x < img->width; ++x)
                    if (!img->transparent(x, y))
                        s.r = std::max(s.r, std::hypot(std::max(std::fabs(x - px), std::fabs(x + 1 - px)),
                                                       std::max(std::fabs(y - py), std::fabs(y + 1 - py))));
            s.round = true, s.cx = e->x + 0.5, s.cy = e->y + 0.5;
            s.box = {s.cx - s.r, s.cy - s.r, 2 * s.r, 2 * s.r};
            double nearest = 1e9;
            for (int32_t y = 0; y < img->height; ++y)
                for (int32_t x = 0; x < img->width; ++x)
                    if (!img->transparent(x, y)) nearest = std::min(nearest, std::hypot(x + 0.5 - px, y + 0.5 - py) - 1);
            s.r_in = std::max(0.0, nearest);
            const auto* n = reinterpret_cast<const kv::NeedleElement*>(e);
            if (n->table && n->table_entries > 0 && n->table_entries <= 64) {
                // Its picture's pixels (angle from the way it is drawn, and
                // distance from the pivot) turned over the table's angles: in
                // rings 8 pixels wide, the part ahead of the pivot and the
                // part behind it apart (a broad hub and a thin tip sweep
                // different angles), each ring a sector.
                double lo = 1e9, hi = -1e9;
                std::vector<double> unwrapped(n->table_entries);
                kvhost::unwrap_dial(n->table, n->table_entries, e->x, e->y, unwrapped.data());
                for (double a : unwrapped) lo = std::min(lo, a), hi = std::max(hi, a);
                if (hi - lo < 300) {
                    struct Ring { double near = 1e9, far = 0, from = 1e9, to = -1e9; };
                    std::map<std::pair<bool, int>, Ring> rings;
                    for (int32_t y = 0; y < img->height; ++y)
                        for (int32_t x = 0; x < img->width; ++x)
                            if (!img->transparent(x, y)) {
                                const double dx = x + 0.5 - px, dy = y + 0.5 - py, d = std::hypot(dx, dy);
                                double phi = std::atan2(dy, dx);
                                const bool back = std::fabs(phi) > M_PI / 2;
                                if (back && phi < 0) phi += 2 * M_PI;
                                const double slack = 1.0 / std::max(1.0, d);  // a pixel's width
                                Ring& g = rings[{back, int(d / 8)}];
                                g.near = std::min(g.near, d - 1), g.far = std::max(g.far, d + 1);
                                g.from = std::min(g.from, phi - slack), g.to = std::max(g.to, phi + slack);
                            }
                    const std::string what = s.what;
                    for (const auto& [key, g] : rings) {
                        Shape part;
                        part.what = what;
                        part.cx = s.cx, part.cy = s.cy, part.sector = true;
                        part.r = g.far, part.r_in = std::max(0.0, g.near);
                        part.a0 = lo * M_PI / 180 + g.from, part.a1 = hi * M_PI / 180 + g.to;
                        // A ring that spans the pivot (the hub) turns all the way round its part.
                        if (part.a1 - part.a0 >= 2 * M_PI) {
                            part.sector = false, part.round = true;
                            part.box = {part.cx - part.r, part.cy - part.r, 2 * part.r, 2 * part.r};
                        } else {
                            for (double a = part.a0;; a = std::min(part.a1, a + 0.01)) {
                                for (double r : {part.r_in, part.r})
                                    part.box = part.box.unite({part.cx + r * std::cos(a) - 0.5, part.cy + r * std::sin(a) - 0.5, 1, 1});
                                if (a >= part.a1) break;
                            }
                        }
                        out.push_back(part);
                    }
                    continue;
                }
            }
        } else {
            const uint32_t id = (e->kind == kv::kMovingImage || e->kind == kv::kSprite) ? e->bitmap + 1 : e->bitmap;
            const auto img = drawn_picture(module, id);
            if (!img) continue;
            s.box = {double(e->x), double(e->y), double(img->width), double(img->height)};
            // A round window (a compass card's) shows a disc.
            if (id != e->bitmap && img->width == img->height && img->width > 8 && img->transparent(0, 0) &&
                !img->transparent(img->width / 2, img->height / 2)) {
                s.round = true, s.r = img->width / 2.0;
                s.cx = e->x + s.r, s.cy = e->y + s.r;
            }
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace kvtest
