#include "draw.h"

#include "layout.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace kvart {

namespace {

constexpr double kPi = 3.14159265358979323846;
// What the host leaves of a picture's light at night where it is not self-lit.
constexpr double kNightShare = 0.3;

struct Colour {
    double r, g, b;
};
Colour rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
void set(cairo_t* cr, Colour c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Day and self-lit looks of the same part: a lit part glows warm on a dark ground.
struct Look {
    Colour face, line_dark, line_light, text, ink, metal, metal_dark, dial;
};
// Lit marks, legends and pointers all take the module's one lit colour.
Look look(bool lit, const LitColour& c = {}) {
    if (lit) {
        const Colour glow = rgb(c.r, c.g, c.b);
        return {rgb(30, 27, 24), rgb(14, 12, 10), rgb(120, 78, 38), glow, glow, rgb(92, 70, 52), rgb(40, 32, 26), rgb(18, 16, 14)};
    }
    return {rgb(92, 96, 100),  rgb(52, 54, 58),  rgb(150, 154, 158), rgb(236, 236, 230),
            rgb(244, 244, 238), rgb(150, 152, 156), rgb(70, 72, 76),  rgb(22, 22, 24)};
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void font(cairo_t* cr, double size, bool bold = true) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double text_width(cairo_t* cr, const std::string& s) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    return ext.x_advance;
}

// One line of text centred on (cx, cy).
void centred_text(cairo_t* cr, const std::string& s, double cx, double cy) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    cairo_move_to(cr, cx - ext.x_advance / 2, cy - (ext.y_bearing + ext.height / 2));
    cairo_show_text(cr, s.c_str());
}

// Wraps the words into as few lines as fit `width` at the largest size from
// `max_size` down to `min_size` that also fits `height`, and draws them centred.
void text_block(cairo_t* cr, const std::string& text, double cx, double cy, double width, double height,
                double max_size, double min_size = 5) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return;
    for (double size = max_size;; size -= 0.5) {
        font(cr, size);
        std::vector<std::string> lines;
        for (const auto& w : words) {
            if (!lines.empty() && text_width(cr, lines.back() + " " + w) <= width) lines.back() += " " + w;
            else lines.push_back(w);
        }
        double widest = 0;
        for (const auto& l : lines) widest = std::max(widest, text_width(cr, l));
        const double line_h = size * 1.1;
        if ((widest <= width && lines.size() * line_h <= height) || size <= min_size) {
            double y = cy - (lines.size() - 1) * line_h / 2;
            for (const auto& l : lines) centred_text(cr, l, cx, y), y += line_h;
            return;
        }
    }
}

// ---------------------------------------------------------------------- faces

// The scale's span about the pivot, from the first dial point clockwise to the
// last: radians, a0 < a1.
std::pair<double, double> scale_span(const std::vector<const DialMark*>& marks, double px, double py) {
    const double a0 = std::atan2(marks.front()->y - py, marks.front()->x - px);
    double a1 = std::atan2(marks.back()->y - py, marks.back()->x - px);
    while (a1 <= a0 + 1e-9) a1 += 2 * kPi;
    return {a0, a1};
}

// In two passes over a picture's dials: every face first, then every face's
// marks, so that faces that overlap keep all their marks.
// The band a marker travels in, `in` pixels inside its edges.
void band_path(cairo_t* cr, const DialFace& d, double in) {
    const double pad = in / d.band_out;
    cairo_new_sub_path(cr);
    cairo_arc(cr, d.px, d.py, d.band_out - in, d.band_a0 + pad, d.band_a1 - pad);
    cairo_arc_negative(cr, d.px, d.py, d.band_in + in, d.band_a1 - pad, d.band_a0 + pad);
    cairo_close_path(cr);
}

void draw_dial(cairo_t* cr, const DialFace& d, const Look& lk, bool face) {
    cairo_save(cr);
    if (!face) {
        if (d.band) band_path(cr, d, 0);
        else if (d.round) cairo_arc(cr, d.px, d.py, d.face_r, 0, 2 * kPi);
        else rounded_rect(cr, d.face.x, d.face.y, d.face.w, d.face.h, 5);
    }
    else if (d.band) {
        band_path(cr, d, 0);
        set(cr, lk.line_light);
        cairo_fill(cr);
        band_path(cr, d, 1.5);
        set(cr, lk.dial);
        cairo_fill(cr);
        band_path(cr, d, 0);
    }
    // The face, inside its frame: a disc with a bevelled rim, or the frame's
    // own shape. Marks may run over the rim where the frame is tight.
    else if (d.round) {
        // (A face filling its frame, its scale inside the tip, has no rim:
        // the ticks run out to its edge.)
        cairo_arc(cr, d.px, d.py, d.face_r, 0, 2 * kPi);
        set(cr, d.inner ? lk.dial : lk.line_light);
        cairo_fill(cr);
        cairo_arc(cr, d.px, d.py, d.face_r - 1.5, 0, 2 * kPi);
        set(cr, lk.dial);
        cairo_fill(cr);
        cairo_arc(cr, d.px, d.py, d.face_r, 0, 2 * kPi);
    } else {
        rounded_rect(cr, d.face.x, d.face.y, d.face.w, d.face.h, 5);
        set(cr, lk.line_light);
        cairo_fill(cr);
        rounded_rect(cr, d.face.x + 1.5, d.face.y + 1.5, d.face.w - 3, d.face.h - 3, 4);
        set(cr, lk.dial);
        cairo_fill(cr);
        rounded_rect(cr, d.face.x, d.face.y, d.face.w, d.face.h, 5);
    }
    if (face) {
        cairo_new_path(cr);
        cairo_restore(cr);
        return;
    }
    // The numerals keep inside the face; the scale and its ticks are drawn
    // whole, where a scale reaches past a tight frame too.
    cairo_path_t* face_path = cairo_copy_path(cr);
    cairo_new_path(cr);
    // The scale arc by the needle's tip, from the first point clockwise to the last.
    const auto [a0, a1] = scale_span(d.marks, d.px, d.py);
    set(cr, lk.ink);
    cairo_set_line_width(cr, 1.5);
    cairo_new_path(cr);
    cairo_arc(cr, d.px, d.py, d.arc_r, a0, a1);
    cairo_stroke(cr);
    // A tick under every dial point, across the tip and out to the arc (or in from it).
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const DialMark* m : d.marks) {
        const double a = std::atan2(m->y - d.py, m->x - d.px);
        cairo_move_to(cr, d.px + d.tick_in * std::cos(a), d.py + d.tick_in * std::sin(a));
        cairo_line_to(cr, d.px + d.tick_out * std::cos(a), d.py + d.tick_out * std::sin(a));
        cairo_stroke(cr);
    }
    cairo_append_path(cr, face_path);
    cairo_path_destroy(face_path);
    cairo_clip(cr);
    for (const Numeral& n : d.numerals) {
        Legend l;
        l.lines = {n.text}, l.size = n.size, l.box = n.box;
        draw_legend(cr, l, 0, 0);
    }
    if (d.divisor > 1) {
        // "x1000" beside the pivot where the face has room, on the side away
        // from where the needle rests (the dial's first point), so that the
        // needle at rest does not cross it.
        font(cr, std::clamp(d.reach * 0.18, 6.0, 9.0), false);
        cairo_text_extents_t e;
        cairo_text_extents(cr, "x1000", &e);
        const bool rests_below = !d.marks.empty() && d.marks.front()->y > d.py;
        const double y = d.py + (rests_below ? -1 : 1) * d.reach * 0.45;
        bool clear = e.width + 4 < d.reach;
        const Box b{d.px - e.width / 2 - 1, y - e.height / 2 - 1, e.width + 2, e.height + 2};
        for (const Numeral& n : d.numerals) clear = clear && !n.box.intersects(b);
        if (clear) centred_text(cr, "x1000", d.px, y);
    }
    cairo_restore(cr);
}

