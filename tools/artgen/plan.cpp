/*
 * Decides for each bitmap id a module uses what picture has to be drawn: its role, style, size,
 * label and the dial marks on it. Planner walks the elements of all gauges, gathers them by bitmap
 * id in the plan's pictures and keeps their drawing order in placed_. Later passes fill in those
 * pictures, with manifest rows taking precedence over what the elements suggest. The passes build
 * on each other, so their order in run() matters. plan_module hands the result to lay_out as the
 * last step.
 */
#include "plan.h"

#include "host/lighting.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <stdexcept>

namespace kvart {

// These names go into the warning texts; a value outside the listed roles comes out as "?".
const char* role_name(Role r) {
    switch (r) {
        case Role::Background: return "background";
        case Role::Overlay: return "lit overlay";
        case Role::Needle: return "needle";
        case Role::Icon: return "icon frame";
        case Role::Slider: return "slider";
        case Role::MovingPicture: return "moving picture";
        case Role::MovingWindow: return "moving-image window";
        case Role::SpriteTexture: return "sprite texture";
        case Role::SpriteWindow: return "sprite window";
    }
    return "?";
}

// Everything from the first '%' on is dropped, then trailing spaces, colons and commas: "Altitude:
// %d ft" becomes "Altitude". Null, or a text that starts with a placeholder, gives "".
std::string plain_tooltip(const char* text) {
    if (!text) return "";
    std::string s(text);
    const size_t pct = s.find('%');
    if (pct != std::string::npos) s.erase(pct);
    while (!s.empty() && (s.back() == ' ' || s.back() == ':' || s.back() == ',')) s.pop_back();
    return s;
}

// Picks the tooltip whose area shares the most pixels with the given rectangle. On a tie the
// earlier area stays, and areas whose text comes out empty don't compete. The result is "" when
// nothing overlaps.
std::string tooltip_over(kvhost::Gauge& gauge, int32_t x, int32_t y, int32_t w, int32_t h) {
    std::string best;
    int64_t best_area = 0;
    for (const auto& t : gauge.tooltip_areas()) {
        if (t.width == 0 && t.height == 0) continue;  // the whole gauge says nothing about one part
        const int64_t ix = std::min(x + w, t.x + t.width) - std::max(x, t.x);
        const int64_t iy = std::min(y + h, t.y + t.height) - std::max(y, t.y);
        // Both must be tested before multiplying: two negative overlaps would give a positive
        // area.
        if (ix <= 0 || iy <= 0) continue;
        const std::string text = plain_tooltip(t.tooltip->handler.text);
        if (ix * iy > best_area && !text.empty()) best = text, best_area = ix * iy;
    }
    return best;
}

// An empty box is neutral here. Without the two tests its corner would stretch the union towards
// it.
Box Box::unite(const Box& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
}

// Boxes that merely share an edge don't meet and give the empty box, not one of zero width.
Box Box::meet(const Box& o) const {
    const double l = std::max(x, o.x), t = std::max(y, o.y);
    const double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

// A plain obstacle is its box. A round one is a disc of radius r with an inner radius left free,
// and may be cut down to the angles a0 to a1.
bool Obstacle::hits(const Box& b) const {
    if (!round) return box.intersects(b);
    // (nx, ny) is the box's point nearest the centre, or the centre itself if the box holds it;
    // far is the distance to the farthest corner. The box can touch the ring only if the nearest
    // point is inside r and the farthest is beyond the hole, so a box lying wholly in the hole
    // doesn't hit.
    const double nx = std::clamp(cx, b.x, b.right()), ny = std::clamp(cy, b.y, b.bottom());
    const double far = std::hypot(std::max(std::fabs(b.x - cx), std::fabs(b.right() - cx)),
                                  std::max(std::fabs(b.y - cy), std::fabs(b.bottom() - cy)));
    if (!(std::hypot(nx - cx, ny - cy) < r && far > hole)) return false;
    if (!sector || a1 - a0 >= 2 * 3.14159265358979323846) return true;
    // The box's points on a half-pixel grid, edges included: one inside the
    // sector's ring and angles hits.
    const int nxs = std::max(1, int(std::ceil(b.w * 2))), nys = std::max(1, int(std::ceil(b.h * 2)));
    // A box 3 wide has 6 steps and so 7 columns of points. At least one step is taken each way,
    // which keeps both edges in the test for a very thin box.
    for (int i = 0; i <= nxs; ++i)
        for (int j = 0; j <= nys; ++j) {
            const double x = b.x + b.w * i / nxs - cx, y = b.y + b.h * j / nys - cy;
            const double d = std::hypot(x, y);
            if (d >= r || d <= hole) continue;
            // atan2 answers between -pi and pi, while a sector may run past pi. For a0 = 3 and a1
            // = 4, an angle of -3 is raised by one turn to about 3.28 and so hits.
            double a = std::atan2(y, x);
            while (a < a0) a += 2 * 3.14159265358979323846;
            if (a <= a1) return true;
        }
    return false;
}

// Defined with the layout.
void lay_out(kvhost::Module& module, Plan& plan);

namespace {

// The smallest control box of the gauge holding the point, or an empty box.
Box frame_round(kvhost::Gauge& g, double x, double y) {
    Box best;
    for (const auto& t : g.tooltip_areas()) {
        if (t.width == 0 && t.height == 0) continue;
        const Box b{double(t.x), double(t.y), double(t.width), double(t.height)};
        // Points on any edge count as inside, unlike the face tests in the planner, which leave
        // out the right and bottom edges.
        if (x < b.x || y < b.y || x > b.right() || y > b.bottom()) continue;
        // With a 20x20 box inside a 100x100 one, a point in both gets the smaller. The empty test
        // lets the first match in.
        if (best.empty() || b.w * b.h < best.w * best.h) best = b;
    }
    return best;
}

// An area of zero size stands for the whole gauge, so it doesn't count as a control box.
bool has_boxes(kvhost::Gauge& g) {
    for (const auto& t : g.tooltip_areas())
        if (t.width != 0 || t.height != 0) return true;
    return false;
}

// One element at one place in a gauge. The pointers are borrowed from the module, and parent is
// null for an element at depth 0.
struct Placed {
    kvhost::Gauge* gauge;
    kv::ElementHeader* e;
    kv::ElementHeader* parent;
    size_t order;  // drawing order within its gauge
};

// Only statics qualify. Flags of other kinds can differ between updates, and mode_dials() reads a
// needle's hidden flag after each one for that reason.
bool hidden_for_good(const kv::ElementHeader* e) {
    // A static never changes its flags: hidden in the record means never drawn.
    return e->kind == kv::kStaticImage && (e->image_flags & kv::kHidden);
}

std::vector<std::string> split_words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The words of the first label that every other label holds too: one lamp
// bitmap serving four generators reads "Generator Failed Light".
std::string common_label(const std::vector<std::string>& labels) {
    // Empty labels are set aside first, so a use without a tooltip doesn't wipe out the words the
    // others share.
    std::vector<std::string> present;
    for (const auto& l : labels)
        if (!l.empty()) present.push_back(l);
    if (present.empty()) return "";
    std::string out;
    for (const auto& w : split_words(present[0])) {
        bool everywhere = true;
        for (size_t i = 1; i < present.size() && everywhere; ++i) {
            const auto other = split_words(present[i]);
            everywhere = std::find(other.begin(), other.end(), w) != other.end();
        }
        // Words keep the order of the first label. "Pump 1 Switch" and "Pump 2 Switch" give "Pump
        // Switch"; labels with no common word fall back to the first one whole.
        if (everywhere) out += (out.empty() ? "" : " ") + w;
    }
    return out.empty() ? present[0] : out;
}

// Fills one Plan from one module. The passes append uses, marks and warnings to the plan, so run()
// is meant to be called once for each plan.
class Planner {
public:
    Planner(kvhost::Module& module, Plan& plan) : module_(module), plan_(plan) {}

    // Styles come first because sizing looks at them. Overlays are sized after the rest since they
    // copy the size of the picture beneath. Labels and icon frames need final sizes, and the three
    // dial passes also need the needle lengths that sizing finds.
    void run() {
        collect();
        for (auto& [id, p] : plan_.pictures) style(p);
        for (auto& [id, p] : plan_.pictures)
            if (p.role != Role::Overlay) size(p);
        for (auto& [id, p] : plan_.pictures)
            if (p.role == Role::Overlay) size(p);
        for (auto& [id, p] : plan_.pictures) label(p);
        for (auto& [id, p] : plan_.pictures)
            if (p.role == Role::Icon) icon_frame(p);
        dials();
        faces_over();
        mode_dials();
        // Without a "lit" setting parse_colour gets "" and returns nullopt, so the plan keeps the
        // colour it started with.
        if (const auto c = parse_colour(plan_.manifest.setting("lit", ""))) plan_.lit = {(*c)[0], (*c)[1], (*c)[2]};
        for (auto& [id, p] : plan_.pictures) p.lit_ink = plan_.lit;
    }

private:
    const ArtRow* row(uint32_t id) const { return plan_.manifest.find(id); }

    void warn(const Picture& p, const std::string& what) {
        plan_.warnings.push_back(plan_.module + " bitmap " + std::to_string(p.id) + " (" + role_name(p.role) +
                                 "): " + what);
    }

    // Records one id for one role. An invisible sizing background gives way to
    // the icon that shares its id (the wheel gauges draw only their icon).
    void add(uint32_t id, uint32_t base, Role role, const Placed& at, uint32_t frame, uint32_t frames) {
        // try_emplace leaves a known id untouched and tells through fresh which case applies.
        auto [it, fresh] = plan_.pictures.try_emplace(id);
        Picture& p = it->second;
        const Use use{at.gauge, at.e, at.parent};
        // A static that is hidden for good shows nothing, so its claim on the id is weak: any
        // other role may take the id over, whichever of them comes first.
        const bool weak_new = role == Role::Background && hidden_for_good(at.e);
        if (fresh) {
            p.id = id, p.base = base, p.role = role, p.frame = frame, p.frames = frames;
            p.lit = (at.e->image_flags & kv::kSelfLit) != 0 && role != Role::Icon;
            p.uses.push_back(use);
            weak_[id] = weak_new;
            return;
        }
        // The same picture used again just gains a use. The base must match too: with an icon of
        // three frames at 100, id 102 is its last frame, and another icon based at 102 would clash
        // with it.
        if (p.role == role && p.base == base) {
            p.uses.push_back(use);
            return;
        }
        if (weak_new) return;
        // Starting from a fresh Picture also drops the uses of the hidden static, so sizing and
        // labelling don't look at them.
        if (weak_[id]) {  // the new role replaces the invisible background
            p = Picture{};
            p.id = id, p.base = base, p.role = role, p.frame = frame, p.frames = frames;
            p.lit = (at.e->image_flags & kv::kSelfLit) != 0 && role != Role::Icon;
            p.uses.push_back(use);
            weak_[id] = false;
            return;
        }
        plan_.warnings.push_back(plan_.module + " bitmap " + std::to_string(id) + " serves as " + role_name(p.role) +
                                 " and as " + role_name(role) + "; drawn as the first");
    }

    bool is_overlay(const Placed& at) const {
        if (at.e->kind != kv::kIcon) return false;
        const auto* icon = reinterpret_cast<const kv::IconElement*>(at.e);
        // A manifest row settles the matter either way. Without one, the icon must be a single
        // self-lit frame lying exactly on the corner of the static it belongs to, as a night face
        // lies on its day face.
        if (const ArtRow* r = row(at.e->bitmap)) return r->style == "panel-lit";
        return icon->frames == 1 && (at.e->image_flags & kv::kSelfLit) && at.parent &&
               at.parent->kind == kv::kStaticImage && at.parent->x == at.e->x && at.parent->y == at.e->y;
    }

    // Walks each gauge's elements in drawing order, noting them in placed_ and claiming the bitmap
    // ids they use. Later passes search placed_ backwards to find what lies under a needle.
    void collect() {
        for (kvhost::Gauge* g : module_.gauges()) {
            std::vector<kv::ElementHeader*> stack;
            size_t order = 0;
            for (auto [e, depth] : g->elements()) {
                // Cutting the stack to the element's depth leaves just its ancestors, with the
                // parent on top. For depths 0, 1, 2, 1 the fourth element cuts the stack back to
                // the root, which becomes its parent.
                stack.resize(size_t(depth));
                const Placed at{g, e, depth > 0 ? stack.back() : nullptr, order++};
                stack.push_back(e);
                placed_.push_back(at);
                const uint32_t b = e->bitmap;
                switch (e->kind) {
                    case kv::kStaticImage: add(b, b, Role::Background, at, 0, 1); break;
                    case kv::kNeedle: add(b, b, Role::Needle, at, 0, 1); break;
                    case kv::kSlider: add(b, b, Role::Slider, at, 0, 1); break;
                    case kv::kIcon: {
                        // A record with 0 frames still uses its own bitmap, so it counts as one.
                        // An icon at 200 with 3 frames claims 200, 201 and 202.
                        const uint32_t n = std::max<uint32_t>(1, reinterpret_cast<kv::IconElement*>(e)->frames);
                        if (is_overlay(at)) {  // one lit face per frame (lighting levels)
                            for (uint32_t k = 0; k < n; ++k) add(b + k, b, Role::Overlay, at, k, n);
                            break;
                        }
                        for (uint32_t k = 0; k < n; ++k) add(b + k, b, Role::Icon, at, k, n);
                        break;
                    }
                    case kv::kMovingImage:
                        // Moving images and sprites take two ids each: the picture at b and its
                        // window at b + 1. Both keep b as base, so one manifest row serves both.
                        add(b, b, Role::MovingPicture, at, 0, 1);
                        add(b + 1, b, Role::MovingWindow, at, 0, 1);
                        break;
                    case kv::kSprite:
                        add(b, b, Role::SpriteTexture, at, 0, 1);
                        add(b + 1, b, Role::SpriteWindow, at, 0, 1);
                        break;
                    default:
                        plan_.warnings.push_back(plan_.module + ": element of unknown kind " + std::to_string(e->kind));
                }
            }
        }
    }

    void style(Picture& p) {
        // Looking up by base gives all frames of an icon, and a window along with its picture, the
        // same row.
        p.row = row(p.base);
        if (p.role == Role::MovingWindow || p.role == Role::SpriteWindow) {
            // A bar moves over the instrument behind it: its window is clear glass.
            p.style = p.row && p.row->style == "bar" ? "blank" : "window";
            return;
        }
        if (p.row) {
            p.style = p.row->style;
            // The element's self-lit flag set p.lit earlier; the row can override it, and "day"
            // wins if both words are given.
            if (p.row->has("lit")) p.lit = true;
            if (p.row->has("day")) p.lit = false;
            return;
        }
        // There is a first use to read, since add() stores one whenever it creates a picture.
        const kv::ElementHeader* e = p.uses.front().element;
        switch (p.role) {
            case Role::Background: p.style = "panel"; break;
            case Role::Overlay: p.style = "panel-lit"; break;
            case Role::Needle: p.style = "needle"; break;
            case Role::Icon:
                // A lone self-lit frame is taken for a lamp and six frames for a toggle; other
                // icons become plates.
                p.style = (p.frames == 1 && (e->image_flags & kv::kSelfLit)) ? "lamp"
                          : p.frames == 6                                    ? "toggle"
                                                                             : "plate";
                break;
            case Role::Slider: p.style = "lever"; break;
            case Role::MovingPicture: p.style = "drum"; break;
            case Role::SpriteTexture:
                p.style = reinterpret_cast<const kv::SpriteElement*>(e)->y_callback ? "ball" : "card";
                break;
            default: p.style = "plate";
        }
    }

    Size derived_icon_size(const Picture& p) {
        // Toggles have a fixed size whatever box lies over them.
        if (p.style == "toggle") return {17, 41};
        // The tooltip box over the icon, from the icon's corner to the box's far edges.
        const Use& u = p.uses.front();
        for (const auto& t : u.gauge->tooltip_areas()) {
            if (t.width == 0 && t.height == 0) continue;
            // For a box at 100,50 of 30x40 and an icon at 102,53 this gives 28x37. The icon may
            // start up to 4 pixels left of or above the box. The first area that fits is used, and
            // 32x32 when none does.
            const int32_t w = t.x + t.width - u.element->x, h = t.y + t.height - u.element->y;
            if (u.element->x >= t.x - 4 && u.element->y >= t.y - 4 && w > 4 && h > 4 && w <= t.width + 4 &&
                h <= t.height + 4)
                return {w, h};
        }
        return {32, 32};
    }

    // Finds the needle's pivot, its length and its bitmap size. The length comes from the dial
    // points where there are any, and otherwise from the bitmap.
    void size_needle(Picture& p) {
        const kv::ElementHeader* e = p.uses.front().element;
        p.pivot_x = e->offset_x;
        p.pivot_y = e->offset_y;
        // The reach is the farthest dial point from the pivot over all uses, because one bitmap
        // has to serve them all.
        double reach = 0;
        for (const Use& u : p.uses) {
            const auto* n = reinterpret_cast<const kv::NeedleElement*>(u.element);
            if (!n->table) continue;
            p.tabled = true;
            // At most 16 table entries are read, here and in the loops that place the dial marks,
            // whatever the record's count says.
            for (uint32_t i = 0; i < n->table_entries && i < 16; ++i)
                reach = std::max(reach, std::hypot(n->table[i].x - u.element->x, n->table[i].y - u.element->y));
        }
        // The tip stops a pixel short of the farthest point: one needle serves
        // dials of slightly different radii, and the scale arc just beyond
        // the tip must still fit the smallest frame.
        if (reach > 8) reach -= 1;
        // The row's length replaces the measured one as given, without the pixel taken off; a
        // malformed value leaves the measured reach.
        if (p.row && p.row->has("length")) reach = p.row->number("length", reach);
        if (p.row && p.row->size) {
            p.size = *p.row->size;
        } else if (reach > 0 && p.style == "needle") {
            const int32_t tip = int32_t(std::lround(reach));
            // The needle points right from its pivot. With pivot 10,5 and a reach of 49 the bitmap
            // is 60x11: 10 pixels behind the pivot, the pivot's own column and 49 ahead, with 5
            // rows on either side.
            p.size = {std::max(p.pivot_x, 0) + tip + 1, 2 * std::max(p.pivot_y, 1) + 1};
        } else if (p.pivot_x > 0 && p.pivot_y > 0) {
            // Puts the pivot in the exact middle: pivot 8,20 gives 17x41.
            p.size = {2 * p.pivot_x + 1, 2 * p.pivot_y + 1};
        } else {
            warn(p, "no size in the manifest and no pivot to size it by; 16x16");
            p.size = {16, 16};
        }
        // With no dial points and no length in the row, the bitmap sets the reach. A 60 wide
        // "needle" with pivot 10 reaches 49, to its last column; other styles point up, so they
        // reach pivot_y to the top row.
        if (reach <= 0) {
            // Untabled: as long as the bitmap allows from the pivot.
            reach = p.style == "needle" ? p.size.width - 1 - p.pivot_x : p.pivot_y;
        }
        p.length = reach;
    }

    // Sizes both halves of a moving image. The window has to be known first because the picture is
    // measured in whole windows.
    void size_moving(Picture& p) {
        const auto* m = reinterpret_cast<const kv::MovingImageElement*>(p.uses.front().element);
        std::optional<Size> window;
        // The window option comes first, and the row's plain size serves when it is missing.
        if (p.row) window = p.row->size_option("window") ? p.row->size_option("window") : p.row->size;
        if (!window) {
            warn(p, "no window size in the manifest; 16x16");
            window = Size{16, 16};
        }
        if (p.role == Role::MovingWindow) {
            p.size = *window;
            return;
        }
        if (auto strip = p.row ? p.row->size_option("strip") : std::nullopt) {
            p.size = *strip;
            return;
        }
        // The travel, rounded up, plus one for the cell at the start: from 0 to 9 gives 10 cells,
        // and 2.5 gives 4. The 1e-9 stops a rounding error just above 9 from adding an eleventh
        // cell. The count stays within 1 to 64.
        auto cells = [](double a, double b) { return std::clamp(int32_t(std::ceil(std::fabs(b - a) - 1e-9)) + 1, 1, 64); };
        p.size = *window;
        // An axis is stretched only if the image travels along it. A window 20 high with 10 cells
        // gives a strip 200 high.
        if (m->y_start != m->y_end) p.size.height = window->height * cells(m->y_start, m->y_end);
        if (m->x_start != m->x_end) p.size.width = window->width * cells(m->x_start, m->x_end);
        p.size.height = std::min(p.size.height, 8192);
        p.size.width = std::min(p.size.width, 8192);
    }

    // The row's size is the texture and its window option is the window. Either can be worked out
    // from the other through the scale, and a scale that is not positive counts as 1.
    void size_sprite(Picture& p) {
        const auto* s = reinterpret_cast<const kv::SpriteElement*>(p.uses.front().element);
        const double scale = s->texture_scale_x > 0 ? s->texture_scale_x : 1.0;
        std::optional<Size> texture = p.row ? p.row->size : std::nullopt;
        std::optional<Size> window = p.row ? p.row->size_option("window") : std::nullopt;
        // A 100x80 window at scale 2.5 needs a 250x200 texture.
        if (!texture && window)
            texture = Size{int32_t(std::lround(window->width * scale)), int32_t(std::lround(window->height * scale))};
        if (!texture) {
            warn(p, "no texture size in the manifest; 256x256");
            texture = Size{256, 256};
        }
        // texture is set by now, from the row, the window or the default, so the window can be
        // derived from it. Deriving both in each call keeps the two pictures consistent.
        if (!window)
            window = Size{int32_t(std::lround(texture->width / scale)), int32_t(std::lround(texture->height / scale))};
        p.size = p.role == Role::SpriteTexture ? *texture : *window;
    }

    // Roles with two-part or pivot-based sizes have their own methods. For the rest the manifest's
    // size wins, and what follows is the fallback for each role.
    void size(Picture& p) {
        switch (p.role) {
            case Role::Needle: size_needle(p); return;
            case Role::MovingPicture:
            case Role::MovingWindow: size_moving(p); return;
            case Role::SpriteTexture:
            case Role::SpriteWindow: size_sprite(p); return;
            default: break;
        }
        if (p.row && p.row->size) {
            p.size = *p.row->size;
        } else if (p.role == Role::Overlay) {
            // run() sizes backgrounds before overlays, so the parent's size is normally there to
            // copy. A width of 0 means it is not, and the gauge's extent is used.
            const Use& u = p.uses.front();
            auto it = plan_.pictures.find(u.parent ? u.parent->bitmap : 0);
            if (it != plan_.pictures.end() && it->second.size.width > 0) p.size = it->second.size;
            else p.size = gauge_extent(*u.gauge);
        } else if (p.role == Role::Background) {
            p.size = gauge_extent(*p.uses.front().gauge);
            warn(p, "no size in the manifest; " + std::to_string(p.size.width) + "x" +
                        std::to_string(p.size.height) + " from the gauge's parts");
        } else if (p.role == Role::Icon) {
            p.size = derived_icon_size(p);
        } else {
            p.size = {32, 32};
        }
        // The origin is taken from the first use, even when several elements share the picture.
        if (p.role == Role::Background || p.role == Role::Overlay) {
            p.origin_x = p.uses.front().element->x;
            p.origin_y = p.uses.front().element->y;
        }
    }

    // The extent of everything placed on a gauge, for a background the
    // manifest does not size.
    Size gauge_extent(kvhost::Gauge& g) {
        // Starts from the gauge's own size and only grows, so a part that lies inside changes
        // nothing.
        Size s{g.width(), g.height()};
        auto grow = [&](int32_t x, int32_t y) { s.width = std::max(s.width, x), s.height = std::max(s.height, y); };
        for (const auto& a : g.areas()) grow(a.x + a.width, a.y + a.height);
        for (const auto& t : g.tooltip_areas()) grow(t.x + t.width, t.y + t.height);
        // The root is left out because it is usually the very background being sized. Other
        // elements count for at least 8x8, which also covers pictures whose size is still zero:
        // one at 100,40 pushes the extent to 108x48.
        for (auto [e, depth] : g.elements())
            if (depth > 0) {
                auto it = plan_.pictures.find(e->bitmap);
                const Size own = it != plan_.pictures.end() ? it->second.size : Size{};
                grow(e->x + std::max(own.width, 8), e->y + std::max(own.height, 8));
            }
        if (s.width <= 0 || s.height <= 0) s = {64, 64};
        return s;
    }

    // A label in the row is final and skips the search, which leaves the lens text unset too.
    // Otherwise each use is matched to a tooltip and the shared words are kept.
    void label(Picture& p) {
        if (p.row && p.row->has("label")) {
            p.label = p.row->option("label");
            return;
        }
        std::vector<std::string> labels;
        std::set<std::string> lenses;
        for (const Use& u : p.uses) {
            const kv::ElementHeader* e = u.element;
            int32_t x = e->x, y = e->y, w = p.size.width, h = p.size.height;
            // A needle's element position is its pivot, so the bitmap's corner lies back by the
            // pivot. With a known length the whole circle it can sweep is searched: a pivot at
            // 100,100 and length 40 give the square from 60,60 to 140,140.
            if (p.role == Role::Needle) {
                x = e->x - p.pivot_x, y = e->y - p.pivot_y;
                if (p.length > 0) x = e->x - int32_t(p.length), y = e->y - int32_t(p.length), w = h = int32_t(2 * p.length);
            }
            labels.push_back(tooltip_over(*u.gauge, x, y, w, h));
            const LegendRow* legend = plan_.manifest.legend(u.gauge->name(), labels.back());
            lenses.insert(legend ? legend->text : "");
        }
        p.label = common_label(labels);
        // The lens text is set only if all uses agree. A use without a legend row counts as "", so
        // it disagrees with one that has words.
        if (lenses.size() == 1) p.lens = *lenses.begin();
    }

    // The part of an icon's bitmap that lies inside its control's box wherever
    // the bitmap is used: a part drawn there sits in its frame at every use.
    void icon_frame(Picture& p) {
        // Kept in the bitmap's own pixels, starting with the whole bitmap and cut down by each
        // use.
        Box common{0, 0, double(p.size.width), double(p.size.height)};
        bool any = false;
        for (const Use& u : p.uses) {
            const kv::ElementHeader* e = u.element;
            const Box own{double(e->x), double(e->y), double(p.size.width), double(p.size.height)};
            Box best;
            double best_area = 0;
            for (const auto& t : u.gauge->tooltip_areas()) {
                if (t.width == 0 && t.height == 0) continue;
                const Box b{double(t.x), double(t.y), double(t.width), double(t.height)};
                const Box m = b.meet(own);
                if (m.w * m.h > best_area) best = b, best_area = m.w * m.h;
            }
            if (best.empty()) return;  // a use outside any box: the whole bitmap is free
            // Moves the control box into bitmap coordinates: an icon at 100,100 in a box at
            // 110,105 of 20x30 keeps the part from 10,5 of that size.
            common = common.meet({best.x - e->x, best.y - e->y, best.w, best.h});
            any = true;
        }
        // If the uses leave no common part, the frame box stays at its default, just as for a use
        // outside any box.
        if (any && !common.empty()) p.frame_box = common;
    }

    // Each tabled needle's dial points go on the faces under it: the last
    // visible static before it in drawing order whose picture holds its pivot,
    // and the last lit overlay between that static and the needle.
    void dials() {
        for (size_t i = 0; i < placed_.size(); ++i) {
            const Placed& at = placed_[i];
            if (at.e->kind != kv::kNeedle) continue;
            const auto* n = reinterpret_cast<const kv::NeedleElement*>(at.e);
            if (!n->table || n->table_entries == 0) continue;
            if (under_face_over(at)) continue;  // marked by faces_over()
            if (under_mode_face(at)) continue;  // marked by mode_dials()
            // at() finds an entry because collect() registered the bitmap of each needle it
            // placed.
            const Picture& needle = plan_.pictures.at(at.e->bitmap);
            const double reach = needle.length;
            // A marker pivoting outside its bitmap starts this far out.
            const double inner = std::max(0, -needle.pivot_x);
            // The day face first; a lit overlay counts only if it lies above that face.
            size_t above = 0;
            for (Role want : {Role::Background, Role::Overlay}) {
                // Walks back from the element just before the needle down to above itself, so the
                // nearest face underneath is found first. The test runs before the decrement,
                // which keeps the unsigned index from wrapping at 0.
                for (size_t j = i; j-- > above;) {
                    const Placed& f = placed_[j];
                    // placed_ holds the elements of all gauges in one list, so those of another
                    // gauge must be passed over.
                    if (f.gauge != at.gauge || hidden_for_good(f.e)) continue;
                    auto it = plan_.pictures.find(f.e->bitmap);
                    if (it == plan_.pictures.end() || it->second.role != want) continue;
                    Picture& face = it->second;
                    // The right and bottom edges are outside: on a face 100 wide at x = 20, pivots
                    // from 20 to 119 count.
                    if (at.e->x < f.e->x || at.e->y < f.e->y || at.e->x >= f.e->x + face.size.width ||
                        at.e->y >= f.e->y + face.size.height)
                        continue;
                    // A face holds the dial points too: a marker riding far from a
                    // pivot on a face's edge reads against the picture under both.
                    bool holds_points = true;
                    for (uint32_t k = 0; k < n->table_entries && k < 16; ++k)
                        holds_points = holds_points && n->table[k].x >= f.e->x && n->table[k].y >= f.e->y &&
                                       n->table[k].x < f.e->x + face.size.width && n->table[k].y < f.e->y + face.size.height;
                    if (!holds_points) continue;
                    // The control box is in gauge pixels and the marks are in face pixels, so a
                    // frame that was found is shifted by the face's corner.
                    Box frame = frame_round(*at.gauge, at.e->x, at.e->y);
                    if (!frame.empty()) frame.x -= f.e->x, frame.y -= f.e->y;
                    // A gauge with no control box at all (an instrument that is
                    // all dial): the face picture is the frame.
                    else if (!has_boxes(*at.gauge)) frame = {0, 0, double(face.size.width), double(face.size.height)};
                    // Every frame of a face carries the marks (an overlay has one per lighting level).
                    for (uint32_t k_frame = 0; k_frame < face.frames; ++k_frame) {
                        auto ft = plan_.pictures.find(f.e->bitmap + k_frame);
                        // The next id may be absent or belong to another picture after a clash in
                        // add(); marks must not land there.
                        if (ft == plan_.pictures.end() || ft->second.role != want || ft->second.base != face.base)
                            continue;
                        for (uint32_t k = 0; k < n->table_entries && k < 16; ++k)
                            ft->second.dials.push_back({double(n->table[k].x - f.e->x),
                                                        double(n->table[k].y - f.e->y), double(at.e->x - f.e->x),
                                                        double(at.e->y - f.e->y), n->table[k].value, reach, frame,
                                                        inner});
                    }
                    // The overlay search stops at this face, so a lit face buried under it gets no
                    // marks. With no day face found, above stays 0 and the search runs to the
                    // start.
                    if (want == Role::Background) above = j;
                    break;
                }
            }
        }
    }

    // The face icon of several frames (style `dial`) a needle is drawn over:
    // its parent, holding its pivot; or null.
    const Picture* mode_face_of(const Placed& at) const {
        // Only the direct parent is looked at, and it is the row's style that makes an icon a dial
        // face. size() must have run, as the pivot is tested against the picture's size.
        if (!at.parent || at.parent->kind != kv::kIcon) return nullptr;
        auto it = plan_.pictures.find(at.parent->bitmap);
        if (it == plan_.pictures.end() || it->second.style != "dial") return nullptr;
        const Picture& f = it->second;
        const kv::ElementHeader* i = at.parent;
        if (at.e->x < i->x || at.e->y < i->y || at.e->x >= i->x + f.size.width || at.e->y >= i->y + f.size.height)
            return nullptr;
        return &f;
    }
    bool under_mode_face(const Placed& at) const { return mode_face_of(at) != nullptr; }

    // A face icon of several frames (style `dial`) carries in each frame the
    // dial points of the needles drawn over it that show with that frame:
    // found by running the gauge with the integer cell that changes its frame
    // at 0, 1, 2, ..., by day and at night.
    void mode_dials() {
        // The values are pointers into placed_, so nothing may be added to that list while they
        // are in use.
        std::map<const kv::ElementHeader*, std::vector<const Placed*>> needles;  // face icon -> needles
        for (const Placed& at : placed_) {
            const auto* n = reinterpret_cast<const kv::NeedleElement*>(at.e);
            if (at.e->kind == kv::kNeedle && n->table && n->table_entries && mode_face_of(at))
                needles[at.parent].push_back(&at);
        }
        // Without such faces the gauges are not started and the host's cells stay as they are.
        if (needles.empty()) return;
        kvhost::Host& host = module_.host();
        auto gauges = module_.gauges();
        for (kvhost::Gauge* g : gauges) {
            // A gauge that has no width yet gets the size of its root's picture before it starts.
            if (g->width() == 0 && g->root()) {
                auto it = plan_.pictures.find(g->root()->bitmap);
                if (it != plan_.pictures.end()) g->set_size(it->second.size.width, it->second.size.height);
            }
            g->start();
        }
        // The whole module is updated each time, so a cell that one gauge computes from another's
        // is carried along.
        auto update = [&] {
            for (kvhost::Gauge* g : gauges) g->update();
        };
        std::vector<std::string> night;  // the lighting cells
        for (const std::string& c : host.requested_cells())
            if (kvhost::is_lighting_cell(c)) night.push_back(c);
        update();
        for (auto& [icon, over] : needles) {
            kvhost::Gauge* g = over.front()->gauge;
            const Picture& face = plan_.pictures.at(icon->bitmap);
            // The cells that change the face's frame, or none: then the one
            // frame every cell leaves it at.
            const double rest = g->state(icon).value[0];
            std::vector<std::string> drivers;
            for (const std::string& c : host.requested_cells()) {
                // Frames are stepped by whole numbers, so cells holding doubles are not tried.
                if (kvhost::cell_holds_double(c)) continue;
                // Each cell is raised by one, the face is compared with its resting frame, and the
                // cell is put back before the next is tried. That way a change can be laid to one
                // cell.
                const double before = host.cell_or(c, 0);
                host.set_cell(c, before + 1);
                update();
                if (g->state(icon).value[0] != rest) drivers.push_back(c);
                host.set_cell(c, before);
            }
            update();
            // The empty name stands for "no cell to set": the loop below then records the needles
            // showing with the frame the face already has.
            if (drivers.empty()) drivers.push_back("");
            // Several drivers, or day and night, can lead to the same frame. Remembering frame and
            // needle together keeps the marks from being added twice.
            std::set<std::pair<uint32_t, const Placed*>> marked;
            for (const std::string& c : drivers)
                for (int lit = 0; lit <= 1; ++lit)
                    for (uint32_t k = 0; k < face.frames; ++k) {
                        for (const std::string& n : night) host.set_cell(n, kvhost::lighting_value(n, lit));
                        if (!c.empty()) host.set_cell(c, k);
                        update();
                        const double shown = g->state(icon).value[0];
                        // What the gauge shows is used, not k, because a cell value needn't equal
                        // the frame number. Written this way round, the test also drops NaN.
                        if (!(shown >= 0 && shown < face.frames)) continue;
                        const uint32_t frame = uint32_t(shown);
                        // After the update a needle's hidden flag tells whether it shows with this
                        // frame; hidden ones leave no marks on it.
                        for (const Placed* at : over)
                            if (!(at->e->image_flags & kv::kHidden) && marked.insert({frame, at}).second)
                                mark(plan_.pictures.at(icon->bitmap + frame), *at, *icon);
                    }
            // Lighting goes back to day and the drivers to 0, so the next face is not probed at
            // night or with the last frame number still set.
            for (const std::string& n : night) host.set_cell(n, kvhost::lighting_value(n, 0));
            for (const std::string& c : drivers)
                if (!c.empty()) host.set_cell(c, 0);
            update();
        }
    }

    // A needle's dial points on a face picture placed at `at_face`.
    void mark(Picture& face, const Placed& at, const kv::ElementHeader& at_face) {
        // Points, pivot and frame are all moved into face pixels. If no control box holds the
        // pivot, the frame stays empty; the face itself is not used in its place as in dials().
        const auto* n = reinterpret_cast<const kv::NeedleElement*>(at.e);
        const Picture& needle = plan_.pictures.at(at.e->bitmap);
        Box frame = frame_round(*at.gauge, at.e->x, at.e->y);
        if (!frame.empty()) frame.x -= at_face.x, frame.y -= at_face.y;
        for (uint32_t k = 0; k < n->table_entries && k < 16; ++k)
            face.dials.push_back({double(n->table[k].x - at_face.x), double(n->table[k].y - at_face.y),
                                  double(at.e->x - at_face.x), double(at.e->y - at_face.y), n->table[k].value,
                                  needle.length, frame, double(std::max(0, -needle.pivot_x))});
    }

    // Whether a face drawn over the needles holds this needle's pivot.
    bool under_face_over(const Placed& at) const {
        // dials() asks this first, so a needle whose marks belong on a covering face doesn't also
        // mark the one beneath it.
        for (const auto& [id, face] : plan_.pictures) {
            if (!face.row || !face.row->has("over")) continue;
            for (const Use& u : face.uses)
                if (u.gauge == at.gauge && at.e->x >= u.element->x && at.e->y >= u.element->y &&
                    at.e->x < u.element->x + face.size.width && at.e->y < u.element->y + face.size.height)
                    return true;
        }
        return false;
    }

    // A face drawn over the needles (manifest option `over`): it carries the
    // dial points of every tabled needle of its gauge whose pivot it holds,
    // wherever the needle lies in drawing order, with the needle's extent so
    // that the face can leave the needle's sweep open.
    void faces_over() {
        for (auto& [id, face] : plan_.pictures) {
            if (!face.row || !face.row->has("over") || face.uses.empty()) continue;
            const Use& u = face.uses.front();
            for (const Placed& at : placed_) {
                if (at.gauge != u.gauge || at.e->kind != kv::kNeedle) continue;
                const auto* n = reinterpret_cast<const kv::NeedleElement*>(at.e);
                if (!n->table || n->table_entries == 0) continue;
                const Picture& needle = plan_.pictures.at(at.e->bitmap);
                const int32_t fx = u.element->x, fy = u.element->y;
                if (at.e->x < fx || at.e->y < fy || at.e->x >= fx + face.size.width || at.e->y >= fy + face.size.height)
                    continue;
                // Takes the farther of the needle's length and its bitmap's right end. With length
                // 45, width 60 and pivot 10 that is 49, so the opening clears the whole drawn
                // needle.
                const double reach = std::max(needle.length, double(needle.size.width - 1 - needle.pivot_x));
                const double inner = std::max(0, -needle.pivot_x);
                for (uint32_t k = 0; k < n->table_entries && k < 16; ++k)
                    face.dials.push_back({double(n->table[k].x - fx), double(n->table[k].y - fy), double(at.e->x - fx),
                                          double(at.e->y - fy), n->table[k].value, reach, Box{}, inner});
            }
        }
    }

    // Both are references, so the module and the plan must outlive the planner.
    kvhost::Module& module_;
    Plan& plan_;
    // Filled by collect() and left unchanged afterwards, with the elements of one gauge next to
    // each other in drawing order.
    std::vector<Placed> placed_;
    // True while an id is held only by a static that is hidden for good; add() clears it when a
    // visible role takes over.
    std::map<uint32_t, bool> weak_;
};

}  // namespace

// Planning is not purely a reading pass: for modules with "dial" faces it starts and updates the
// gauges and sets host cells.
Plan plan_module(kvhost::Module& module, const Manifest& manifest) {
    Plan plan;
    plan.module = module.name();
    // The copy has to be in place before the planner runs, because rows, legends and settings are
    // looked up in the plan's own manifest and the pictures point at those rows.
    plan.manifest = manifest;
    Planner(module, plan).run();
    lay_out(module, plan);
    return plan;
}

}  // namespace kvart
