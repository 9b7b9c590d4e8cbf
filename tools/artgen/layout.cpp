#include "layout.h"

#include "host/dial.h"
#include "host/lighting.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "draw.h"

namespace kvart {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Clear space between the legends of different controls, so each reads as its own.
constexpr double kLegendGap = 5;

// One scratch context for measuring text.
cairo_t* measurer() {
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    static cairo_t* cr = cairo_create(surface);
    return cr;
}

struct Ink {
    double x_bearing, y_bearing, width, height, advance;
};

Ink ink(cairo_t* cr, const std::string& s) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return {e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance};
}

std::vector<std::string> split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string join(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += (s.empty() ? "" : " ") + words[i];
    return s;
}

// The text broken into `count` lines with the narrowest widest line.
std::vector<std::string> wrap(cairo_t* cr, const std::vector<std::string>& words, size_t count) {
    std::vector<std::string> best;
    double best_width = 1e18;
    std::function<void(size_t, size_t, std::vector<std::string>&)> go = [&](size_t from, size_t left,
                                                                             std::vector<std::string>& lines) {
        if (left == 1) {
            lines.push_back(join(words, from, words.size()));
            double widest = 0;
            for (const auto& l : lines) widest = std::max(widest, ink(cr, l).width);
            if (widest < best_width) best_width = widest, best = lines;
            lines.pop_back();
            return;
        }
        for (size_t to = from + 1; to + left - 1 <= words.size(); ++to) {
            lines.push_back(join(words, from, to));
            go(to, left - 1, lines);
            lines.pop_back();
        }
    };
    std::vector<std::string> lines;
    if (count >= 1 && count <= words.size()) go(0, count, lines);
    return best;
}

// A block of lines at a size, its ink box relative to the centre of the block.
struct Block {
    std::vector<std::string> lines;
    double size = 0, cap = 0, w = 0, h = 0;
};

double line_height(double size) { return size * 1.2; }

Block block(const std::vector<std::string>& lines, double size) {
    cairo_t* cr = measurer();
    legend_font(cr, size);
    Block b;
    b.lines = lines, b.size = size, b.cap = cap_height(size);
    double top = 1e9, bottom = -1e9;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Ink k = ink(cr, lines[i]);
        b.w = std::max(b.w, k.width);
        const double base = i * line_height(size);
        top = std::min(top, base + k.y_bearing), bottom = std::max(bottom, base + k.y_bearing + k.height);
    }
    b.w += 2, b.h = bottom - top + 2;
    return b;
}

Legend legend_at(const Block& b, double cx, double cy) {
    Legend l;
    l.lines = b.lines, l.size = b.size, l.cap = b.cap;
    l.box = {cx - b.w / 2, cy - b.h / 2, b.w, b.h};
    return l;
}


}  // namespace

bool face_holds(const DialFace& f, const Box& b) {
    if (f.band) {
        for (double x : {b.x, b.right()})
            for (double y : {b.y, b.bottom()}) {
                const double r = std::hypot(x - f.px, y - f.py);
                double a = std::atan2(y - f.py, x - f.px);
                while (a < f.band_a0) a += 2 * kPi;
                if (r < f.band_in + 1 || r > f.band_out - 1 || a > f.band_a1) return false;
            }
        return true;
    }
    if (!f.round) return f.face.contains(b);
    for (double x : {b.x, b.right()})
        for (double y : {b.y, b.bottom()})
            if (std::hypot(x - f.px, y - f.py) > f.face_r - 1) return false;
    return true;
}

std::pair<double, double> scale_span(const DialFace& f) {
    const DialMark* first = f.marks.front();
    const DialMark* last = f.marks.back();
    double a0 = std::atan2(first->y - f.py, first->x - f.px);
    double a1 = std::atan2(last->y - f.py, last->x - f.px);
    while (a1 <= a0 + 1e-9) a1 += 2 * kPi;
    return {a0, a1};
}

std::vector<Box> Windscreen::solid() const {
    std::vector<Box> out;
    if (!present()) return out;
    out.push_back({0, 0, width, kHeader});
    for (const Box& p : posts) out.push_back({p.x, 0, p.w, glare});
    for (const Box& m : mounts) {
        out.push_back(m);
        out.push_back({m.x + m.w / 2 - kStem / 2, 0, kStem, m.y});
    }
    return out;
}

bool Windscreen::glass(double x, double y) const {
    if (!present() || y >= glare || x < 0 || x >= width) return false;
    for (const Box& b : solid())
        if (x >= b.x && x < b.right() && y >= b.y && y < b.bottom()) return false;
    return true;
}

bool Windscreen::blocks(const Box& b) const {
    if (!present() || b.y >= glare + kGlareShield) return false;
    for (const Box& m : mounts)
        if (m.contains(b)) return false;
    return true;
}

Windscreen windscreen_of(const ArtRow* row, double picture_width) {
    Windscreen w;
    if (!row || !row->has("windscreen")) return w;
    auto bad = [&](const std::string& what) {
        return std::runtime_error("line " + std::to_string(row->line) + ": malformed " + what);
    };
    w.glare = row->number("windscreen", 0);
    w.width = picture_width;
    if (!(w.glare > 0)) throw bad("windscreen=Y");
    std::istringstream posts(row->option("posts"));
    for (std::string p; posts >> p;) {
        double x = 0, pw = 0;
        if (std::sscanf(p.c_str(), "%lf,%lf", &x, &pw) != 2 || pw <= 0) throw bad("posts=\"X,W ...\"");
        w.posts.push_back({x, 0, pw, w.glare});
    }
    if (row->has("mount")) {
        Box m;
        if (std::sscanf(row->option("mount").c_str(), "%lf,%lf,%lf,%lf", &m.x, &m.y, &m.w, &m.h) != 4 || m.empty())
            throw bad("mount=X,Y,W,H");
        w.mounts.push_back(m);
    }
    return w;
}

