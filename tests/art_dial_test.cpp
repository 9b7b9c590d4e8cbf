// Dial faces agree with their needles: for every tabled needle of the dial
// test gauge and of every built module, the needle picture turned to each
// table point's angle about its pivot puts its tip on the tick the face
// carries for that point, and reaches the point.
//
// The angle for each table value comes from the host's dial rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>

#include "host/dial.h"
#include "host/host.h"
#include "tests/art_support.h"
#include "tools/artgen/bmp.h"
#include "tools/artgen/plan.h"

namespace {

namespace fs = std::filesystem;

std::optional<kvart::Image8> picture(const std::string& dir, uint32_t id) {
    auto bytes = kvart::read_file(dir + "/" + std::to_string(id) + ".bmp");
    return bytes ? kvtest::decode_bmp(*bytes) : std::nullopt;
}

bool bright(kvart::Rgb c) { return c.r + c.g + c.b > 450; }

// A face and where it lies on the gauge.
struct Face {
    uint32_t id;
    int32_t x, y;
    kvart::Image8 image;
};

// The faces under the element at `index` in drawing order: the last visible
// static holding its pivot and its dial points, and any one-frame lit overlay above that static;
// or, where whole-gauge faces are drawn over it, those.
std::vector<Face> faces_under(const std::vector<std::pair<kv::ElementHeader*, int>>& order, size_t index,
                              const std::string& dir) {
    std::vector<Face> out;
    const kv::ElementHeader* n = order[index].first;
    // A face drawn over the needle (a later static or icon covering the whole
    // gauge, every frame of it) is the one the needle is read against.
    const auto root = picture(dir, order[0].first->bitmap);
    for (size_t j = index + 1; root && j < order.size(); ++j) {
        const kv::ElementHeader* f = order[j].first;
        if ((f->kind != kv::kStaticImage && f->kind != kv::kIcon) || f->x != 0 || f->y != 0) continue;
        const uint32_t frames = f->kind == kv::kIcon ? reinterpret_cast<const kv::IconElement*>(f)->frames : 1;
        for (uint32_t k = 0; k < frames; ++k) {
            auto img = picture(dir, f->bitmap + k);
            if (img && img->width == root->width && img->height == root->height)
                out.push_back({f->bitmap + k, f->x, f->y, *img});
        }
    }
    if (!out.empty()) return out;
    size_t day = 0;
    for (size_t j = index; j-- > 0;) {
        const kv::ElementHeader* f = order[j].first;
        if (f->kind != kv::kStaticImage || (f->image_flags & kv::kHidden)) continue;
        auto img = picture(dir, f->bitmap);
        if (!img || n->x < f->x || n->y < f->y || n->x >= f->x + img->width || n->y >= f->y + img->height) continue;
        // ... and its dial points.
        const auto* t = reinterpret_cast<const kv::NeedleElement*>(n);
        bool holds_points = true;
        for (uint32_t k = 0; k < t->table_entries && k < 16; ++k)
            holds_points = holds_points && t->table[k].x >= f->x && t->table[k].y >= f->y &&
                           t->table[k].x < f->x + img->width && t->table[k].y < f->y + img->height;
        if (!holds_points) continue;
        out.push_back({f->bitmap, f->x, f->y, *img});
        day = j;
        break;
    }
    for (size_t j = index; j-- > day + 1;) {
        const kv::ElementHeader* f = order[j].first;
        if (f->kind != kv::kIcon || !(f->image_flags & kv::kSelfLit) ||
            reinterpret_cast<const kv::IconElement*>(f)->frames != 1 || out.empty() || f->x != out[0].x ||
            f->y != out[0].y)
            continue;
        auto img = picture(dir, f->bitmap);
        if (img && img->width == out[0].image.width && img->height == out[0].image.height) {
            out.push_back({f->bitmap, f->x, f->y, *img});
            break;
        }
    }
    return out;
}

// The needle at `index` drawn over a face icon of several frames (its parent,
// holding its pivot, not a whole-gauge overlay) chosen by a cell other than
// the lighting (a mode): the frames shown while the needle shows. The gauge
// runs with each integer cell that changes the face's frame at 0, 1, 2, ...,
// by day and at night.
std::vector<Face> mode_faces(kvhost::Host& host, kvhost::Gauge& g,
                             const std::vector<std::pair<kv::ElementHeader*, int>>& order, size_t index,
                             const std::string& dir) {
    std::vector<Face> out;
    const kv::ElementHeader* n = order[index].first;
    size_t parent = index;
    while (parent-- > 0 && order[parent].second >= order[index].second) {}
    if (parent >= index || order[parent].first->kind != kv::kIcon) return out;
    const auto* icon = reinterpret_cast<const kv::IconElement*>(order[parent].first);
    const auto first = picture(dir, icon->header.bitmap);
    const auto root = picture(dir, order[0].first->bitmap);
    if (icon->frames < 2 || !first || !root || (first->width == root->width && first->height == root->height) ||
        n->x < icon->header.x || n->y < icon->header.y || n->x >= icon->header.x + first->width ||
        n->y >= icon->header.y + first->height)
        return out;
    g.update();
    const double rest = g.state(&icon->header).value[0];
    std::vector<std::string> cells, night;
    for (const std::string& c : host.requested_cells()) {
        // A face whose frames follow the lighting alone (day and night) is
        // a clear face over the panel's scales.
        if (c.find("Night") != std::string::npos) {
            night.push_back(c);
            continue;
        }
        if (kvhost::cell_holds_double(c)) continue;
        host.set_cell(c, 1);
        g.update();
        if (g.state(&icon->header).value[0] != rest) cells.push_back(c);
        host.set_cell(c, 0);
    }
    std::set<uint32_t> frames;
    for (const std::string& c : cells)
        for (int lit = 0; lit <= 1; ++lit)
            for (uint32_t k = 0; k < icon->frames; ++k) {
                for (const std::string& m : night) host.set_cell(m, lit);
                host.set_cell(c, k);
                g.update();
                const double shown = g.state(&icon->header).value[0];
                if (!(n->image_flags & kv::kHidden) && shown >= 0 && shown < icon->frames) frames.insert(uint32_t(shown));
                host.set_cell(c, 0);
            }
    for (const std::string& m : night) host.set_cell(m, 0);
    g.update();
    for (uint32_t f : frames)
        if (auto img = picture(dir, icon->header.bitmap + f)) out.push_back({icon->header.bitmap + f, icon->header.x, icon->header.y, *img});
    return out;
}

struct Tip {
    double x, y;  // gauge pixels
    double reach;
};

// Turns the needle picture by `angle` (degrees clockwise) about its pivot
// placed at (px, py), and finds the opaque pixel farthest along its pointing
// axis (right for a tabled needle).
std::optional<Tip> tip(const kvart::Image8& needle, int32_t ox, int32_t oy, double px, double py, double angle) {
    const double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
    std::optional<Tip> best;
    double best_along = -1e9, best_across = 1e9;
    for (int32_t y = 0; y < needle.height; ++y)
        for (int32_t x = 0; x < needle.width; ++x) {
            if (needle.transparent(x, y)) continue;
            const double dx = x - ox, dy = y - oy;
            if (dx > best_along || (dx == best_along && std::fabs(dy) < best_across)) {
                best_along = dx, best_across = std::fabs(dy);
                best = Tip{px + dx * c - dy * s, py + dx * s + dy * c, dx};
            }
        }
    return best;
}

bool bright_near(const Face& f, double gx, double gy) {
    int32_t cx = int32_t(std::lround(gx)) - f.x, cy = int32_t(std::lround(gy)) - f.y;
    // A point on the face's very edge: a tip that reaches a pixel or two past
    // it is checked against the edge's tick.
    if (cx >= -2 && cx < f.image.width + 2 && cy >= -2 && cy < f.image.height + 2) {
        cx = std::clamp(cx, 0, f.image.width - 1);
        cy = std::clamp(cy, 0, f.image.height - 1);
    }
    for (int32_t y = cy - 1; y <= cy + 1; ++y)
        for (int32_t x = cx - 1; x <= cx + 1; ++x)
            if (x >= 0 && y >= 0 && x < f.image.width && y < f.image.height && bright(f.image.rgb(x, y))) return true;
    return false;
}

// Within the rim a face draws round its picture's edge.
bool on_rim(const Face& f, double gx, double gy) {
    constexpr double kRim = 3;  // pixels
    const double x = gx - f.x, y = gy - f.y;
    return x < kRim || y < kRim || x > f.image.width - 1 - kRim || y > f.image.height - 1 - kRim;
}

// Whether a circle of radius r about the pivot stays on the face's picture,
// and inside the frame round the pivot (gauge pixels; empty: none), over the
// scale, from angle a0 clockwise to a1 (degrees).
bool room_beyond(const Face& f, const kvart::Box& frame, double px, double py, double r, double a0, double a1) {
    for (double a = a0; a <= a1; a += 0.5) {
        const double gx = px + r * std::cos(a * M_PI / 180), gy = py + r * std::sin(a * M_PI / 180);
        const double x = gx - f.x, y = gy - f.y;
        if (x < 0 || y < 0 || x > f.image.width - 1 || y > f.image.height - 1) return false;
        if (!frame.empty() && (gx < frame.x || gy < frame.y || gx > frame.right() || gy > frame.bottom())) return false;
    }
    return true;
}

// The smallest control box of the gauge holding the point, or an empty box.
kvart::Box frame_round(kvhost::Gauge& g, double x, double y) {
    kvart::Box best;
    for (const auto& t : g.tooltip_areas()) {
        const kvart::Box b{double(t.x), double(t.y), double(t.width), double(t.height)};
        if (b.empty() || x < b.x || y < b.y || x > b.right() || y > b.bottom()) continue;
        if (best.empty() || b.w * b.h < best.w * best.h) best = b;
    }
    return best;
}

// A mark on the ray at `angle` (radians) between radii r0 and r1.
bool bright_between(const Face& f, double px, double py, double angle, double r0, double r1) {
    for (double r = r0; r <= r1; r += 1)
        if (bright_near(f, px + r * std::cos(angle), py + r * std::sin(angle))) return true;
    return false;
}

// Needles whose faces the generator does not draw to their tables yet, one
// row each, with what goes wrong; every other needle of every module stays
// checked. Remove a row once its face is drawn right.
struct KnownFaceFault {
    const char* module;
    uint32_t needle;
    const char* reason;
};
// None at present.
constexpr std::array<KnownFaceFault, 0> kKnownFaceFaults{};
bool known_face_fault(const std::string& module, uint32_t needle) {
    for (const KnownFaceFault& k : kKnownFaceFaults)
        if (module == k.module && needle == k.needle) return true;
    return false;
}

// Checks every tabled needle of a module; returns how many needle positions it checked.
size_t check_module(const std::string& path, const std::string& art) {
    kvhost::Host host;
    kvhost::Module& module = host.load(path);
    const std::string dir = art + "/" + module.name();
    size_t positions = 0;
    for (kvhost::Gauge* g : module.gauges()) g->start();
    for (kvhost::Gauge* g : module.gauges()) {
        const auto order = g->elements();
        // Every dial point of the gauge: ticks of needles turning about
        // neighbouring pivots may lie close to a point.
        std::vector<const kv::NonlinearityPoint*> all_points;
        for (auto [e, depth] : order) {
            const auto* t = reinterpret_cast<const kv::NeedleElement*>(e);
            if (t->header.kind == kv::kNeedle && t->table)
                for (uint32_t m = 0; m < t->table_entries; ++m) all_points.push_back(&t->table[m]);
        }
        for (size_t i = 0; i < order.size(); ++i) {
            const auto* n = reinterpret_cast<const kv::NeedleElement*>(order[i].first);
            if (n->header.kind != kv::kNeedle || !n->table || n->table_entries == 0) continue;
            if (known_face_fault(module.name(), n->header.bitmap)) continue;
            SCOPED_TRACE(module.name() + " gauge " + g->name() + " needle " + std::to_string(n->header.bitmap) +
                         " at " + std::to_string(n->header.x) + "," + std::to_string(n->header.y));
            const auto needle = picture(dir, n->header.bitmap);
            EXPECT_TRUE(needle) << "no needle picture";
            auto faces = mode_faces(host, *g, order, i, dir);
            if (faces.empty()) faces = faces_under(order, i, dir);
            EXPECT_FALSE(faces.empty()) << "no face under the needle";
            if (!needle || faces.empty()) continue;
            const double px = n->header.x, py = n->header.y;
            // Dial points inside a tight frame: the scale arc may run inside the tip.
            kvart::Box frame = frame_round(*g, px, py);
            for (uint32_t k = 0; k < n->table_entries && !frame.empty(); ++k)
                if (!frame.contains({double(n->table[k].x), double(n->table[k].y), 0, 0})) frame = {};
            if (!frame.empty()) frame = frame.grown(-1);  // inside its engraved edge
            std::vector<double> unwrapped(n->table_entries);
            kvhost::unwrap_dial(n->table, n->table_entries, px, py, unwrapped.data());
            for (uint32_t k = 0; k < n->table_entries; ++k) {
                const auto& p = n->table[k];
                const double angle = kvhost::dial_angle(n->table, unwrapped.data(), n->table_entries, p.value);
                const auto t = tip(*needle, n->header.offset_x, n->header.offset_y, px, py, angle);
                EXPECT_TRUE(t) << "the needle picture is empty";
                if (!t) break;
                ++positions;
                const double to_point = std::hypot(p.x - px, p.y - py);
                // A pointer reaches its point, or, where the bitmap's size
                // stops it short (a short pointer of a two-pointer dial), runs
                // out to the bitmap's edge; its tick then lies along its axis
                // at the point's distance.
                const double room = needle->width - 1 - n->header.offset_x;
                EXPECT_GE(t->reach, std::min(to_point, room) - 1.5)
                    << "value " << p.value << ": the tip falls short of its point";
                const double axis = angle * M_PI / 180;
                const bool short_pointer = t->reach < to_point - 1.5;
                const double mark_x = short_pointer ? px + to_point * std::cos(axis) : t->x;
                const double mark_y = short_pointer ? py + to_point * std::sin(axis) : t->y;
                for (const Face& f : faces) {
                    EXPECT_TRUE(bright_near(f, mark_x, mark_y))
                        << "value " << p.value << ": no tick of face " << f.id << " under the tip at " << mark_x << ","
                        << mark_y;
                    // The tick is a mark, not a bright field: a few pixels to
                    // either side, just inside the tip, the face is dark
                    // (where no other point's tick is near). Probed far enough
                    // inside that the probe's square never reaches the scale
                    // arc beyond the tip, even on a diagonal tick; a probe on
                    // the picture's rim (dial points on the edge) is skipped.
                    constexpr double kAside = 4.5;  // pixels
                    const double r = t->reach - 2.5;
                    bool lonely = true;
                    for (uint32_t m = 0; m < n->table_entries; ++m) {
                        const double other = std::atan2(n->table[m].y - py, n->table[m].x - px) * 180 / M_PI;
                        const double gap = std::fabs(std::remainder(other - angle, 360.0)) * M_PI / 180;
                        lonely = lonely && (m == k || gap * r > 2 * kAside);
                    }
                    for (const kv::NonlinearityPoint* q : all_points)
                        lonely = lonely && (q->x == p.x && q->y == p.y ? q->value == p.value || q == &p
                                                                       : std::hypot(q->x - p.x, q->y - p.y) > 2 * kAside);
                    if (!lonely || r < 15 || short_pointer) continue;
                    for (double off : {-kAside, kAside}) {
                        const double b = angle * M_PI / 180 + off / r;
                        if (on_rim(f, px + r * std::cos(b), py + r * std::sin(b))) continue;
                        EXPECT_FALSE(bright_near(f, px + r * std::cos(b), py + r * std::sin(b)))
                            << "value " << p.value << ": face " << f.id << " is bright " << off << " pixels off the tick";
                    }
                }
                // Half-way to the next point the scale arc runs just beyond the
                // tip: the needle reaches the scale and stops at it. Where an arc
                // beyond the tip would leave the face's picture (dial points on
                // its edge), the arc runs inside the tip instead, within a
                // tick's length of it: the needle crosses the scale to its ticks; so may a
                // dial whose points all lie inside a frame too tight for the arc beyond. A
                // short pointer stops where its bitmap ends, inside the scale.
                if (!short_pointer && k + 1 < n->table_entries && std::fabs(unwrapped[k + 1] - unwrapped[k]) > 4) {
                    const double mid = (unwrapped[k] + unwrapped[k + 1]) / 2 * M_PI / 180;
                    const double r = t->reach + 2.5;
                    for (const Face& f : faces)
                        EXPECT_TRUE(bright_near(f, px + r * std::cos(mid), py + r * std::sin(mid)) ||
                                    (!room_beyond(f, frame, px, py, t->reach + 4, unwrapped.front(), unwrapped.back()) &&
                                     bright_between(f, px, py, mid, t->reach - 12, t->reach - 3)))
                            << "between values " << p.value << " and " << n->table[k + 1].value << ": face " << f.id
                            << " has no scale arc just beyond the tip (" << t->reach << " px from the pivot) at "
                            << px + r * std::cos(mid) << "," << py + r * std::sin(mid);
                }
            }
        }
    }
    return positions;
}

TEST(ArtDial, TestGaugeNeedleTipsSitOnTheirTicksAtEveryTableValue) {
    // Rising, shared-bitmap, falling and closed tables: 5 + 3 + 3 + 5 points.
    EXPECT_EQ(check_module(std::string(KORVAN_TEST_MODULES_DIR) + "/art_dial_fixture.so", KORVAN_TEST_ART_DIR), 16u);
}

TEST(ArtDial, EveryBuiltModulesNeedleTipsSitOnTheirTicks) {
    const std::string art = (fs::path(kvhost::Host::modules_dir()).parent_path() / "art").string();
    for (const auto& e : fs::directory_iterator(kvhost::Host::modules_dir()))
        if (e.path().extension() == ".so") check_module(e.path().string(), art);
}

}  // namespace