// Faces under needles without a table, from the manifest's `faces` (the
// disc, its ticks and numerals as `plain_faces` lays them out).
void draw_plain_faces(cairo_t* cr, const Picture& p, const Look& lk) {
    for (const PlainFace& f : plain_faces(p)) {
        cairo_arc(cr, f.x, f.y, f.r, 0, 2 * kPi);
        set(cr, lk.dial);
        cairo_fill(cr);
        set(cr, lk.ink);
        for (int k = 0; k < 2 * f.n; ++k) {
            const double a = k * kPi / f.n - kPi / 2;
            const double inner = k % 2 ? f.minor_in : f.major_in[size_t(k / 2)];
            if (inner >= f.tick_out) continue;
            cairo_set_line_width(cr, k % 2 ? 1.0 : 2.0);
            cairo_move_to(cr, f.x + inner * std::cos(a), f.y + inner * std::sin(a));
            cairo_line_to(cr, f.x + f.tick_out * std::cos(a), f.y + f.tick_out * std::sin(a));
            cairo_stroke(cr);
        }
        for (const Numeral& n : f.numerals) {
            Legend l;
            l.lines = {n.text}, l.size = n.size, l.box = n.box;
            draw_legend(cr, l, 0, 0);
        }
    }
}

// A face drawn over its needles (manifest option `over`) carries its own
// scales, not laid out with the legends: each needle's sweep, from where its
// picture starts to its tip, is left open so the needle shows through (every
// sweep of the face first), then the scale arc just beyond the tip, a tick at
// every point reaching just inside the tip, and the numerals outside the sweep.
struct OpenDial {
    double px, py, reach, inner;
    std::vector<const DialMark*> marks;
};
std::vector<OpenDial> open_dials(const Picture& p) {
    std::vector<OpenDial> dials;
    for (const DialMark& m : p.dials) {
        auto it = std::find_if(dials.begin(), dials.end(),
                               [&](const OpenDial& d) { return d.px == m.pivot_x && d.py == m.pivot_y; });
        if (it == dials.end()) dials.push_back({m.pivot_x, m.pivot_y, m.reach, m.inner, {}}), it = dials.end() - 1;
        it->marks.push_back(&m);
    }
    return dials;
}

void open_sweep(cairo_t* cr, const OpenDial& d) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    cairo_arc(cr, d.px, d.py, d.reach + 0.5, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, d.px, d.py, std::max(d.inner - 1.0, 0.0), 2 * kPi, 0);
    cairo_fill(cr);
    cairo_restore(cr);
}

void over_scale(cairo_t* cr, const OpenDial& d, const Look& lk, double width, double height) {
    const double tip = d.reach + 0.5;
    const double tick = 7;
    const auto [a0, a1] = scale_span(d.marks, d.px, d.py);
    set(cr, lk.ink);
    cairo_set_line_width(cr, 1.5);
    cairo_new_path(cr);
    cairo_arc(cr, d.px, d.py, tip + 1.5, a0, a1);
    cairo_stroke(cr);
    // Large scales count in thousands, or in hundreds, to keep the numerals
    // short outside the sweep.
    double top = 0;
    bool thousands = true, hundreds = true;
    for (const DialMark* m : d.marks) {
        top = std::max(top, std::fabs(m->value));
        thousands = thousands && std::fmod(std::fabs(m->value), 1000) < 1e-9;
        hundreds = hundreds && std::fmod(std::fabs(m->value), 100) < 1e-9;
    }
    const double divisor = top < 1000 ? 1 : thousands ? 1000 : hundreds ? 100 : 1;
    const double size = 9;
    font(cr, size);
    for (const DialMark* m : d.marks) {
        const double a = std::atan2(m->y - d.py, m->x - d.px);
        const std::string t = numeral_text(m->value, divisor);
        const double r = tip + tick + 4 + text_width(cr, t) / 2 * std::fabs(std::cos(a)) + size / 2 * std::fabs(std::sin(a));
        // Only on the picture, inside its engraved border: a numeral that
        // would run off the edge is left out.
        const double half = text_width(cr, t) / 2, margin = 8;
        const double x = d.px + r * std::cos(a), y = d.py + r * std::sin(a);
        if (x - half < margin || x + half > width - margin || y - size / 2 < margin || y + size / 2 > height - margin)
            continue;
        centred_text(cr, t, x, y);
    }
    if (divisor > 1 && d.inner > 30) {
        font(cr, 7, false);
        centred_text(cr, divisor == 1000 ? "x1000" : "x100", d.px, d.py + d.inner - 12);
    }
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const DialMark* m : d.marks) {
        const double a = std::atan2(m->y - d.py, m->x - d.px);
        cairo_move_to(cr, d.px + (tip - 3) * std::cos(a), d.py + (tip - 3) * std::sin(a));
        cairo_line_to(cr, d.px + (tip + tick) * std::cos(a), d.py + (tip + tick) * std::sin(a));
        cairo_stroke(cr);
    }
}

// Pointer scales of sliders: a groove along the pointer's travel, a tick at
// both ends of the pointer at every step, whole values numbered beyond its
// first end.
void draw_tracks(cairo_t* cr, const Picture& p, const Look& lk) {
    for (const Track& t : tracks_of(p.row)) {
        const double len = std::hypot(t.bx - t.ax, t.by - t.ay), ux = (t.bx - t.ax) / len, uy = (t.by - t.ay) / len;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        // The groove the pointer runs in.
        cairo_set_line_width(cr, len + 8);
        cairo_move_to(cr, t.ax + t.from * t.dx + len / 2 * ux - 6 * t.dx / std::hypot(t.dx, t.dy),
                      t.ay + t.from * t.dy + len / 2 * uy - 6 * t.dy / std::hypot(t.dx, t.dy));
        cairo_line_to(cr, t.ax + t.to * t.dx + len / 2 * ux + 6 * t.dx / std::hypot(t.dx, t.dy),
                      t.ay + t.to * t.dy + len / 2 * uy + 6 * t.dy / std::hypot(t.dx, t.dy));
        set(cr, lk.dial);
        cairo_stroke(cr);
        set(cr, lk.ink);
        font(cr, 14);
        const int steps = int(std::floor((t.to - t.from) / t.step + 1e-9));
        for (int k = 0; k <= steps; ++k) {
            const double v = t.from + k * t.step;
            const bool whole = std::fabs(v - std::round(v)) < 1e-9;
            const double x = t.ax + v * t.dx, y = t.ay + v * t.dy;
            const double tick = whole ? 12 : 7;
            cairo_set_line_width(cr, whole ? 2.5 : 1.5);
            cairo_move_to(cr, x - 2 * ux, y - 2 * uy);
            cairo_line_to(cr, x - (2 + tick) * ux, y - (2 + tick) * uy);
            cairo_move_to(cr, x + (len + 2) * ux, y + (len + 2) * uy);
            cairo_line_to(cr, x + (len + 2 + tick) * ux, y + (len + 2 + tick) * uy);
            cairo_stroke(cr);
            if (whole) centred_text(cr, numeral_text(v, 1), x - 26 * ux, y - 26 * uy);
        }
    }
}