std::vector<Track> tracks_of(const ArtRow* row) {
    std::vector<Track> out;
    if (!row || !row->has("tracks")) return out;
    std::istringstream in(row->option("tracks"));
    for (std::string t; in >> t;) {
        Track k;
        char tail = 0;
        if (std::sscanf(t.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf%c", &k.ax, &k.ay, &k.bx, &k.by, &k.dx, &k.dy,
                        &k.from, &k.to, &k.step, &tail) != 9 ||
            !(k.step > 0) || k.to < k.from || (k.dx == 0 && k.dy == 0) || (k.ax == k.bx && k.ay == k.by))
            throw std::runtime_error("line " + std::to_string(row->line) + ": malformed tracks entry '" + t + "'");
        out.push_back(k);
    }
    return out;
}

Box Track::extent() const {
    const double len = std::hypot(bx - ax, by - ay), ux = (bx - ax) / len, uy = (by - ay) / len;
    Box b;
    for (double v : {from, to})
        for (double along : {-34.0, len + 14})
            b = b.unite({ax + v * dx + along * ux - 8, ay + v * dy + along * uy - 8, 16, 16});
    return b;
}

namespace {

// Whether an arc of radius r over the scale's span stays inside the box.
bool arc_fits(const DialFace& f, double r, const Box& in) {
    const auto [a0, a1] = scale_span(f);
    for (double a = a0;; a = std::min(a1, a + 0.5 / r)) {
        const double x = f.px + r * std::cos(a), y = f.py + r * std::sin(a);
        if (x < in.x || y < in.y || x > in.right() || y > in.bottom()) return false;
        if (a >= a1) return true;
    }
}

// Numerals next to the ticks, all inside the scale or all outside it on the
// face, whichever shows more of them; a numeral that would touch another is
// left out.
void place_numerals(DialFace& f, double keep_out = 0) {
    double top = 0;
    bool thousands = true;
    for (const DialMark* m : f.marks) {
        top = std::max(top, std::fabs(m->value));
        thousands = thousands && std::fmod(std::fabs(m->value), 1000) < 1e-9;
    }
    f.divisor = thousands && top >= 1000 ? 1000 : 1;
    const double hub = 6;
    cairo_t* cr = measurer();
    std::vector<Numeral> best;
    // Smaller figures only where the larger leave points out.
    for (double size : {std::clamp(f.reach * 0.24, 8.0, 11.0), 7.0})
    for (bool inside : {true, false}) {
        if (best.size() == f.marks.size()) break;
        legend_font(cr, size);
        std::vector<Numeral> placed;
        for (const DialMark* m : f.marks) {
            const std::string t = numeral_text(m->value, f.divisor);
            const Ink k = ink(cr, t);
            const double w = k.width + 2, h = cap_height(size) + 2;
            const double a = std::atan2(m->y - f.py, m->x - f.px);
            const double dx = std::cos(a), dy = std::sin(a);
            const double along = std::fabs(dx) * w / 2 + std::fabs(dy) * h / 2;  // half the box along the ray
            const double r = inside ? f.tick_in - 1.5 - along : f.tick_out + 1.25 + along;
            if (r - along < hub) continue;
            Numeral n;
            n.text = t, n.value = m->value, n.size = size;
            n.box = {f.px + r * dx - w / 2, f.py + r * dy - h / 2, w, h};
            n.face = f.face;
            if (!face_holds(f, n.box)) continue;
            // Clear of the face of a shorter needle at the same pivot.
            const double nx = std::clamp(f.px, n.box.x, n.box.right()), ny = std::clamp(f.py, n.box.y, n.box.bottom());
            if (std::hypot(nx - f.px, ny - f.py) < keep_out) continue;
            bool clear = true;
            for (const Numeral& o : placed) clear = clear && !o.box.grown(1.5).intersects(n.box);
            if (clear) placed.push_back(n);
        }
        if (placed.size() > best.size()) best = placed;
    }
    f.numerals = best;
}

}  // namespace

std::vector<PlainFace> plain_faces(const Picture& p) {
    std::vector<PlainFace> out;
    if (!p.row || !p.row->has("faces")) return out;
    std::vector<Box> windows;
    for (const Box& w : p.windows) windows.push_back({w.x - p.origin_x - 1, w.y - p.origin_y - 1, w.w + 2, w.h + 2});
    std::istringstream in(p.row->option("faces"));
    cairo_t* cr = measurer();
    for (std::string text; in >> text;) {
        PlainFace f;
        if (std::sscanf(text.c_str(), "%lf,%lf,%lf,%d", &f.x, &f.y, &f.r, &f.n) != 4 || f.r <= 0 || f.n <= 0)
            throw std::runtime_error("faces: malformed \"" + text + "\" (want x,y,r,n)");
        f.x += 0.5 - p.origin_x, f.y += 0.5 - p.origin_y;
        const double major_in = f.r * 0.8;
        f.minor_in = f.r * 0.9, f.tick_out = f.r * 0.98;
        const double hub = f.r * 0.12;
        const double first = std::max(7.0, f.r * 0.2);
        for (int k = 0; k < f.n; ++k) {
            const double a = 2 * kPi * k / f.n - kPi / 2;
            const double dx = std::cos(a), dy = std::sin(a);
            Numeral n;
            n.text = std::to_string(f.n == 12 && k == 0 ? 12 : k);
            n.value = k;
            n.face = {f.x - f.r, f.y - f.r, 2 * f.r, 2 * f.r};
            auto at = [&](double size, double r) {
                legend_font(cr, size);
                const double w = ink(cr, n.text).width + 2, h = cap_height(size) + 2;
                n.size = size;
                n.box = {f.x + r * dx - w / 2, f.y + r * dy - h / 2, w, h};
            };
            auto along = [&](double size) {
                legend_font(cr, size);
                const double w = ink(cr, n.text).width + 2, h = cap_height(size) + 2;
                return std::fabs(dx) * w / 2 + std::fabs(dy) * h / 2;
            };
            auto clear = [&] {
                for (const Box& w : windows)
                    if (w.intersects(n.box)) return false;
                for (const Numeral& o : f.numerals)
                    if (o.box.intersects(n.box)) return false;
                return true;
            };
            // Two thirds out; where a window covers that, along the ray
            // towards the hub, else out between the ticks (the mark's tick
            // then starts beyond it, or is left out), smaller figures tried
            // before giving up.
            const double home = f.r * 0.66;
            bool placed = false;
            double tick = major_in;
            for (double size : {first, 8.0, 7.0}) {
                const double half = along(size);
                for (double r = home; r - half >= hub && !placed; r -= 0.5) at(size, r), placed = clear();
                if (placed) break;
                for (double r = home; r + half <= f.tick_out - 1.5 && !placed; r += 0.5)
                    at(size, r), placed = clear(), tick = r + half + 1.5;
                if (placed) break;
                tick = major_in;
            }
            if (!placed) at(first, home), tick = major_in;
            // Too little of the tick left beyond the numeral: none.
            if (tick > f.tick_out - 3) tick = f.tick_out;
            tick = std::max(tick, major_in);
            f.numerals.push_back(n);
            f.major_in.push_back(tick);
        }
        out.push_back(f);
    }
    return out;
}

