// The words on every built module's gauges: engraved legends, selector
// position words and dial numerals stand clear of each other, inside their
// gauge, off every control's picture and large enough to read; dial faces lie
// inside their frames; everything lit at night shows the module's one lit
// colour.
//
// The generator's layout gives the boxes it placed; the pictures they must
// keep off are worked out here from the element records and the drawn
// bitmaps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "tests/art_support.h"
#include "tools/artgen/layout.h"
#include "tools/artgen/manifest.h"
#include "tools/artgen/plan.h"

namespace {

using kvart::Box;

std::string where(const Box& b) {
    return "(" + std::to_string(int(b.x)) + "," + std::to_string(int(b.y)) + " " + std::to_string(int(b.w)) + "x" +
           std::to_string(int(b.h)) + ")";
}

using kvtest::opaque;
using kvtest::pictures_of;
using kvtest::Shape;

struct Planned {
    std::unique_ptr<kvhost::Host> host;
    kvhost::Module* module;
    kvart::Plan plan;
};

Planned plan_of(const std::string& name, std::optional<kvart::Manifest> manifest = std::nullopt) {
    Planned p;
    p.host = std::make_unique<kvhost::Host>();
    p.module = &p.host->load(kvhost::Host::modules_dir() + "/" + name + ".so");
    p.plan = kvart::plan_module(*p.module, manifest ? *manifest : kvart::load_manifest(kvtest::manifest_dir(), name));
    return p;
}

// Layout faults the generator does not mend yet, one row each with what goes
// wrong; everything else of every module stays checked. Remove a row once the
// generator places the part right.
struct KnownLayoutFault {
    const char* module;
    const char* what;  // a legend's control, or a dial face as where() prints it
    const char* over;  // the picture the legend lies over (Shape::what), or ""
    const char* reason;
};
// None at present.
constexpr std::array<KnownLayoutFault, 0> kKnownLayoutFaults{};
bool known_layout_fault(const std::string& module, const std::string& what, const std::string& over = "") {
    for (const KnownLayoutFault& k : kKnownLayoutFaults)
        if (module == k.module && what == k.what && over == k.over) return true;
    return false;
}
// Numerals of dials that share one face among several tables or pointers,
// which the generator crowds: the faces round these pivots (gauge pixels).
struct KnownCrowdedFace {
    const char* module;
    double x, y;
    const char* reason;
};
// None at present.
constexpr std::array<KnownCrowdedFace, 0> kKnownCrowdedFaces{};
bool crowded_face(const std::string& module, const Box& face) {
    for (const KnownCrowdedFace& k : kKnownCrowdedFaces)
        if (module == k.module && face.contains({k.x, k.y, 0, 0})) return true;
    return false;
}

TEST(ArtLayout, EveryBuiltModulesLegendsStandApartInsideTheirGaugeOffEveryPictureAndLegible) {
    const auto modules = kvtest::built_modules();
    ASSERT_FALSE(modules.empty());
    size_t checked = 0;
    for (const std::string& name : modules) {
        SCOPED_TRACE(name);
        Planned p = plan_of(name);
        for (const kvart::GaugeLayout& l : p.plan.layouts) {
            SCOPED_TRACE("gauge " + l.gauge);
            kvhost::Gauge& g = p.module->gauge(l.gauge);
            const auto face = kvtest::drawn_picture(name, g.root()->bitmap);
            ASSERT_TRUE(face);
            const Box gauge_box{double(g.root()->x), double(g.root()->y), double(face->width), double(face->height)};
            const auto pictures = pictures_of(g, name);
            for (size_t i = 0; i < l.legends.size(); ++i) {
                const kvart::Legend& a = l.legends[i];
                SCOPED_TRACE("legend \"" + a.text + "\" of \"" + a.control + "\" at " + where(a.box));
                ++checked;
                EXPECT_TRUE(gauge_box.grown(-6).contains(a.box)) << "clipped by the gauge's edge or border";
                EXPECT_GE(kvart::cap_height(a.size), kvart::kMinLegendCap - 1e-6) << "size " << a.size;
                EXPECT_FALSE(a.lines.empty());
                for (size_t j = i + 1; j < l.legends.size(); ++j)
                    EXPECT_FALSE(a.box.intersects(l.legends[j].box))
                        << "runs into \"" << l.legends[j].text << "\" at " << where(l.legends[j].box);
                for (const Shape& s : pictures) {
                    if (known_layout_fault(name, a.control, s.what)) continue;
                    EXPECT_FALSE(s.hits(a.box)) << "lies over " << s.what;
                }
                // Dial faces as they are drawn: discs, bands or boxes. A
                // face title (a caption naming the whole gauge) may stand on
                // its dial, clear of every scale, numeral and needle.
                const bool title = a.control.rfind("@", 0) == 0 && a.owner.contains(gauge_box);
                for (const kvart::Obstacle& o : l.pictures) {
                    if (o.what.rfind("dial face", 0) != 0 || title) continue;
                    EXPECT_FALSE(o.hits(a.box)) << "lies over the " << o.what << " " << where(o.box);
                }
                if (title) {
                    for (const kvart::Numeral& n : l.numerals)
                        EXPECT_FALSE(n.box.intersects(a.box)) << "lies over the numeral " << n.text;
                    const kvart::Picture& bg = p.plan.pictures.at(g.root()->bitmap);
                    for (const kvart::DialFace& f : kvart::dial_faces(bg)) {
                        const auto [a0, a1] = kvart::scale_span(f);
                        const double in = std::min(f.tick_in, f.arc_r) - 1, out = std::max(f.tick_out, f.arc_r) + 1;
                        bool on_scale = false;
                        for (double y = a.box.y; y <= a.box.bottom(); y += 0.5)
                            for (double x = a.box.x; x <= a.box.right(); x += 0.5) {
                                const double dx = x - bg.origin_x - f.px, dy = y - bg.origin_y - f.py, d = std::hypot(dx, dy);
                                double t = std::atan2(dy, dx);
                                while (t < a0) t += 2 * M_PI;
                                on_scale = on_scale || (d >= in && d <= out && t <= a1);
                            }
                        EXPECT_FALSE(on_scale) << "lies over the scale round " << f.px << "," << f.py;
                    }
                }
                // A legend never crosses the frame of a control: it stands
                // outside it or, for its own or an enclosing box, wholly inside.
                for (const Box& f : l.frames) {
                    if (a.position) continue;
                    EXPECT_TRUE(!f.intersects(a.box) || f.contains(a.box)) << "crosses the frame " << where(f);
                }
            }
            // A caption row marked inside (a row's name between its counters)
            // stands in its box.
            for (const kvart::LegendRow& row : p.plan.manifest.legends) {
                if (!row.caption || !row.inside || (row.gauge != l.gauge && row.gauge != "*")) continue;
                const Box box{row.x, row.y, row.w, row.h};
                bool in = false;
                for (const kvart::Legend& a : l.legends) in = in || (a.control == row.tooltip && box.contains(a.box));
                EXPECT_TRUE(in) << "caption \"" << row.text << "\" not in its box " << where(box);
            }
            for (size_t i = 0; i < l.numerals.size(); ++i) {
                const kvart::Numeral& n = l.numerals[i];
                EXPECT_TRUE(n.face.contains(n.box)) << "numeral " << n.text << " at " << where(n.box) << " off its face";
                for (size_t j = i + 1; j < l.numerals.size(); ++j) {
                    if (crowded_face(name, n.face) && crowded_face(name, l.numerals[j].face)) continue;
                    EXPECT_FALSE(n.box.intersects(l.numerals[j].box))
                        << "numerals " << n.text << " and " << l.numerals[j].text << " on face " << where(n.face);
                }
            }
            // Faces sit inside the frame round their pivot, and inside the gauge.
            for (const Box& f : l.faces) {
                bool framed = false;
                for (const Box& fr : l.frames) framed = framed || fr.contains(f);
                if (known_layout_fault(name, where(f))) continue;
                EXPECT_TRUE(framed) << "dial face " << where(f) << " spills out of its frame";
                EXPECT_TRUE(gauge_box.contains(f)) << "dial face " << where(f) << " leaves the gauge";
            }
            for (const Box& f : l.frames)
                EXPECT_TRUE(gauge_box.contains(f)) << "frame " << where(f) << " leaves the gauge";
            // Frames of different instruments stand apart: two frames meet
            // only where one holds the other (a panel round its controls, a
            // dial's own frame round its box) or a small control's frame lies
            // mostly on an instrument's (a knob on its bezel).
            for (size_t i = 0; i < l.frames.size(); ++i)
                for (size_t j = i + 1; j < l.frames.size(); ++j) {
                    const Box& a = l.frames[i];
                    const Box& b = l.frames[j];
                    const Box m = a.meet(b);
                    const Box& small = a.w * a.h < b.w * b.h ? a : b;
                    const bool on_bezel = 2 * m.w * m.h > small.w * small.h;
                    EXPECT_TRUE(!a.intersects(b) || a.contains(b) || b.contains(a) || on_bezel)
                        << "frames " << where(a) << " and " << where(b) << " overlap";
                }
        }
    }
    EXPECT_GT(checked, 0u);
}

// A part whose bitmap is larger than its control's box both ways (a fire
// handle, a guard over its switch) draws inside that box: a handle drawn in
// the middle of its bitmap once covered its neighbour's panel.
TEST(ArtLayout, EveryBuiltModulesOversizedPartsDrawInsideTheirBox) {
    size_t checked = 0;
    for (const std::string& name : kvtest::built_modules()) {
        SCOPED_TRACE(name);
        kvhost::Host host;
        kvhost::Module& module = host.load(kvhost::Host::modules_dir() + "/" + name + ".so");
        for (kvhost::Gauge* g : module.gauges())
            for (auto [e, depth] : g->elements()) {
                if (e->kind != kv::kIcon) continue;
                const auto first = kvtest::drawn_picture(name, e->bitmap);
                if (!first) continue;
                const Box own{double(e->x), double(e->y), double(first->width), double(first->height)};
                Box box;
                double most = 0;
                for (const auto& t : g->tooltip_areas()) {
                    const Box b{double(t.x), double(t.y), double(t.width), double(t.height)};
                    const Box m = b.meet(own);
                    if (!b.empty() && m.w * m.h > most) box = b, most = m.w * m.h;
                }
                if (box.empty() || own.w <= box.w || own.h <= box.h) continue;
                // A lit overlay is the face itself.
                if (depth == 1 && e->x == g->root()->x && e->y == g->root()->y) {
                    const auto face = kvtest::drawn_picture(name, g->root()->bitmap);
                    if (face && face->width == first->width && face->height == first->height) continue;
                }
                const uint32_t frames = std::max(1u, reinterpret_cast<const kv::IconElement*>(e)->frames);
                for (uint32_t k = 0; k < frames; ++k) {
                    const auto img = kvtest::drawn_picture(name, e->bitmap + k);
                    ASSERT_TRUE(img);
                    const Box ink = opaque(*img);
                    if (ink.empty()) continue;
                    ++checked;
                    EXPECT_TRUE(box.grown(3).contains({e->x + ink.x, e->y + ink.y, ink.w, ink.h}))
                        << "bitmap " << e->bitmap + k << " at " << e->x << "," << e->y << " draws " << where(ink)
                        << " outside its box " << where(box);
                }
            }
    }
    EXPECT_GT(checked, 0u);
}

// A counter's decimal point stands between its digits, clear of them (the
// flight-engineer's right oil quantity once had its point over its units digit).
TEST(ArtLayout, CounterPointsStandClearOfTheirDigits) {
    size_t checked = 0;
    for (const std::string& name : kvtest::built_modules()) {
        SCOPED_TRACE(name);
        const kvart::Manifest manifest = kvart::load_manifest(kvtest::manifest_dir(), name);
        kvhost::Host host;
        kvhost::Module& module = host.load(kvhost::Host::modules_dir() + "/" + name + ".so");
        for (kvhost::Gauge* g : module.gauges()) {
            std::vector<Box> digits, points;
            for (auto [e, depth] : g->elements()) {
                const kvart::ArtRow* row = manifest.find(e->bitmap);
                if (!row || e->kind != kv::kIcon || (row->style != "digit" && row->style != "dot")) continue;
                const uint32_t frames = std::max(1u, reinterpret_cast<const kv::IconElement*>(e)->frames);
                Box ink;
                for (uint32_t k = 0; k < frames; ++k)
                    if (const auto img = kvtest::drawn_picture(name, e->bitmap + k)) ink = ink.unite(opaque(*img));
                if (ink.empty()) continue;
                (row->style == "dot" ? points : digits).push_back({e->x + ink.x, e->y + ink.y, ink.w, ink.h});
            }
            for (const Box& p : points) {
                ++checked;
                for (const Box& d : digits) EXPECT_FALSE(p.intersects(d)) << "point " << where(p) << " on digit " << where(d);
            }
        }
    }
    EXPECT_GT(checked, 0u);
}

// Each dial carries the numerals of its points where they fit: at least three
// on a scale of three or more distinct points (the AC meters once carried one).
TEST(ArtLayout, EveryBuiltModulesDialsNumberTheirScale) {
    for (const std::string& name : kvtest::built_modules()) {
        SCOPED_TRACE(name);
        Planned p = plan_of(name);
        for (const auto& [id, picture] : p.plan.pictures) {
            // Backgrounds, and face icons with a face per frame (their
            // numerals are not in the gauge's layout: checked apart here).
            const bool own = picture.style == "dial";
            if (picture.dials.empty() || (picture.role != kvart::Role::Background && !own)) continue;
            const auto faces = kvart::dial_faces(picture);
            for (const kvart::DialFace& f : faces) {
                std::set<std::pair<long, long>> distinct;
                for (const kvart::DialMark* m : f.marks) distinct.insert({std::lround(m->x), std::lround(m->y)});
                std::ostringstream at;
                at << "face " << id << " dial at " << f.px << "," << f.py;
                if (known_layout_fault(name, at.str())) continue;
                EXPECT_GE(f.numerals.size(), std::min<size_t>(3, distinct.size())) << at.str();
            }
            if (!own) continue;
            std::vector<kvart::Numeral> all;
            for (const kvart::DialFace& f : faces) all.insert(all.end(), f.numerals.begin(), f.numerals.end());
            for (size_t i = 0; i < all.size(); ++i) {
                EXPECT_TRUE(Box({0, 0, double(picture.size.width), double(picture.size.height)}).contains(all[i].box))
                    << "face " << id << ": numeral " << all[i].text << " off the picture";
                for (size_t j = i + 1; j < all.size(); ++j)
                    EXPECT_FALSE(all[i].box.intersects(all[j].box))
                        << "face " << id << ": numerals " << all[i].text << " and " << all[j].text;
            }
        }
    }
}

// The faces under needles without a table (the altimeters' `faces`) carry a
// numeral at every mark, on the disc, apart, and out from under every drum's
// window on the gauge (the altimeters' drums once covered their 3, 7 and 8).
TEST(ArtLayout, PlainFacesKeepEveryNumeralOnTheDiscAndOutOfTheDrumWindows) {
    size_t checked = 0;
    for (const std::string& name : kvtest::built_modules()) {
        SCOPED_TRACE(name);
        Planned p = plan_of(name);
        for (kvhost::Gauge* g : p.module->gauges()) {
            if (!g->root()) continue;
            const auto bg = p.plan.pictures.find(g->root()->bitmap);
            if (bg == p.plan.pictures.end()) continue;
            // Every drum's window, from the records and the drawn window bitmaps.
            std::vector<Box> windows;
            for (auto [e, depth] : g->elements()) {
                if (e->kind != kv::kMovingImage) continue;
                const auto img = kvtest::drawn_picture(name, e->bitmap + 1);
                ASSERT_TRUE(img) << e->bitmap + 1;
                windows.push_back({double(e->x), double(e->y), double(img->width), double(img->height)});
            }
            const kvart::Picture& face = bg->second;
            for (const kvart::PlainFace& f : kvart::plain_faces(face)) {
                ASSERT_EQ(f.numerals.size(), size_t(f.n));
                for (size_t i = 0; i < f.numerals.size(); ++i) {
                    const kvart::Numeral& n = f.numerals[i];
                    ++checked;
                    const Box at{n.box.x + face.origin_x, n.box.y + face.origin_y, n.box.w, n.box.h};
                    const std::string what = "numeral " + n.text + " " + where(at);
                    EXPECT_EQ(n.text, std::to_string(f.n == 12 && i == 0 ? 12 : i));
                    const double far = std::hypot(std::max(std::fabs(n.box.x - f.x), std::fabs(n.box.right() - f.x)),
                                                  std::max(std::fabs(n.box.y - f.y), std::fabs(n.box.bottom() - f.y)));
                    EXPECT_LE(far, f.r) << what << " leaves its disc";
                    EXPECT_GE(kvart::cap_height(n.size), 5.0) << what;
                    for (const Box& w : windows) EXPECT_FALSE(w.intersects(at)) << what << " under the drum window " << where(w);
                    for (size_t j = i + 1; j < f.numerals.size(); ++j)
                        EXPECT_FALSE(n.box.intersects(f.numerals[j].box)) << what << " on numeral " << f.numerals[j].text;
                }
            }
        }
    }
    EXPECT_GT(checked, 0u);
}

// A selector's legend row names its positions: each gets a word, or a warning says why not.
TEST(ArtLayout, SelectorsShowAWordAtEveryNamedPositionOrWarn) {
    for (const std::string& name : kvtest::built_modules()) {
        SCOPED_TRACE(name);
        Planned p = plan_of(name);
        for (const kvart::LegendRow& row : p.plan.manifest.legends) {
            if (row.positions.empty()) continue;
            size_t placed = 0, missing = 0;
            for (const kvart::GaugeLayout& l : p.plan.layouts) {
                for (const kvart::Legend& g : l.legends) placed += g.position && g.control == row.tooltip;
                for (const kvart::Legend& g : l.unplaced) missing += g.position && g.control == row.tooltip;
            }
            EXPECT_EQ(placed + missing, row.positions.size()) << row.tooltip;
            if (missing) {
                bool warned = false;
                for (const auto& w : p.plan.warnings) warned = warned || w.find(row.tooltip) != std::string::npos;
                EXPECT_TRUE(warned) << row.tooltip;
            }
        }
    }
}

TEST(ArtLayout, ALegendWithNoRoomIsLeftOutAndReported) {
    const auto modules = kvtest::built_modules();
    for (const std::string& name : modules) {
        Planned first = plan_of(name);
        if (first.plan.layouts.empty()) continue;
        const auto& placed = first.plan.layouts.front().legends;
        auto control = std::find_if(placed.begin(), placed.end(), [](const kvart::Legend& l) { return !l.position; });
        if (control == placed.end()) continue;
        const kvart::Legend victim = *control;
        kvart::Manifest m = first.plan.manifest;
        // One word wider than any gauge: no panel, however empty, has room.
        std::string huge;
        for (int i = 0; i < 80; ++i) huge += "VERYLONGWORD";
        // The control's row (a caption row stays one) with the huge word.
        kvart::LegendRow row{first.plan.layouts.front().gauge, victim.control, huge, {}, 0};
        for (const kvart::LegendRow& r : m.legends)
            if (r.tooltip == victim.control) row = r, row.text = huge, row.gauge = first.plan.layouts.front().gauge;
        std::erase_if(m.legends, [&](const kvart::LegendRow& r) { return r.tooltip == victim.control; });
        m.legends.push_back(row);
        Planned p = plan_of(name, m);
        const kvart::GaugeLayout& l = p.plan.layouts.front();
        for (const kvart::Legend& g : l.legends) {
            if (g.position) continue;  // the control's position words stay
            EXPECT_NE(g.control, victim.control);
        }
        ASSERT_EQ(l.unplaced.size(), first.plan.layouts.front().unplaced.size() + 1);
        bool warned = false;
        for (const auto& w : p.plan.warnings) warned = warned || w.find("no room for the legend \"VERYLONGWORD") != std::string::npos;
        EXPECT_TRUE(warned);
        return;
    }
    GTEST_SKIP() << "no built module has a legend";
}

bool bright(kvart::Rgb c) { return c.r + c.g + c.b > 450; }

// The colour most of a region's bright pixels have (the colour it is drawn
// in; edges blend into the ground), or 0 when nothing there is bright.
uint8_t drawn_colour(const kvart::Image8& img, const Box& region) {
    std::map<uint8_t, size_t> count;
    for (int32_t y = std::max(0, int32_t(region.y)); y < std::min(img.height, int32_t(std::ceil(region.bottom()))); ++y)
        for (int32_t x = std::max(0, int32_t(region.x)); x < std::min(img.width, int32_t(std::ceil(region.right()))); ++x)
            if (!img.transparent(x, y) && bright(img.rgb(x, y))) ++count[img.at(x, y)];
    uint8_t best = 0;
    size_t most = 0;
    for (auto [index, n] : count)
        if (n > most) best = index, most = n;
    return best;
}

// At night every needle and drum the module shows self-lit, and every legend
// of the lit faces, is drawn in the module's one lit colour (a drum's digits on
// its dark strip too: the navigator's altimeter drums are lit on a dark face).
TEST(ArtLayout, EveryBuiltModulesLitNeedlesAndLitLegendsShareOneColour) {
    for (const std::string& name : kvtest::built_modules()) {
        SCOPED_TRACE(name);
        const kvart::Manifest manifest = kvart::load_manifest(kvtest::manifest_dir(), name);
        kvart::LitColour c;
        if (const auto set = kvart::parse_colour(manifest.setting("lit"))) c = {(*set)[0], (*set)[1], (*set)[2]};
        const uint8_t lit = kvart::nearest_index({c.r, c.g, c.b});
        kvhost::Host host;
        host.art_dir = kvtest::art_dir();
        kvhost::Module& module = host.load(kvhost::Host::modules_dir() + "/" + name + ".so");
        for (kvhost::Gauge* g : module.gauges()) g->start();
        for (const std::string& cell : host.requested_cells())
            if (cell.find("Night") != std::string::npos) host.set_cell(cell, 1);
        for (kvhost::Gauge* g : module.gauges()) g->update();
        std::set<uint32_t> seen;
        for (kvhost::Gauge* g : module.gauges())
            for (auto [e, depth] : g->elements()) {
                const kvart::ArtRow* row = manifest.find(e->bitmap);
                const bool drum = e->kind == kv::kMovingImage && (!row || row->style == "drum");
                const bool turns = e->kind == kv::kNeedle || drum;
                if (!turns || !(e->image_flags & kv::kSelfLit) || (e->image_flags & kv::kHidden)) continue;
                if (!seen.insert(e->bitmap).second) continue;
                const auto img = kvtest::drawn_picture(name, e->bitmap);
                ASSERT_TRUE(img) << e->bitmap;
                if (e->kind == kv::kNeedle) {
                    EXPECT_EQ(drawn_colour(*img, {0, 0, double(img->width), double(img->height)}), lit)
                        << "lit needle " << e->bitmap << " is not drawn in the lit colour";
                    continue;
                }
                // A drum's small digits are mostly edge pixels, which the
                // palette rounds to warm cube colours and greys: its bright
                // strokes are warm and none has the day ink's white.
                const uint8_t day_ink = kvart::nearest_index({244, 244, 238});
                bool has_lit = false, white = false;
                for (int32_t y = 0; y < img->height; ++y)
                    for (int32_t x = 0; x < img->width; ++x) {
                        if (img->transparent(x, y)) continue;
                        const kvart::Rgb px = img->rgb(x, y);
                        has_lit = has_lit || (bright(px) && px.r > px.b + 24);
                        white = white || img->at(x, y) == day_ink;
                    }
                EXPECT_TRUE(has_lit) << "lit drum " << e->bitmap << " shows no digit in the lit colour";
                EXPECT_FALSE(white) << "lit drum " << e->bitmap << " has white digits";
            }
        // The lit faces' legends.
        Planned p = plan_of(name);
        for (const auto& [id, picture] : p.plan.pictures) {
            if (picture.role != kvart::Role::Overlay || picture.legends.empty()) continue;
            const auto img = kvtest::drawn_picture(name, id);
            ASSERT_TRUE(img);
            for (const kvart::Legend& l : picture.legends) {
                const Box local{l.box.x - picture.origin_x, l.box.y - picture.origin_y, l.box.w, l.box.h};
                EXPECT_EQ(drawn_colour(*img, local), lit) << "legend " << l.text << " on lit face " << id;
            }
        }
    }
}

}  // namespace