// The lit look turned up: the second night level of a panel with two.
Look brighter(Look lk) {
    auto up = [](Colour c, double f) { return Colour{std::min(1.0, c.r * f), std::min(1.0, c.g * f), std::min(1.0, c.b * f)}; };
    lk.face = up(lk.face, 1.6);
    lk.line_light = up(lk.line_light, 1.5);
    lk.text = up(lk.text, 1.25);
    lk.ink = up(lk.ink, 1.25);
    return lk;
}

// The windscreen above the glare shield: clear glass (pure black) in the
// frame's header rail and posts, a mount's plate on the stem it hangs from,
// and the glare shield's dark coaming with its rounded lip.
void draw_windscreen(cairo_t* cr, const Windscreen& s, const Look& lk, bool lit) {
    const Colour frame = lit ? rgb(36, 32, 28) : rgb(58, 60, 64);
    const Colour edge = lit ? rgb(70, 58, 46) : rgb(104, 108, 112);
    const Colour coaming = lit ? rgb(16, 14, 12) : rgb(30, 31, 33);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, s.width, s.glare);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    for (const Box& b : s.solid()) {
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        set(cr, frame);
        cairo_fill(cr);
        // A highlight down the frame's left (or top) edge.
        cairo_set_line_width(cr, 1);
        if (b.h > b.w) cairo_move_to(cr, b.x + 1.5, b.y), cairo_line_to(cr, b.x + 1.5, b.bottom());
        else cairo_move_to(cr, b.x, b.bottom() - 1.5), cairo_line_to(cr, b.right(), b.bottom() - 1.5);
        set(cr, edge);
        cairo_stroke(cr);
    }
    for (const Box& m : s.mounts) {
        // Bolts at the plate's corners.
        set(cr, edge);
        for (double x : {m.x + 5, m.right() - 5})
            for (double y : {m.y + 5, m.bottom() - 5}) {
                cairo_arc(cr, x, y, 2, 0, 2 * kPi);
                cairo_fill(cr);
            }
    }
    // The coaming: a dark band with a lip rounded over the panel's top.
    cairo_rectangle(cr, 0, s.glare, s.width, Windscreen::kGlareShield - 4);
    set(cr, coaming);
    cairo_fill(cr);
    rounded_rect(cr, 0, s.glare + Windscreen::kGlareShield - 8, s.width, 8, 4);
    set(cr, coaming);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 0, s.glare + Windscreen::kGlareShield - 6.5);
    cairo_line_to(cr, s.width, s.glare + Windscreen::kGlareShield - 6.5);
    set(cr, lk.line_dark);
    cairo_stroke(cr);
}

void draw_panel(cairo_t* cr, const Picture& p, bool lit, bool bright = false) {
    const Look lk = bright ? brighter(look(true, p.lit_ink)) : look(lit, p.lit_ink);
    const double w = p.size.width, h = p.size.height;
    set(cr, lk.face);
    cairo_paint(cr);
    const Windscreen screen = windscreen_of(p.row, w);
    if (screen.present()) draw_windscreen(cr, screen, lk, lit);
    // Engraved border: a dark groove with a light edge below it (below the
    // glare shield, where there is a windscreen).
    cairo_save(cr);
    if (screen.present()) {
        const double top = screen.glare + Windscreen::kGlareShield;
        cairo_rectangle(cr, 0, top, w, h - top);
        cairo_clip(cr);
    }
    cairo_set_line_width(cr, 2);
    rounded_rect(cr, 7, 7, w - 14, h - 14, 10);
    set(cr, lk.line_light);
    cairo_stroke(cr);
    rounded_rect(cr, 6, 6, w - 14, h - 14, 10);
    set(cr, lk.line_dark);
    cairo_stroke(cr);
    cairo_restore(cr);
    const std::vector<DialFace> faces = dial_faces(p);
    // Every control's box engraved, but where a face has a frame of its own
    // round the box (a scale reaching past it); and those frames: a ring
    // round a disc, else a box.
    cairo_set_line_width(cr, 1);
    auto engrave = [&](double x, double y, double bw, double bh) {
        rounded_rect(cr, x + 1.5, y + 1.5, bw - 1, bh - 1, 4);
        set(cr, lk.line_light);
        cairo_stroke(cr);
        rounded_rect(cr, x + 0.5, y + 0.5, bw - 1, bh - 1, 4);
        set(cr, lk.line_dark);
        cairo_stroke(cr);
    };
    for (const Use& u : p.uses) {
        for (const auto& t : u.gauge->tooltip_areas()) {
            if (t.width == 0 && t.height == 0) continue;
            const double x = t.x - p.origin_x, y = t.y - p.origin_y;
            if (x + t.width < 0 || y + t.height < 0 || x > w || y > h) continue;
            const Box b{x, y, double(t.width), double(t.height)};
            if (std::any_of(faces.begin(), faces.end(), [&](const DialFace& d) { return d.frame.contains(b); })) continue;
            engrave(x, y, t.width, t.height);
        }
    }
    for (const DialFace& d : faces) {
        if (d.frame.empty()) continue;
        if (!d.round || d.frame.w > d.face.w + 4.5 || d.frame.h > d.face.h + 4.5) {
            engrave(std::floor(d.frame.x), std::floor(d.frame.y), std::ceil(d.frame.w), std::ceil(d.frame.h));
            continue;
        }
        cairo_arc(cr, d.px + 1, d.py + 1, d.face_r + 1.5, 0, 2 * kPi);
        set(cr, lk.line_light);
        cairo_stroke(cr);
        cairo_arc(cr, d.px, d.py, d.face_r + 1.5, 0, 2 * kPi);
        set(cr, lk.line_dark);
        cairo_stroke(cr);
    }
    // Dial faces under the needles that turn on this picture.
    if (p.row && p.row->has("over")) {
        const std::vector<OpenDial> dials = open_dials(p);
        for (const OpenDial& d : dials) open_sweep(cr, d);
        for (const OpenDial& d : dials) over_scale(cr, d, lk, w, h);
    }
    for (const DialFace& d : faces) draw_dial(cr, d, lk, true);
    for (const DialFace& d : faces) draw_dial(cr, d, lk, false);
    draw_plain_faces(cr, p, lk);
    draw_tracks(cr, p, lk);
    // The legends where the layout put them (after the faces: a face title
    // stands on its dial).
    set(cr, lk.text);
    for (const Legend& l : p.legends) draw_legend(cr, l, p.origin_x, p.origin_y);
    if (p.row && p.row->has("label")) {
        set(cr, lk.text);
        font(cr, 14);
        centred_text(cr, p.label, w / 2, 20);
    }
}