void legend_font(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

double cap_height(double size) {
    cairo_t* cr = measurer();
    legend_font(cr, size);
    return -ink(cr, "H").y_bearing;
}

double font_size_for_cap(double cap) {
    double size = 4;
    while (cap_height(size) < cap && size < 200) size += 0.25;
    return size;
}

void draw_legend(cairo_t* cr, const Legend& l, double ox, double oy) {
    legend_font(cr, l.size);
    // The block's ink top is the first line's ink top: find it as block() did.
    double top = 1e9;
    for (size_t i = 0; i < l.lines.size(); ++i)
        top = std::min(top, i * line_height(l.size) + ink(cr, l.lines[i]).y_bearing);
    const double cx = l.box.x + l.box.w / 2 - ox;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const Ink k = ink(cr, l.lines[i]);
        const double base = l.box.y + 1 - oy - top + i * line_height(l.size);
        cairo_move_to(cr, cx - (k.x_bearing + k.width / 2), base);
        cairo_show_text(cr, l.lines[i].c_str());
    }
}

std::string numeral_text(double v, double divisor) {
    const double shown = v / divisor;
    char buf[32];
    if (std::fabs(shown - std::round(shown)) < 1e-6) std::snprintf(buf, sizeof buf, "%.0f", shown);
    else if (std::fabs(shown * 10 - std::round(shown * 10)) < 1e-6) std::snprintf(buf, sizeof buf, "%.1f", shown);
    else std::snprintf(buf, sizeof buf, "%.2f", shown);
    return buf;
}

std::vector<DialFace> dial_faces(const Picture& p) {
    std::vector<DialFace> faces;
    // A face drawn over its needles carries its own scales outside their
    // sweep (draw.cpp), clear of everything the layout places.
    if (p.row && p.row->has("over")) return faces;
    for (const DialMark& m : p.dials) {
        auto it = std::find_if(faces.begin(), faces.end(),
                               [&](const DialFace& d) {
                                   // Needles of one instrument share a face; a hand of
                                   // clearly different length (a clock's) gets its own.
                                   return d.px == m.pivot_x && d.py == m.pivot_y &&
                                          std::fabs(d.reach - m.reach) <= 0.2 * std::max(d.reach, m.reach);
                               });
        if (it == faces.end()) {
            faces.push_back({});
            it = faces.end() - 1;
            it->px = m.pivot_x, it->py = m.pivot_y, it->reach = m.reach;
            it->face = m.frame;
        }
        it->marks.push_back(&m);
    }
    const Box picture{0, 0, double(p.size.width), double(p.size.height)};
    for (DialFace& f : faces) {
        const double tick = std::clamp(f.reach * 0.16, 4.0, 9.0);
        f.arc_r = f.reach + 2;
        f.tick_in = std::max(2.0, f.reach - tick);
        f.tick_out = f.arc_r + 0.75;
        const double want = f.arc_r + 3;
        const Box box = f.face;  // the control's box round the pivot, or empty
        double start = 1e9;      // where the needles' pictures start from the pivot
        for (const DialMark* m : f.marks) start = std::min(start, m->inner);
        auto disc = [&](double r) { return Box{f.px - r, f.py - r, 2 * r, 2 * r}; };
        bool on_box = !box.empty();  // every dial point on the box round the pivot
        for (const DialMark* m : f.marks) on_box = on_box && box.contains({m->x, m->y, 0, 0});
        if ((box.empty() && (start > f.reach / 2 || !picture.contains(disc(want)))) ||
            (!box.empty() && !on_box && start > f.reach / 2)) {
            // Without a box round the pivot (or with its dial points off the
            // box), a marker far out from its pivot gets the band it travels
            // in as its face, with room for a row of
            // numerals beyond the scale; so does a needle whose disc would
            // leave the picture (a pivot near its edge): a fan over the scale.
            f.round = false, f.band = true;
            f.band_in = std::max(0.0, start - 2), f.band_out = f.arc_r + 16;
            const auto [a0, a1] = scale_span(f);
            const double pad = 14 / f.band_out;
            f.band_a0 = a0 - pad, f.band_a1 = a1 + pad;
            f.face = {};
            for (double a = f.band_a0;; a = std::min(f.band_a1, a + 0.5 / f.band_out)) {
                for (double r : {f.band_in, f.band_out})
                    f.face = f.face.unite({f.px + r * std::cos(a), f.py + r * std::sin(a), 1e-6, 1e-6});
                if (a >= f.band_a1) break;
            }
            f.face = f.face.grown(0.5);
            // A fan down to its pivot holds the needle's hub too (its frame
            // goes round it).
            if (f.band_in < 6) f.face = f.face.unite(disc(6));
        } else if (f.face.empty()) {
            f.round = true, f.face_r = want;
        } else {
            // Inside the frame: a disc where one fits round the scale, else the frame's own shape.
            const Box in = f.face.grown(-1);
            const double room = std::min({f.px - in.x, in.right() - f.px, f.py - in.y, in.bottom() - f.py});
            f.round = room >= f.arc_r + 1.5;
            f.face_r = f.round ? std::min(room, want + 4) : 0;
            if (!f.round) f.face = in;
            bool inside = true;  // every dial point within the box
            for (const DialMark* m : f.marks) inside = inside && box.contains({m->x, m->y, 0, 0});
            // (A scale round a shorter pointer's keeps its own disc outside it.)
            bool shared = false;
            for (const DialFace& g : faces) shared = shared || (&g != &f && g.px == f.px && g.py == f.py && g.reach < f.reach);
            if (!f.round && !arc_fits(f, f.tick_out + 1, in) && picture.contains(disc(want + 4))) {
                if (inside && !shared && room >= f.reach - 1.5) {
                    // Dial points inside the box with no room for the scale
                    // beyond the tip: the face stays in its frame, a disc as
                    // large as the box allows, its scale arc a tick's length
                    // inside the tip.
                    f.round = true, f.face_r = room + 1, f.inner = true;  // out to the box's edge
                    f.arc_r = f.reach - tick;
                    f.tick_in = f.arc_r - 0.75;
                    f.tick_out = std::min(f.reach + 2.75, f.face_r);
                } else {
                    // A scale reaching past its control's box (dial points on
                    // or beyond its edges) gets a disc of its own round the
                    // whole scale, where the picture has room for it.
                    f.round = true, f.face_r = want + 2;
                }
            }
        }
        if (f.round) f.face = disc(f.face_r);
        // A face no control's box holds gets its own frame round it.
        if (!box.contains(f.face)) f.frame = f.face.grown(2).unite(box);
        // Dial points on the picture's very edge leave no room for the scale
        // beyond the tip: the arc runs a tick's length inside it and the
        // ticks from the arc out past the tip, to the edge where that comes
        // first. (A tight frame inside the picture only clips the arc.)
        if (!f.round && !f.band && !arc_fits(f, f.arc_r + 0.75, picture) && f.reach - tick > 6) {
            f.inner = true;
            f.arc_r = f.reach - tick;
            f.tick_in = f.arc_r - 0.75;
            f.tick_out = f.reach + 2.75;
        }
        place_numerals(f);
    }
    // Every control's box on the picture, picture pixels.
    std::vector<Box> others;
    for (const Use& u : p.uses)
        for (const auto& t : u.gauge->tooltip_areas())
            if (t.width > 0 && t.height > 0)
                others.push_back({double(t.x - p.origin_x), double(t.y - p.origin_y), double(t.width), double(t.height)});
    // A face round the face of a shorter needle at the same pivot (a second
    // pointer's scale inside the first's) keeps its numerals off the inner
    // face; where they then find no room inside its scale and the face is a
    // disc of its own, the disc grows to hold them outside the scale.
    for (DialFace& f : faces) {
        double keep_out = 0;
        for (const DialFace& g : faces)
            if (&g != &f && g.px == f.px && g.py == f.py && g.reach < f.reach)
                keep_out = std::max(keep_out, g.round ? g.face_r : g.tick_out + 1);
        if (keep_out <= 0) continue;
        place_numerals(f, keep_out);
        std::set<std::pair<long, long>> distinct;
        for (const DialMark* m : f.marks) distinct.insert({std::lround(m->x), std::lround(m->y)});
        if (f.numerals.size() >= distinct.size() || !f.round || f.frame.empty()) continue;
        // As wide a ring as the picture holds clear of other controls' frames.
        for (double ring : {22.0, 20.0, 18.0, 17.0, 16.0, 14.0}) {
            DialFace grown = f;
            grown.face_r = f.tick_out + 1.25 + ring;
            grown.face = {f.px - grown.face_r, f.py - grown.face_r, 2 * grown.face_r, 2 * grown.face_r};
            if (!picture.contains(grown.face.grown(2))) continue;
            grown.frame = f.frame.unite(grown.face.grown(2));
            if (std::any_of(others.begin(), others.end(), [&](const Box& o) {
                    return o.intersects(grown.frame) && !grown.frame.contains(o) && !o.contains(grown.frame);
                }))
                continue;
            place_numerals(grown, keep_out);
            if (grown.numerals.size() > f.numerals.size()) f = grown;
            break;
        }
    }
    // Larger faces first: a sub-dial or an inner scale lies over the face round it.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const DialFace& a, const DialFace& b) { return a.face.w * a.face.h > b.face.w * b.face.h; });
    return faces;
}