// ------------------------------------------------------------------ the wheel

void draw_yoke(cairo_t* cr, double cx, double cy, double s, bool lit) {
    const Colour body = lit ? rgb(46, 36, 30) : rgb(54, 56, 60);
    const Colour edge = lit ? rgb(236, 150, 70) : rgb(128, 130, 136);
    const Colour grip = lit ? rgb(60, 44, 34) : rgb(34, 34, 36);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto stroke_twice = [&](double width) {
        cairo_set_line_width(cr, width + 4 * s);
        set(cr, edge);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, width);
        set(cr, body);
        cairo_stroke(cr);
    };
    // Column: from the hub down out of the picture.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy + 400 * s);
    stroke_twice(34 * s);
    // The yoke: a bar through the hub bending up into two horns.
    cairo_move_to(cr, cx - 130 * s, cy - 70 * s);
    cairo_curve_to(cr, cx - 140 * s, cy + 10 * s, cx - 110 * s, cy + 30 * s, cx - 60 * s, cy + 25 * s);
    cairo_line_to(cr, cx + 60 * s, cy + 25 * s);
    cairo_curve_to(cr, cx + 110 * s, cy + 30 * s, cx + 140 * s, cy + 10 * s, cx + 130 * s, cy - 70 * s);
    stroke_twice(26 * s);
    // Grips on the horns.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * 133 * s, cy - 20 * s);
        cairo_line_to(cr, cx + side * 130 * s, cy - 72 * s);
        cairo_set_line_width(cr, 30 * s);
        set(cr, grip);
        cairo_stroke(cr);
        // A thumb switch on each grip top.
        cairo_arc(cr, cx + side * 130 * s, cy - 78 * s, 6 * s, 0, 2 * kPi);
        set(cr, lit ? rgb(255, 200, 120) : rgb(170, 40, 36));
        cairo_fill(cr);
    }
    // Hub with its emblem plate.
    cairo_arc(cr, cx, cy + 10 * s, 42 * s, 0, 2 * kPi);
    set(cr, edge);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + 10 * s, 38 * s, 0, 2 * kPi);
    set(cr, body);
    cairo_fill(cr);
    rounded_rect(cr, cx - 24 * s, cy + 2 * s, 48 * s, 16 * s, 4 * s);
    set(cr, lit ? rgb(255, 190, 100) : rgb(190, 192, 196));
    cairo_fill(cr);
    if (lit) {
        // Instrument light falling on the hub: a warm ring round the plate.
        cairo_set_line_width(cr, 3 * s);
        cairo_arc(cr, cx, cy + 10 * s, 30 * s, 0, 2 * kPi);
        set(cr, rgb(255, 170, 80));
        cairo_stroke(cr);
    }
}

void draw_wheel(cairo_t* cr, const Picture& p, bool lit) {
    // Two yokes seen from one seat: the own wheel near and large, the other
    // seat's farther off and smaller. Everything else stays transparent.
    const double w = p.size.width, h = p.size.height;
    const bool right_seat = p.row && p.row->option("seat") == "right";
    const double own_x = right_seat ? w * 0.70 : w * 0.30;
    const double far_x = right_seat ? w * 0.16 : w * 0.84;
    draw_yoke(cr, far_x, h * 0.62, h / 372.0 * 0.62, lit);
    draw_yoke(cr, own_x, h * 0.42, h / 372.0 * 1.05, lit);
}

// ------------------------------------------------------------------ pointers

// A pointer from the pivot along +x, `length` long, in the picture's pixels.
// `hub_room`: how far the hub may reach from the pivot before it meets the
// bitmap's edge.
void draw_pointer(cairo_t* cr, double px, double py, double length, double half_width, const Look& lk,
                  double hub_room = 1e9) {
    const double tail = std::min(length * 0.25, std::max(px, 0.0));
    const double w = std::max(1.2, half_width);
    cairo_new_path(cr);
    cairo_move_to(cr, px - tail, py - w * 0.8);
    cairo_line_to(cr, px, py - w);
    cairo_line_to(cr, px + length + 0.5, py - 1.0);  // blunt tip: the last pixel is solid
    cairo_line_to(cr, px + length + 0.5, py + 1.0);
    cairo_line_to(cr, px, py + w);
    cairo_line_to(cr, px - tail, py + w * 0.8);
    cairo_close_path(cr);
    set(cr, lk.ink);
    cairo_fill(cr);
    const double hub = std::min(std::max(1.5, std::min(w + 1.5, 4.0)), std::max(1.0, hub_room));
    cairo_arc(cr, px, py, hub, 0, 2 * kPi);
    set(cr, lk.metal_dark);
    cairo_fill(cr);
}

void draw_needle(cairo_t* cr, const Picture& p, const Look& lk, bool up) {
    const double w = p.size.width, h = p.size.height;
    const double px = p.pivot_x + 0.5, py = p.pivot_y + 0.5;
    if (p.pivot_x < 0 || p.pivot_y < 0 || p.pivot_x >= w || p.pivot_y >= h) {
        // The pivot lies outside: a marker that travels on an arc, pointing
        // away from it, its blunt tip at the needle's length like any needle's.
        // (A length that ends before the bitmap begins says nothing of the
        // marker: it then runs to the far edge.)
        const double to_tip = p.length + p.pivot_x + 1;
        const double tip = to_tip > 1 && to_tip < w ? to_tip : w;
        const double mid = p.pivot_y >= 0 && p.pivot_y < h ? py : h / 2;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, tip, mid - 1);
        cairo_line_to(cr, tip, mid + 1);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        set(cr, lk.ink);
        cairo_fill(cr);
        return;
    }
    if (up) {
        cairo_translate(cr, px, py);
        cairo_rotate(cr, -kPi / 2);
        cairo_translate(cr, -px, -py);
    }
    const double length = up ? std::min(p.length, double(p.pivot_y)) : std::min(p.length, w - 1 - p.pivot_x);
    const double room = up ? std::min(px, w - px) : std::min(py, h - py);
    // The hub stays inside the bitmap, so that its corners stay clear.
    const double hub_room = std::min({px, py, w - px, h - py}) - 0.5;
    draw_pointer(cr, px, py, length, std::min(room - 0.5, std::max(1.5, length * 0.06)), lk, hub_room);
}

void draw_knob(cairo_t* cr, const Picture& p, const Look& lk) {
    const double cx = p.pivot_x + 0.5, cy = p.pivot_y + 0.5;
    const double r = std::min({cx, cy, p.size.width - cx, p.size.height - cy}) - 0.5;
    if (r < 2) return draw_needle(cr, p, lk, true);
    // Knob body with grip notches, a pointer line from the centre to the rim at 12 o'clock.
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    set(cr, lk.metal_dark);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * kPi);
    set(cr, lk.face);
    cairo_fill(cr);
    set(cr, lk.line_dark);
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_move_to(cr, cx + r * 0.8 * std::cos(a), cy + r * 0.8 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.97 * std::cos(a), cy + r * 0.97 * std::sin(a));
    }
    cairo_stroke(cr);
    // An odd whole number of pixels wide about the pivot's pixel centre: the
    // pointer is drawn in its full colour, not blended into the face.
    cairo_set_line_width(cr, 2 * std::floor(std::max(1.5, r * 0.16) / 2) + 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, lk.ink);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r + 1);
    cairo_stroke(cr);
}