// ------------------------------------------------------------------ the layout

namespace {

bool is_int_cell(const std::string& name) { return !kvhost::cell_holds_double(name); }

// Runs the module in the host: which needles are self-lit at night, and the
// angle each selector needle shows at each position its legend row names.
struct Probe {
    std::map<const kv::ElementHeader*, std::vector<double>> angles;
};

Probe probe(kvhost::Module& module, Plan& plan,
            const std::map<const kv::ElementHeader*, const LegendRow*>& selectors) {
    Probe out;
    kvhost::Host& host = module.host();
    auto gauges = module.gauges();
    for (kvhost::Gauge* g : gauges) {
        if (g->width() == 0 && g->root()) {
            auto it = plan.pictures.find(g->root()->bitmap);
            if (it != plan.pictures.end()) g->set_size(it->second.size.width, it->second.size.height);
        }
        g->start();
    }
    auto update = [&] {
        for (kvhost::Gauge* g : gauges) g->update();
    };
    update();
    std::vector<std::string> night;  // the lighting cells
    for (const std::string& c : host.requested_cells())
        if (kvhost::is_lighting_cell(c)) night.push_back(c);
    for (const std::string& c : night) host.set_cell(c, kvhost::lighting_value(c, 1));
    update();
    for (kvhost::Gauge* g : gauges)
        for (auto [e, depth] : g->elements())
            if ((e->kind == kv::kNeedle || e->kind == kv::kMovingImage) && (e->image_flags & kv::kSelfLit) &&
                !(e->image_flags & kv::kHidden)) {
                auto it = plan.pictures.find(e->bitmap);
                if (it != plan.pictures.end()) it->second.lit_colour = true;
            }
    for (const std::string& c : night) host.set_cell(c, kvhost::lighting_value(c, 0));
    update();
    if (selectors.empty()) return out;
    // The cell behind each selector: the one whose change turns it.
    std::map<const kv::ElementHeader*, double> base;
    std::map<const kv::ElementHeader*, kvhost::Gauge*> owner;
    for (kvhost::Gauge* g : gauges)
        for (auto [e, depth] : g->elements())
            if (selectors.count(e)) owner[e] = g;
    for (auto& [e, g] : owner) base[e] = g->state(e).value[0];
    std::map<const kv::ElementHeader*, std::string> driver;
    const std::set<std::string> cells = host.requested_cells();
    for (const std::string& c : cells) {
        if (!is_int_cell(c) || driver.size() == owner.size()) continue;
        const double before = host.cell_or(c, 0);
        host.set_cell(c, 1);
        update();
        for (auto& [e, g] : owner)
            if (!driver.count(e) && g->state(e).value[0] != base[e]) driver[e] = c;
        host.set_cell(c, before);
    }
    update();
    for (auto& [e, g] : owner) {
        const LegendRow* row = selectors.at(e);
        auto d = driver.find(e);
        if (d == driver.end()) {
            plan.warnings.push_back(plan.module + " gauge " + g->name() + ": no cell turns the selector of \"" +
                                    row->tooltip + "\"; its position words are left out");
            continue;
        }
        std::vector<double> angles;
        for (size_t k = 0; k < row->positions.size(); ++k) {
            host.set_cell(d->second, double(k));
            g->update();
            angles.push_back(g->state(e).value[0]);
        }
        host.set_cell(d->second, 0);
        g->update();
        out.angles[e] = angles;
    }
    return out;
}

bool hidden_for_good(const kv::ElementHeader* e) {
    return e->kind == kv::kStaticImage && (e->image_flags & kv::kHidden);
}

// The opaque part of a picture (all its frames for an icon), picture pixels.
class Ink8 {
public:
    explicit Ink8(const Plan& plan) : plan_(plan) {}
    const Image8* image(uint32_t id) {
        auto hit = images_.find(id);
        if (hit != images_.end()) return hit->second ? &*hit->second : nullptr;
        auto it = plan_.pictures.find(id);
        std::optional<Image8> img;
        if (it != plan_.pictures.end() && it->second.size.width > 0) img = render(it->second);
        return (images_[id] = std::move(img)) ? &*images_[id] : nullptr;
    }
    Box bounds(uint32_t id) {
        const Image8* img = image(id);
        if (!img) return {};
        int32_t x0 = img->width, y0 = img->height, x1 = -1, y1 = -1;
        for (int32_t y = 0; y < img->height; ++y)
            for (int32_t x = 0; x < img->width; ++x)
                if (img->at(x, y) != 0) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        if (x1 < 0) return {};
        return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
    }
    // Farthest opaque pixel (its far corner) from a point of the picture:
    // the disc a part turning about that point stays in.
    double radius(uint32_t id, double px, double py) {
        const Image8* img = image(id);
        if (!img) return 0;
        double r = 0;
        for (int32_t y = 0; y < img->height; ++y)
            for (int32_t x = 0; x < img->width; ++x)
                if (img->at(x, y) != 0)
                    r = std::max(r, std::hypot(std::max(std::fabs(x - px), std::fabs(x + 1 - px)),
                                               std::max(std::fabs(y - py), std::fabs(y + 1 - py))));
        return r;
    }

private:
    const Plan& plan_;
    std::map<uint32_t, std::optional<Image8>> images_;
};

std::string tooltip_text(const kvhost::TooltipArea& t) { return plain_tooltip(t.tooltip->handler.text); }

Box box_of(const kvhost::TooltipArea& t) { return {double(t.x), double(t.y), double(t.width), double(t.height)}; }

// The smallest control box holding a point: its index in the gauge's tooltip areas, or -1.
int frame_index(kvhost::Gauge& g, double x, double y) {
    int best = -1;
    double area = 0;
    const auto& ts = g.tooltip_areas();
    for (size_t i = 0; i < ts.size(); ++i) {
        const Box b = box_of(ts[i]);
        if (b.empty() || x < b.x || y < b.y || x > b.right() || y > b.bottom()) continue;
        if (best < 0 || b.w * b.h < area) best = int(i), area = b.w * b.h;
    }
    return best;
}

class GaugeLayouter {
public:
    GaugeLayouter(GaugeLayout& l, const std::vector<double>& sizes, Windscreen windscreen)
        : l_(l), sizes_(sizes), windscreen_(std::move(windscreen)) {}