void draw_valve(cairo_t* cr, const Picture& p, const Look& lk) {
    const double cx = p.pivot_x + 0.5, cy = p.pivot_y + 0.5;
    const double r = std::min({cx, cy, p.size.width - cx, p.size.height - cy}) - 0.5;
    if (r < 2) return draw_needle(cr, p, lk, true);
    // A bar across the boss with an arrow head at 12 o'clock: the flow direction.
    cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * kPi);
    set(cr, lk.metal_dark);
    cairo_fill(cr);
    const double bw = std::max(1.5, r * 0.16);
    cairo_rectangle(cr, cx - bw, cy - r * 0.7, 2 * bw, r * 1.65);
    set(cr, lk.ink);
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy - r + 0.5);
    cairo_line_to(cr, cx - r * 0.35, cy - r * 0.55);
    cairo_line_to(cr, cx + r * 0.35, cy - r * 0.55);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// ---------------------------------------------------------------- lamps, plates

Colour lens_colour(const Picture& p) {
    std::string c = p.row ? p.row->option("color") : "";
    std::string l = p.label;
    std::transform(l.begin(), l.end(), l.begin(), ::tolower);
    if (c.empty()) {
        if (l.find("fire") != std::string::npos || l.find("fail") != std::string::npos ||
            l.find("overheat") != std::string::npos || l.find("warning") != std::string::npos)
            c = "red";
        else if (l.find(" on") != std::string::npos || l.find("open") != std::string::npos ||
                 l.find("speed") != std::string::npos || l.find("start") != std::string::npos)
            c = "green";
        else
            c = "amber";
    }
    if (c == "red") return rgb(236, 52, 40);
    if (c == "green") return rgb(80, 220, 96);
    if (c == "blue") return rgb(90, 160, 255);
    if (c == "white") return rgb(244, 244, 236);
    return rgb(255, 176, 40);
}

std::string frame_state(const Picture& p, const std::vector<std::string>& fallback);

void draw_lamp(cairo_t* cr, const Picture& p) {
    const double w = p.size.width, h = p.size.height;
    // A lamp of several frames shows in each the lens its order= word names:
    // a colour, or `off` (dark glass, its legend barely readable).
    const std::string state = p.frames > 1 ? frame_state(p, {}) : "";
    if (state == "off") {
        rounded_rect(cr, 0, 0, w, h, std::min(w, h) * 0.18);
        set(cr, rgb(40, 40, 42));
        cairo_fill(cr);
        rounded_rect(cr, 2, 2, w - 4, h - 4, std::min(w, h) * 0.14);
        set(cr, rgb(58, 56, 54));
        cairo_fill(cr);
        set(cr, rgb(96, 94, 90));
        text_block(cr, p.lens.empty() ? lens_text(p.label) : p.lens, w / 2, h / 2, w - 6, h - 4, std::min(12.0, h / 3));
        return;
    }
    Colour c = lens_colour(p);
    if (!state.empty()) {
        Picture coloured = p;
        ArtRow row = p.row ? *p.row : ArtRow{};
        row.options["color"] = state;
        coloured.row = &row;
        c = lens_colour(coloured);
    }
    rounded_rect(cr, 0, 0, w, h, std::min(w, h) * 0.18);
    set(cr, rgb(40, 40, 42));
    cairo_fill(cr);
    // Flat colours only: gradients band on a fixed palette.
    rounded_rect(cr, 2, 2, w - 4, h - 4, std::min(w, h) * 0.14);
    set(cr, Colour{c.r * 0.8, c.g * 0.8, c.b * 0.8});
    cairo_fill(cr);
    rounded_rect(cr, 3.5, 3.5, w - 7, h - 7, std::min(w, h) * 0.12);
    set(cr, c);
    cairo_fill(cr);
    set(cr, rgb(24, 16, 8));
    text_block(cr, p.lens.empty() ? lens_text(p.label) : p.lens, w / 2, h / 2, w - 6, h - 4, std::min(12.0, h / 3));
}

void draw_plate(cairo_t* cr, const Picture& p, const Look& lk) {
    const double w = p.size.width, h = p.size.height;
    if (p.row && p.row->option("shape") == "round") {
        // A round inner face of an instrument: dark, with a rim.
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * kPi);
        set(cr, lk.metal_dark);
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 1.5, 0, 2 * kPi);
        set(cr, lk.dial);
        cairo_fill(cr);
        set(cr, lk.text);
        text_block(cr, lens_text(p.label), w / 2, h * 0.7, w * 0.5, h * 0.2, std::min(12.0, h / 6));
        return;
    }
    rounded_rect(cr, 0, 0, w, h, std::min(w, h) * 0.15);
    set(cr, lk.metal_dark);
    cairo_fill(cr);
    rounded_rect(cr, 1.5, 1.5, w - 3, h - 3, std::min(w, h) * 0.12);
    set(cr, lk.face);
    cairo_fill(cr);
    set(cr, lk.text);
    std::string text = lens_text(p.label);
    // Frames named by order= words show the word (without its -night or
    // -lit); others their number.
    std::string word = p.frames > 1 ? frame_state(p, {}) : "";
    if (const size_t dash = word.find('-'); dash != std::string::npos) word.erase(dash);
    if (!word.empty()) text = word;
    else if (p.frames > 1) text += (text.empty() ? "" : " ") + std::to_string(p.frame);
    text_block(cr, text, w / 2, h / 2, w - 4, h - 4, std::min(12.0, h / 3));
}

// A command bar seen through an instrument's window: a line through the
// middle of the strip, across it when the strip is taller than wide (a bar
// moving up and down), along it otherwise.
void draw_bar(cairo_t* cr, const Picture& p, const Look& lk) {
    const double w = p.size.width, h = p.size.height;
    if (!p.uses.empty() && p.uses.front().element->kind == kv::kSprite) {
        // A sprite's texture is the bar itself.
        rounded_rect(cr, 0, 0, w, h, std::min(w, h) / 3);
        set(cr, lk.ink);
        cairo_fill(cr);
        return;
    }
    cairo_set_line_width(cr, 3);
    if (h >= w) {
        cairo_move_to(cr, w * 0.15, h / 2);
        cairo_line_to(cr, w * 0.85, h / 2);
    } else {
        cairo_move_to(cr, w / 2, h * 0.15);
        cairo_line_to(cr, w / 2, h * 0.85);
    }
    set(cr, lk.ink);
    cairo_stroke(cr);
}