    // Whether a legend box may stand there. `own` are the boxes of the control
    // it names; a position word may cross its own control's box.
    // A face title (`title`) may stand on a dial face, clear of its scales,
    // numerals and needles.
    bool fits(const Box& b, const std::vector<Box>& own, bool cross_own, bool position = false,
              const std::string& control = "", bool title = false) const {
        if (!l_.bounds.contains(b) || windscreen_.blocks(b)) return false;
        for (const Obstacle& o : l_.pictures)
            if (o.hits(b) && !(title && o.what.rfind("dial face", 0) == 0)) return false;
        if (title)
            for (const Obstacle& o : l_.scales)
                if (o.hits(b)) return false;
        for (const Legend& o : l_.legends) {
            // Words of one selector may stand closer together than legends of different controls.
            const double gap = (position && o.position && o.control == control) ? 2 : kLegendGap;
            if (o.box.grown(gap).intersects(b)) return false;
        }
        for (const Box& f : l_.frames) {
            const bool mine = std::find_if(own.begin(), own.end(), [&](const Box& o) {
                                  return o.x == f.x && o.y == f.y && o.w == f.w && o.h == f.h;
                              }) != own.end();
            if (mine && cross_own) continue;
            bool holds_mine = mine;
            for (const Box& o : own) holds_mine = holds_mine || f.contains(o);
            if (holds_mine ? (!f.contains(b) && f.intersects(b)) : f.intersects(b)) return false;
        }
        return true;
    }