// A counter digit: frame k shows the numeral k on a dark window.
void draw_digit(cairo_t* cr, const Picture& p, const Look& lk) {
    const double w = p.size.width, h = p.size.height;
    cairo_rectangle(cr, 0, 0, w, h);
    set(cr, lk.dial);
    cairo_fill(cr);
    set(cr, lk.ink);
    font(cr, h * 0.8);
    centred_text(cr, std::to_string(p.frame % 10), w / 2, h / 2);
}

// A decimal point: a round dot filling the picture.
void draw_dot(cairo_t* cr, const Picture& p, const Look& lk) {
    // A narrow point at the bitmap's left edge: the gap between two counter
    // digits it stands in may be narrower than the bitmap.
    const double h = p.size.height;
    const double r = std::min({p.size.width / 2.0, h / 2, 1.5});
    cairo_arc(cr, r, h - r, r, 0, 2 * kPi);
    set(cr, lk.ink);
    cairo_fill(cr);
}

void draw_lever(cairo_t* cr, const Picture& p, const Look& lk) {
    const double w = p.size.width, h = p.size.height;
    rounded_rect(cr, 0, 0, w, h, std::min(w, h) * 0.3);
    set(cr, lk.metal);
    cairo_fill(cr);
    set(cr, lk.line_dark);
    cairo_set_line_width(cr, 1);
    for (double y = h * 0.25; y < h * 0.8; y += std::max(3.0, h / 10)) {
        cairo_move_to(cr, w * 0.15, y + 0.5);
        cairo_line_to(cr, w * 0.85, y + 0.5);
    }
    cairo_stroke(cr);
}

// ------------------------------------------------------------ switches, guards

// A frame's state word from the row's order= list or the family's default.
std::string frame_state(const Picture& p, const std::vector<std::string>& fallback) {
    std::vector<std::string> order;
    if (p.row && p.row->has("order")) {
        std::string s = p.row->option("order");
        std::replace(s.begin(), s.end(), ',', ' ');
        std::istringstream in(s);
        for (std::string w; in >> w;) order.push_back(w);
    } else {
        order = fallback;
    }
    return p.frame < order.size() ? order[p.frame] : "";
}

bool has_word(const std::string& state, const char* word) { return state.find(word) != std::string::npos; }

void draw_toggle(cairo_t* cr, const Picture& p) {
    const std::vector<std::string> six = {"down", "up", "centre", "down-night", "up-night", "centre-night"};
    const std::vector<std::string> four = {"down", "up", "down-night", "up-night"};
    const std::vector<std::string> two = {"down", "up"};
    const std::string st = frame_state(p, p.frames == 6 ? six : p.frames == 4 ? four : two);
    const bool night = has_word(st, "night") || has_word(st, "lit");
    const Look lk = look(night);
    double w = p.size.width, h = p.size.height;
    if (w > h) {  // a switch lying on its side: "down" is left
        cairo_translate(cr, w, 0);
        cairo_rotate(cr, kPi / 2);
        std::swap(w, h);
    }
    const double cx = w / 2, cy = h / 2, r = w / 2 - 0.5;
    // The hex nut of the bushing.
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        const double a = kPi / 6 + i * kPi / 3;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    set(cr, lk.metal_dark);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.6, 0, 2 * kPi);
    set(cr, lk.metal);
    cairo_fill(cr);
    // The bat: thrown up or down, or end-on in the centre.
    set(cr, night ? rgb(236, 170, 96) : rgb(226, 228, 230));
    if (has_word(st, "centre")) {
        cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * kPi);
        cairo_fill(cr);
        return;
    }
    const double dir = (has_word(st, "up") || st.rfind("on", 0) == 0) ? -1 : 1;
    const double tip = cy + dir * (h / 2 - r * 0.45 - 0.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.55);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, tip);
    cairo_stroke(cr);
    cairo_arc(cr, cx, tip, r * 0.45, 0, 2 * kPi);
    cairo_fill(cr);
}

// Where a part larger than its control's box both ways draws: inside the box
// (the part of the bitmap inside it at every use); other parts use the whole bitmap.
Box inside_frame(const Picture& p) {
    const Box whole{0, 0, double(p.size.width), double(p.size.height)};
    const Box& f = p.frame_box;
    return !f.empty() && f.w < whole.w && f.h < whole.h ? f : whole;
}