    bool place_control(Legend l, const std::vector<Box>& own, bool inside = false, bool title = false) {
        const std::vector<std::string> words = split(l.text);
        const Box a = l.owner;
        const double acx = a.x + a.w / 2, acy = a.y + a.h / 2;
        for (size_t n = 1; n <= std::min<size_t>(3, words.size()); ++n)
            for (double size : sizes_) {
                const Block b = block(wrap(measurer(), words, n), size);
                std::vector<std::pair<double, double>> at;
                // A caption that stands in its box: in its middle only.
                if (inside) at.push_back({acx, acy});
                else {
                    for (double gap : {2.0, 5.0}) {
                        at.push_back({acx, a.y - gap - b.h / 2});
                        at.push_back({acx, a.bottom() + gap + b.h / 2});
                    }
                    for (double s = 4; s <= a.w / 2 + b.w / 2; s += 4)
                        for (double dir : {-1.0, 1.0}) {
                            at.push_back({acx + dir * s, a.y - 2 - b.h / 2});
                            at.push_back({acx + dir * s, a.bottom() + 2 + b.h / 2});
                        }
                    for (double gap : {2.0, 5.0}) {
                        at.push_back({a.x - gap - b.w / 2, acy});
                        at.push_back({a.right() + gap + b.w / 2, acy});
                    }
                    // Inside the frame: along its top and bottom edges, deeper in
                    // for a frame that is the whole face (a title clear of its
                    // border), then in its corners.
                    for (double in : {3.0, 12.0, 20.0, 28.0, 36.0, 44.0}) {
                        if (2 * in + b.h > a.h) break;
                        at.push_back({acx, a.y + in + b.h / 2});
                        at.push_back({acx, a.bottom() - in - b.h / 2});
                    }
                    for (double in : {12.0, 20.0})
                        if (2 * in + b.w <= a.w && 2 * in + b.h <= a.h)
                            for (double sx : {-1.0, 1.0})
                                for (double sy : {-1.0, 1.0})
                                    at.push_back({acx + sx * (a.w / 2 - in - b.w / 2), acy + sy * (a.h / 2 - in - b.h / 2)});
                }
                for (auto [cx, cy] : at) {
                    Legend c = legend_at(b, cx, cy);
                    if (!fits(c.box, own, false, false, "", title)) continue;
                    c.control = l.control, c.text = l.text, c.owner = l.owner;
                    l_.legends.push_back(c);
                    return true;
                }
            }
        l_.unplaced.push_back(l);
        return false;
    }

    // A selector's position word on the ray at `angle` (degrees clockwise from
    // the way its needle is drawn) outside the knob's disc.
    bool place_position(Legend l, const std::vector<Box>& own, double px, double py, double r, double angle, bool up) {
        const std::vector<std::string> words = split(l.text);
        // On the position's ray if it fits there, else turned a little to either side.
        for (double turn : {0.0, 8.0, -8.0, 16.0, -16.0})
            for (size_t n = 1; n <= std::min<size_t>(2, words.size()); ++n)
                for (double size : sizes_) {
                    const double a = (angle + turn) * kPi / 180;
                    const double dx = up ? std::sin(a) : std::cos(a), dy = up ? -std::cos(a) : std::sin(a);
                    const Block b = block(wrap(measurer(), words, n), size);
                    const double along = std::fabs(dx) * b.w / 2 + std::fabs(dy) * b.h / 2;
                    for (double gap = 2; gap <= 14; gap += 2) {
                        Legend c = legend_at(b, px + dx * (r + gap + along), py + dy * (r + gap + along));
                        if (!fits(c.box, own, true, true, l.control)) continue;
                        c.control = l.control, c.text = l.text, c.owner = l.owner, c.position = true;
                        l_.legends.push_back(c);
                        return true;
                    }
                }
        l_.unplaced.push_back(l);
        return false;
    }

private:
    GaugeLayout& l_;
    std::vector<double> sizes_;
    Windscreen windscreen_;  // gauge pixels
};

}  // namespace