void draw_guard(cairo_t* cr, const Picture& p) {
    const std::vector<std::string> dflt =
        p.frames == 2 ? std::vector<std::string>{"closed", "closed-night"}
                      : std::vector<std::string>{"closed", "closed-night", "open", "open-night"};
    const std::string st = frame_state(p, dflt);
    const bool night = has_word(st, "night");
    const bool open = has_word(st, "open");
    const Box area = inside_frame(p);
    cairo_translate(cr, area.x, area.y);
    double w = area.w, h = area.h;
    if (w > h) {  // hinged on the left instead of the top
        cairo_translate(cr, 0, h);
        cairo_rotate(cr, -kPi / 2);
        std::swap(w, h);
    }
    const Colour red = night ? rgb(150, 40, 30) : rgb(196, 36, 32);
    const Colour stripe = night ? rgb(236, 170, 96) : rgb(240, 226, 60);
    // Hinge block along the top edge.
    const double hinge = std::max(4.0, h * 0.12);
    rounded_rect(cr, 0, 0, w, hinge, 2);
    set(cr, look(night).metal_dark);
    cairo_fill(cr);
    if (open) {
        // Lifted: seen edge-on as a short lip above the hinge, the switch free below.
        rounded_rect(cr, 1, 0, w - 2, hinge * 0.8, 2);
        set(cr, red);
        cairo_fill(cr);
        return;
    }
    rounded_rect(cr, 1, hinge - 1, w - 2, h - hinge, std::min(w, h) * 0.15);
    set(cr, red);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    set(cr, stripe);
    cairo_set_line_width(cr, std::max(2.0, w * 0.08));
    for (double d = -h; d < w + h; d += std::max(8.0, w * 0.3)) {
        cairo_move_to(cr, d, hinge);
        cairo_line_to(cr, d + h, hinge + h);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_button(cairo_t* cr, const Picture& p) {
    const std::string st = frame_state(p, {"day", "night"});
    const bool night = has_word(st, "night") || has_word(st, "lit");
    const Look lk = look(night);
    const double w = p.size.width, h = p.size.height;
    rounded_rect(cr, 0, 0, w, h, std::min(w, h) * 0.2);
    set(cr, lk.metal_dark);
    cairo_fill(cr);
    rounded_rect(cr, w * 0.1, h * 0.1, w * 0.8, h * 0.8, std::min(w, h) * 0.15);
    set(cr, lk.metal);
    cairo_fill(cr);
    set(cr, night ? lk.text : rgb(20, 20, 22));
    const std::string text = p.row && p.row->has("text") ? p.row->option("text") : lens_text(p.label);
    text_block(cr, text, w / 2, h / 2, w * 0.7, h * 0.7, std::min(14.0, h / 4));
}

void draw_fire_handle(cairo_t* cr, const Picture& p) {
    const std::string st =
        frame_state(p, {"in-day", "in-night", "in-lit", "out-day", "out-night", "out-lit"});
    const bool out = has_word(st, "out");
    const bool night = has_word(st, "night");
    const bool warn = has_word(st, "lit");
    // The handle stands in the middle of its control's box (of the part of
    // the bitmap inside the box at every use), as large as that allows.
    const Box area = inside_frame(p);
    const Box r = area.w < p.size.width ? area.grown(-3) : area;
    // Pulled out, the handle comes towards the eye: larger and lower.
    const double s = out ? 1.0 : 0.86;
    const double cx = r.x + r.w / 2, cy = r.y + r.h * (out ? 0.58 : 0.5);
    const double hw = r.w * 0.5 * s, hh = std::min(r.h * 0.2, r.w * 0.3) * s;
    // Shaft.
    cairo_rectangle(cr, cx - r.w * 0.07 * s, cy - r.h * 0.36 * s, r.w * 0.14 * s, r.h * 0.36 * s);
    set(cr, look(night && !warn).metal_dark);
    cairo_fill(cr);
    // T-grip.
    const Colour grip = warn ? rgb(255, 70, 50) : night ? rgb(120, 34, 26) : rgb(190, 30, 28);
    rounded_rect(cr, cx - hw, cy - hh, 2 * hw, 2 * hh, hh * 0.8);
    set(cr, grip);
    cairo_fill(cr);
    if (warn) {
        rounded_rect(cr, cx - hw * 0.8, cy - hh * 0.6, 1.6 * hw, 1.2 * hh, hh * 0.5);
        set(cr, rgb(255, 150, 110));
        cairo_fill(cr);
    }
    set(cr, warn ? rgb(60, 10, 8) : night ? rgb(p.lit_ink.r, p.lit_ink.g, p.lit_ink.b) : rgb(244, 240, 230));
    const std::string text = p.row && p.row->has("text") ? p.row->option("text") : "FIRE";
    text_block(cr, text, cx, cy, hw * 1.7, hh * 1.5, hh);
}

// ------------------------------------------------------- drums, sprites, windows

void draw_drum(cairo_t* cr, const Picture& p, const Look& lk) {
    const auto* m = reinterpret_cast<const kv::MovingImageElement*>(p.uses.front().element);
    const double w = p.size.width, h = p.size.height;
    set(cr, lk.dial);
    cairo_paint(cr);
    const bool vertical = m->y_start != m->y_end || m->x_start == m->x_end;
    const double a = vertical ? m->y_start : m->x_start, b = vertical ? m->y_end : m->x_end;
    if (p.row && p.row->has("step")) {
        // A digit every `step` of value, each where the value puts it in the
        // window: the window's centre travels from the strip's near end
        // (value a) to its far end (value b), whichever way the values run.
        // `shift` moves the digits against the values; a cell before digit 0
        // stays blank.
        const double step = p.row->number("step", 1);
        const double shift = p.row->number("shift", 0);
        const std::optional<Size> window = p.row->size;
        const double along = vertical ? h : w;
        const double win = window ? (vertical ? window->height : window->width) : along;
        const double travel = along - win;
        const double pitch = travel * step / std::fabs(b - a);
        set(cr, lk.ink);
        font(cr, std::min(pitch, vertical ? w : h) * 0.85);
        const long first = long(std::floor(std::min(a, b) / step)) - 1, last = long(std::ceil(std::max(a, b) / step)) + 1;
        for (long k = first; k <= last; ++k) {
            const long n = std::lround(k + shift);
            if (n < 0) continue;
            const double c = win / 2 + (k * step - a) / (b - a) * travel;
            centred_text(cr, std::to_string(n % 10), vertical ? w / 2 : c, vertical ? c : h / 2);
        }
        return;
    }
    const int cells = std::max(1, int(std::ceil(std::fabs(b - a) - 1e-9)) + 1);
    const double cell = (vertical ? h : w) / cells;
    set(cr, lk.ink);
    font(cr, std::min(vertical ? cell : h, vertical ? w : cell) * 0.75);
    for (int k = 0; k < cells; ++k) {
        // Cell k shows the value that brings it into the window: start at the
        // near end, end at the far one.
        const double v = cells > 1 ? a + (b - a) * k / (cells - 1) : a;
        const long digit = ((std::lround(v) % 10) + 10) % 10;
        const double c = (k + 0.5) * cell;
        centred_text(cr, std::to_string(digit), vertical ? w / 2 : c, vertical ? c : h / 2);
    }
}

// A round bezel over a card: a ring out to the bitmap's edge around a clear
// middle (`hole=` its radius), with a lubber mark at 12 o'clock; frame 1 (or
// a lit record) in the lit look.
void draw_bezel(cairo_t* cr, const Picture& p) {
    const Look lk = look(p.lit || p.frame == 1);
    const double w = p.size.width, h = p.size.height;
    // Centred on the bitmap, or at `centre=X,Y` (the pivot of the card below
    // when it is not the bitmap's middle); `radius=` the ring's outer edge.
    double cx = w / 2, cy = h / 2;
    if (p.row && p.row->has("centre")) std::sscanf(p.row->option("centre").c_str(), "%lf,%lf", &cx, &cy);
    const double r = p.row ? p.row->number("radius", std::min(w, h) / 2 - 0.5) : std::min(w, h) / 2 - 0.5;
    const double hole = p.row ? p.row->number("hole", r * 0.86) : r * 0.86;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_arc_negative(cr, cx, cy, hole, 2 * kPi, 0);
    set(cr, lk.metal_dark);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    cairo_arc(cr, cx, cy, hole + 0.5, 0, 2 * kPi);
    set(cr, lk.ink);
    cairo_stroke(cr);
    // Lubber mark: a small triangle pointing into the middle.
    const double t = std::max(3.0, (r - hole) * 0.9);
    cairo_move_to(cr, cx - t / 2, cy - r + 1);
    cairo_line_to(cr, cx + t / 2, cy - r + 1);
    cairo_line_to(cr, cx, cy - hole + 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void draw_window(cairo_t* cr, const Picture& p) {
    // A window is a mask: every pixel that is not pure black lets the picture through.
    const double w = p.size.width, h = p.size.height;
    const std::string shape = p.row ? p.row->option("shape") : "";
    set(cr, rgb(128, 128, 128));
    if (shape == "round") {
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * kPi);
        cairo_fill(cr);
    } else {
        cairo_paint(cr);
    }
}

void draw_ball(cairo_t* cr, const Picture& p) {
    const auto* s = reinterpret_cast<const kv::SpriteElement*>(p.uses.front().element);
    const double w = p.size.width, h = p.size.height;
    const double scale = s->texture_scale_y > 0 ? s->texture_scale_y : 1.0;
    // Texture pixels per degree of pitch: the y axis moves value x scale drawn
    // pixels, and the texture is drawn at its size divided by its scale.
    const double per_degree = p.row && p.row->has("ppd") ? p.row->number("ppd", 2) * scale
                              : s->y.scale != 0        ? std::fabs(s->y.scale) * scale
                                                       : 2.0 * scale;
    // The self-lit ball is shown at night as it is: drawn as dim as the host
    // dims the faces round it, its horizon and ladder in the lit colour.
    const double dim = p.lit ? kNightShare : 1.0;
    auto shade = [dim](int r, int g, int b) { return rgb(int(r * dim), int(g * dim), int(b * dim)); };
    cairo_rectangle(cr, 0, 0, w, h / 2);
    set(cr, shade(64, 140, 210));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h / 2, w, h / 2);
    set(cr, shade(130, 84, 46));
    cairo_fill(cr);
    set(cr, p.lit ? rgb(p.lit_ink.r, p.lit_ink.g, p.lit_ink.b) : rgb(244, 244, 240));
    cairo_set_line_width(cr, std::max(1.0, 2 * scale));
    cairo_move_to(cr, 0, h / 2);
    cairo_line_to(cr, w, h / 2);
    cairo_stroke(cr);
    font(cr, std::max(6.0, 10 * scale));
    for (int deg = -90; deg <= 90; deg += 5) {
        if (deg == 0) continue;
        const double y = h / 2 - deg * per_degree;
        if (y < 0 || y > h) continue;
        const double half = (deg % 10 == 0 ? 0.16 : 0.08) * w;
        cairo_set_line_width(cr, std::max(1.0, scale * 1.5));
        cairo_move_to(cr, w / 2 - half, y);
        cairo_line_to(cr, w / 2 + half, y);
        cairo_stroke(cr);
        if (deg % 10 == 0) {
            const std::string t = std::to_string(std::abs(deg));
            centred_text(cr, t, w / 2 - half - 10 * scale, y);
            centred_text(cr, t, w / 2 + half + 10 * scale, y);
        }
    }
}

void draw_card(cairo_t* cr, const Picture& p, const Look& lk) {
    const double w = p.size.width, h = p.size.height;
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 0.5;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    set(cr, lk.dial);
    cairo_fill(cr);
    set(cr, lk.ink);
    if (!p.uses.empty() && p.uses.front().element->kind == kv::kNeedle) {
        // A card turned as a needle: its marks crisp, in the one ink colour
        // (a needle shown self-lit draws in the lit colour, unblended).
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_t* crisp = cairo_font_options_create();
        cairo_font_options_set_antialias(crisp, CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(cr, crisp);
        cairo_font_options_destroy(crisp);
    }
    font(cr, std::max(6.0, r * 0.12));
    static const char* kNames[] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
    for (int deg = 0; deg < 360; deg += 5) {
        const double a = deg * kPi / 180 - kPi / 2;  // 0 at 12 o'clock, clockwise
        const double len = deg % 10 == 0 ? r * 0.12 : r * 0.06;
        cairo_set_line_width(cr, std::max(1.0, r * 0.012));
        cairo_move_to(cr, cx + (r - 1) * std::cos(a), cy + (r - 1) * std::sin(a));
        cairo_line_to(cr, cx + (r - 1 - len) * std::cos(a), cy + (r - 1 - len) * std::sin(a));
        cairo_stroke(cr);
        if (deg % 30 == 0) {
            cairo_save(cr);
            cairo_translate(cr, cx + (r * 0.74) * std::cos(a), cy + (r * 0.74) * std::sin(a));
            cairo_rotate(cr, a + kPi / 2);
            centred_text(cr, kNames[deg / 30], 0, 0);
            cairo_restore(cr);
        }
    }
    // A card turning round a smaller face under it is a ring: clear inside.
    if (p.row && p.row->has("hole")) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, cx, cy, p.row->number("hole", 0), 0, 2 * kPi);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

}  // namespace

std::string lens_text(const std::string& label) {
    std::istringstream in(label);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    // Words that name the kind of part, not what it shows.
    static const char* kDrop[] = {"Light", "Indicator", "Switch", "Warning", "Button"};
    while (words.size() > 1 && std::find(std::begin(kDrop), std::end(kDrop), words.back()) != std::end(kDrop))
        words.pop_back();
    std::string out;
    for (auto& w : words) {
        std::transform(w.begin(), w.end(), w.begin(), ::toupper);
        out += (out.empty() ? "" : " ") + w;
    }
    return out;
}

Image8 render(const Picture& p) {
    if (p.size.width <= 0 || p.size.height <= 0) throw std::runtime_error("picture without a size");
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.size.width, p.size.height),
                    cairo_surface_destroy);
    Context ctx(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = ctx.get();
    // Every style leaves what it does not draw fully transparent: pure black.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Look lk = look(p.lit, p.lit_ink);
    if (p.lit_colour) lk.ink = rgb(p.lit_ink.r, p.lit_ink.g, p.lit_ink.b);  // shown self-lit at night
    const std::string& s = p.style;
    const uint32_t kind = p.uses.empty() ? kv::kStaticImage : p.uses.front().element->kind;
    // A face of several frames (one per lighting level) is lit in the frames
    // whose order= word says night or lit, turned up where it says bright.
    const bool lit_frame = p.frames > 1 && p.row && p.row->has("order") &&
                           (has_word(frame_state(p, {}), "night") || has_word(frame_state(p, {}), "lit"));
    const bool bright_frame = lit_frame && has_word(frame_state(p, {}), "bright");
    if (s == "panel") draw_panel(cr, p, p.lit || lit_frame, bright_frame);
    else if (s == "panel-lit") draw_panel(cr, p, true);
    else if (s == "dial") {
        // One face per frame, each with the scales of the needles shown with it.
        const Look dl = look(p.lit || lit_frame, p.lit_ink);
        const std::vector<DialFace> faces = dial_faces(p);
        for (const DialFace& d : faces) draw_dial(cr, d, dl, true);
        for (const DialFace& d : faces) draw_dial(cr, d, dl, false);
    }
    else if (s == "blank") {
    } else if (s == "wheel") draw_wheel(cr, p, p.frame == 1 || p.lit);
    else if (s == "lamp") draw_lamp(cr, p);
    else if (s == "needle") draw_needle(cr, p, lk, p.row && p.row->has("up"));
    else if (s == "pointer-up") draw_needle(cr, p, lk, true);
    else if (s == "knob") draw_knob(cr, p, lk);
    else if (s == "valve") draw_valve(cr, p, lk);
    else if (s == "toggle") draw_toggle(cr, p);
    else if (s == "guard") draw_guard(cr, p);
    else if (s == "button") draw_button(cr, p);
    else if (s == "fire-handle") draw_fire_handle(cr, p);
    else if (s == "drum" && kind == kv::kMovingImage) draw_drum(cr, p, lk);
    else if (s == "window") draw_window(cr, p);
    else if (s == "ball" && kind == kv::kSprite) draw_ball(cr, p);
    else if (s == "card") draw_card(cr, p, lk);
    else if (s == "bezel") draw_bezel(cr, p);
    else if (s == "plate" || s == "drum" || s == "ball") draw_plate(cr, p, lit_frame ? look(true, p.lit_ink) : lk);
    else if (s == "lever") draw_lever(cr, p, lk);
    else if (s == "bar") draw_bar(cr, p, lk);
    else if (s == "backdrop") {
        set(cr, lk.dial);
        cairo_paint(cr);
    } else if (s == "digit") draw_digit(cr, p, lk);
    else if (s == "dot") draw_dot(cr, p, lk);
    else throw std::runtime_error("no drawing for style '" + s + "'");
    return quantise(surface.get());
}

}  // namespace kvart