void lay_out(kvhost::Module& module, Plan& plan) {
    // The selectors whose legend rows name positions: one needle per control box.
    std::map<const kv::ElementHeader*, const LegendRow*> selectors;
    for (kvhost::Gauge* g : module.gauges()) {
        std::set<int> seen;
        for (auto [e, depth] : g->elements()) {
            if (e->kind != kv::kNeedle || reinterpret_cast<const kv::NeedleElement*>(e)->table) continue;
            const int f = frame_index(*g, e->x, e->y);
            if (f < 0 || !seen.insert(f).second) continue;
            const LegendRow* row = plan.manifest.legend(g->name(), tooltip_text(g->tooltip_areas()[size_t(f)]));
            if (row && !row->positions.empty()) selectors[e] = row;
        }
    }
    const Probe probed = probe(module, plan, selectors);

    const double min_size = font_size_for_cap(kMinLegendCap);
    const std::vector<double> sizes = {std::max(min_size, 12.0), min_size};
    Ink8 inked(plan);
    for (kvhost::Gauge* g : module.gauges()) {
        kv::ElementHeader* root = g->root();
        if (!root) continue;
        auto bg = plan.pictures.find(root->bitmap);
        if (bg == plan.pictures.end() || bg->second.role != Role::Background || hidden_for_good(root)) continue;
        Picture& face = bg->second;
        GaugeLayout L;
        L.gauge = g->name();
        L.bounds = {double(root->x) + 9, double(root->y) + 9, face.size.width - 18.0, face.size.height - 18.0};
        for (const auto& t : g->tooltip_areas())
            if (t.width > 0 && t.height > 0) L.frames.push_back(box_of(t));
        // A gauge without control boxes is one frame: its face.
        if (L.frames.empty()) L.frames.push_back({double(root->x), double(root->y), double(face.size.width), double(face.size.height)});
        // Every part drawn over the face.
        std::map<std::pair<int32_t, int32_t>, size_t> knob_at;  // pivot -> obstacle
        for (auto [e, depth] : g->elements()) {
            if (depth == 0 || hidden_for_good(e)) continue;
            auto it = plan.pictures.find(e->bitmap);
            if (it == plan.pictures.end() || it->second.role == Role::Overlay) continue;
            const Picture& p = it->second;
            // A face as large as the gauge drawn over it is the face, not a part on it.
            if ((e->kind == kv::kStaticImage || e->kind == kv::kIcon) && e->x == root->x && e->y == root->y &&
                p.size == face.size)
                continue;
            Obstacle o;
            o.what = std::to_string(e->bitmap) + " (" + p.style + ") at " + std::to_string(e->x) + "," + std::to_string(e->y);
            switch (e->kind) {
                case kv::kNeedle: {
                    if (reinterpret_cast<const kv::NeedleElement*>(e)->table) continue;  // its face stands for it
                    o.round = true, o.cx = e->x + 0.5, o.cy = e->y + 0.5;
                    o.r = inked.radius(e->bitmap, p.pivot_x + 0.5, p.pivot_y + 0.5);
                    if (o.r <= 0) continue;
                    o.box = {o.cx - o.r, o.cy - o.r, 2 * o.r, 2 * o.r};
                    auto k = knob_at.find({e->x, e->y});
                    if (k != knob_at.end()) {
                        Obstacle& same = L.pictures[k->second];
                        if (o.r > same.r) same = o;
                        continue;
                    }
                    knob_at[{e->x, e->y}] = L.pictures.size();
                    break;
                }
                case kv::kIcon: {
                    const uint32_t n = std::max<uint32_t>(1, reinterpret_cast<const kv::IconElement*>(e)->frames);
                    Box b;
                    for (uint32_t k = 0; k < n; ++k) b = b.unite(inked.bounds(e->bitmap + k));
                    if (b.empty()) continue;
                    o.box = {e->x + b.x, e->y + b.y, b.w, b.h};
                    break;
                }
                case kv::kMovingImage:
                case kv::kSprite: {
                    auto w = plan.pictures.find(e->bitmap + 1);
                    if (w == plan.pictures.end()) continue;
                    o.box = {double(e->x), double(e->y), double(w->second.size.width), double(w->second.size.height)};
                    // A round window (a compass card's) is a disc.
                    const Image8* win = inked.image(e->bitmap + 1);
                    if (win && win->width == win->height && win->width > 8 && win->at(0, 0) == 0 &&
                        win->at(win->width / 2, win->height / 2) != 0) {
                        o.round = true, o.r = win->width / 2.0;
                        o.cx = o.box.x + o.r, o.cy = o.box.y + o.r;
                    }
                    break;
                }
                default: o.box = {double(e->x), double(e->y), double(p.size.width), double(p.size.height)};
            }
            L.pictures.push_back(o);
        }
        // The drums' windows over a plain face: its numerals keep clear of them.
        face.windows.clear();
        for (auto [e, depth] : g->elements()) {
            if (e->kind != kv::kMovingImage || depth == 0) continue;
            auto w = plan.pictures.find(e->bitmap + 1);
            if (w != plan.pictures.end())
                face.windows.push_back({double(e->x), double(e->y), double(w->second.size.width), double(w->second.size.height)});
        }
        for (auto& [id, p] : plan.pictures)
            if (p.role == Role::Overlay && !p.uses.empty() && p.uses.front().parent == root) p.windows = face.windows;
        // The scales of faces drawn over their needles (`over`): each a ring
        // from where its needles start out past its numerals.
        for (const auto& [id, over] : plan.pictures) {
            if (!over.row || !over.row->has("over") || over.dials.empty()) continue;
            bool here = false;
            for (const Use& u : over.uses) here = here || u.gauge == g;
            if (!here || over.base != id) continue;
            std::set<std::pair<double, double>> seen;
            for (const DialMark& m : over.dials) {
                if (!seen.insert({m.pivot_x, m.pivot_y}).second) continue;
                Obstacle o;
                o.what = "scale over the needles";
                o.round = true, o.cx = m.pivot_x + over.uses.front().element->x, o.cy = m.pivot_y + over.uses.front().element->y;
                o.r = m.reach + 32, o.hole = std::max(0.0, m.inner - 2);
                o.box = {o.cx - o.r, o.cy - o.r, 2 * o.r, 2 * o.r};
                L.pictures.push_back(o);
            }
        }
        for (const Track& t : tracks_of(face.row)) {
            Obstacle o;
            o.what = "pointer scale";
            o.box = t.extent();
            o.box.x += face.origin_x, o.box.y += face.origin_y;
            L.pictures.push_back(o);
        }
        std::vector<Box> own_frames;  // frames of faces no control's box holds
        for (const DialFace& f : dial_faces(face)) {
            Obstacle o;
            o.what = "dial face at " + std::to_string(int(f.px + face.origin_x)) + "," + std::to_string(int(f.py + face.origin_y));
            o.round = f.round, o.cx = f.px + face.origin_x, o.cy = f.py + face.origin_y, o.r = f.face_r;
            o.box = {f.face.x + face.origin_x, f.face.y + face.origin_y, f.face.w, f.face.h};
            L.pictures.push_back(o);
            L.faces.push_back(o.box);
            if (!f.frame.empty()) {
                L.frames.push_back({f.frame.x + face.origin_x, f.frame.y + face.origin_y, f.frame.w, f.frame.h});
                own_frames.push_back(L.frames.back());
            }
            for (Numeral n : f.numerals) {
                n.box.x += face.origin_x, n.box.y += face.origin_y, n.face = o.box;
                L.numerals.push_back(n);
            }
        }
        // What a face title on a dial keeps clear of: each scale (its ticks
        // and arc) with its numerals ...
        for (const DialFace& f : dial_faces(face)) {
            Obstacle o;
            o.what = "scale";
            o.round = o.sector = true, o.cx = f.px + face.origin_x, o.cy = f.py + face.origin_y;
            o.r = std::max(f.tick_out, f.arc_r) + 3, o.hole = std::max(0.0, std::min(f.tick_in, f.arc_r) - 3);
            const auto [a0, a1] = scale_span(f);
            o.a0 = a0 - 4 / o.r, o.a1 = a1 + 4 / o.r;
            o.box = {o.cx - o.r, o.cy - o.r, 2 * o.r, 2 * o.r};
            L.scales.push_back(o);
        }
        for (const Numeral& n : L.numerals) L.scales.push_back({"numeral " + n.text, n.box.grown(2)});
        // ... and each tabled needle's sweep: its picture turned over the
        // table's angles.
        for (auto [e, depth] : g->elements()) {
            if (e->kind != kv::kNeedle || hidden_for_good(e)) continue;
            const auto* n = reinterpret_cast<const kv::NeedleElement*>(e);
            if (!n->table || n->table_entries == 0 || n->table_entries > 64) continue;
            const Image8* img = inked.image(e->bitmap);
            if (!img) continue;
            std::vector<double> turned(n->table_entries);
            kvhost::unwrap_dial(n->table, n->table_entries, e->x, e->y, turned.data());
            const double lo = *std::min_element(turned.begin(), turned.end()) * kPi / 180;
            const double hi = *std::max_element(turned.begin(), turned.end()) * kPi / 180;
            // (A tabled needle is drawn pointing right from its pivot.)
            const double px = e->offset_x + 0.5, py = e->offset_y + 0.5;
            // The picture in rings 8 pixels wide, the part ahead of the pivot
            // and the part behind it apart: a needle broad at its hub and
            // thin at its tip sweeps a wide angle near the pivot only.
            struct Part { double near = 1e9, far = 0, from = 1e9, to = -1e9; };
            std::map<std::pair<bool, int>, Part> parts;  // (behind, ring)
            for (int32_t y = 0; y < img->height; ++y)
                for (int32_t x = 0; x < img->width; ++x) {
                    if (img->at(x, y) == 0) continue;
                    const double dx = x + 0.5 - px, dy = y + 0.5 - py, d = std::hypot(dx, dy);
                    double phi = std::atan2(dy, dx);
                    const bool back = std::fabs(phi) > kPi / 2;
                    if (back && phi < 0) phi += 2 * kPi;
                    Part& part = parts[{back, int(d / 8)}];
                    const double slack = 1.5 / std::max(1.0, d);
                    part.near = std::min(part.near, d - 1.5), part.far = std::max(part.far, d + 1.5);
                    part.from = std::min(part.from, phi - slack), part.to = std::max(part.to, phi + slack);
                }
            for (const auto& [key, part] : parts) {
                Obstacle o;
                o.what = "needle sweep";
                o.round = true, o.cx = e->x + 0.5, o.cy = e->y + 0.5;
                o.r = part.far + 2, o.hole = std::max(0.0, part.near - 2);
                o.sector = hi - lo < 300 * kPi / 180;
                o.a0 = lo + part.from, o.a1 = hi + part.to;
                o.box = {o.cx - o.r, o.cy - o.r, 2 * o.r, 2 * o.r};
                L.scales.push_back(o);
            }
        }
        // A windscreen keeps every word off its glass and coaming but on its mounts.
        Windscreen screen = windscreen_of(face.row, face.size.width);
        for (Box& b : screen.posts) b.x += face.origin_x, b.y += face.origin_y;
        for (Box& b : screen.mounts) b.x += face.origin_x, b.y += face.origin_y;
        screen.glare += face.origin_y;
        GaugeLayouter layouter(L, sizes, screen);
        // Position words first: they can stand in one place only.
        for (auto [e, depth] : g->elements()) {
            auto sel = selectors.find(e);
            auto ang = probed.angles.find(e);
            if (sel == selectors.end() || ang == probed.angles.end()) continue;
            const Picture& p = plan.pictures.at(e->bitmap);
            const bool up = p.style == "knob" || p.style == "valve" || p.style == "pointer-up" || (p.row && p.row->has("up"));
            const int f = frame_index(*g, e->x, e->y);
            const Box own = box_of(g->tooltip_areas()[size_t(f)]);
            const Obstacle& knob = L.pictures[knob_at.at({e->x, e->y})];
            for (size_t k = 0; k < sel->second->positions.size(); ++k) {
                if (sel->second->positions[k].empty() || sel->second->positions[k] == "-") continue;
                Legend l;
                l.control = sel->second->tooltip, l.text = sel->second->positions[k], l.owner = own;
                l.position = true;
                layouter.place_position(l, {own}, e->x, e->y, knob.r, ang->second[k], up);
            }
        }
        // Then one legend per control; controls side by side that would say
        // the same words share one.
        struct Group {
            Legend legend;
            std::vector<Box> own;
            bool inside = false;
            bool title = false;  // a caption naming the whole face: it may stand on its dials
        };
        std::vector<Group> groups;
        for (const auto& t : g->tooltip_areas()) {
            Box b = box_of(t);
            if (b.empty()) continue;
            // A control inside the frame of its face (a scale reaching past
            // its box) is named beside that frame.
            for (const Box& f : own_frames)
                if (f.contains(b)) b = f;
            const std::string tip = tooltip_text(t);
            const LegendRow* row = plan.manifest.legend(g->name(), tip);
            const std::string text = row ? row->text : lens_text(tip);
            if (text.empty()) continue;
            auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& gr) {
                if (gr.legend.text != text) return false;
                for (const Box& o : gr.own)
                    if (o.grown(8).intersects(b)) return true;
                return false;
            });
            if (same != groups.end()) {
                same->own.push_back(b);
                same->legend.owner = same->legend.owner.unite(b);
                continue;
            }
            Legend l;
            l.control = tip, l.text = text, l.owner = b;
            groups.push_back({l, {b}});
        }
        // Caption rows: boxes no control's box marks, named like controls.
        for (const LegendRow& row : plan.manifest.legends) {
            if (!row.caption || (row.gauge != g->name() && row.gauge != "*")) continue;
            Box b{row.x, row.y, row.w, row.h};
            for (const Box& f : own_frames)
                if (f.contains(b)) b = f;
            Legend l;
            l.control = row.tooltip, l.text = row.text, l.owner = b;
            const Box whole{double(root->x), double(root->y), double(face.size.width), double(face.size.height)};
            groups.push_back({l, {b}, row.inside, b.contains(whole)});
        }
        for (const Group& gr : groups) layouter.place_control(gr.legend, gr.own, gr.inside, gr.title);
        for (const Legend& l : L.unplaced)
            plan.warnings.push_back(plan.module + " gauge " + L.gauge + ": no room for the " +
                                    (l.position ? "position word \"" : "legend \"") + l.text + "\" of \"" +
                                    l.control + "\"");
        face.legends = L.legends;
        for (auto& [id, p] : plan.pictures) {
            if (p.uses.empty()) continue;
            if (p.role == Role::Overlay && p.uses.front().parent == root) p.legends = L.legends;
            // A face as large as the gauge drawn over it (a static, or each
            // frame of an icon) carries its legends too.
            const kv::ElementHeader* e = p.uses.front().element;
            if ((p.role == Role::Background || p.role == Role::Icon || p.role == Role::Overlay) &&
                p.uses.front().gauge == g && e != root &&
                e->x == root->x && e->y == root->y && p.size == face.size &&
                (p.style == "panel" || p.style == "panel-lit"))
                p.legends = L.legends;
        }
        plan.layouts.push_back(std::move(L));
    }
}

}  // namespace kvart
