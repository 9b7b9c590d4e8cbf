// Finding out what a gauge uses by operating it through the host (`cells`),
// and its action areas as `areas` lists them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include <filesystem>
#include <fstream>

#include "tools/panel/panel.h"

namespace kvpanel_tool {

namespace {

// The longest result is "0x" with eight digits and the terminator, 11 characters, so 16 bytes
// always hold it; 255 gives "0xff".
std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", v);
    return buf;
}

// Kinds without a case share the word "element", so differences(), which collects these words in a
// set, reports several of them as one.
const char* kind_name(uint32_t kind) {
    switch (kind) {
        case kv::kStaticImage: return "image";
        case kv::kNeedle: return "needle";
        case kv::kSlider: return "slider";
        case kv::kIcon: return "icon";
        case kv::kMovingImage: return "moving image";
        case kv::kSprite: return "sprite";
        default: return "element";
    }
}

// What the gauge shows: each element's draw operations, and the tooltips.
struct View {
    // The keys are element addresses, so two views can be compared only when both come from the
    // same loaded gauge.
    std::map<const kv::ElementHeader*, std::string> elements;
    // One entry for each tooltip area in area order, empty where no text is shown, so that equal
    // positions in two views mean the same area.
    std::vector<std::string> tooltips;
    std::map<const kv::ElementHeader*, Point> where;  // a point of each element: a needle's pivot, else its middle
    // `where` is left out: it only locates an element for instrument_at(), and the positions that
    // matter for the picture are already in the text of `elements`.
    bool operator==(const View& o) const { return elements == o.elements && tooltips == o.tooltips; }
};

// Turns the scene into text so that any change in a draw operation shows up as a string
// difference. An element that draws several operations gets them appended in scene order, each
// closed by ';'.
View view_of(kvhost::Gauge& g) {
    View v;
    for (const kvhost::DrawOp& op : g.scene().ops) {
        std::ostringstream o;
        o << op.window << ' ' << op.bitmap << ' ' << op.frame << ' ' << text_of(op.x) << ' ' << text_of(op.y) << ' '
          << text_of(op.angle) << ' ' << text_of(op.scale) << ' ' << op.lit << ' ' << op.clipped << ' '
          << text_of(op.clip_x) << ' ' << text_of(op.clip_y) << ' ' << text_of(op.clip_width) << ' '
          << text_of(op.clip_height) << ';';
        v.elements[op.element] += o.str();
        // Only the first operation of an element fixes its point; later ones add to its text
        // alone.
        if (!v.where.count(op.element)) {
            const bool pivot = op.kind == kv::kNeedle;
            // op.x is where the pivot lands, so the middle lies half the width less the pivot
            // offset away, scaled: x 50, width 20, pivot_x 4 and scale 2 give 50 + (10 - 4) * 2 =
            // 62. The angle is not taken into account.
            const double x = pivot ? op.x : op.x + (op.width / 2.0 - op.pivot_x) * op.scale;
            const double y = pivot ? op.y : op.y + (op.height / 2.0 - op.pivot_y) * op.scale;
            v.where[op.element] = {int32_t(std::lround(x)), int32_t(std::lround(y))};
        }
    }
    for (const kvhost::TooltipArea& t : g.tooltip_areas())
        v.tooltips.push_back(g.tooltip(t.x + t.width / 2, t.y + t.height / 2).value_or(""));
    return v;
}

// The elements whose drawing differs between two views.
std::set<const kv::ElementHeader*> changed_elements(const View& a, const View& b) {
    // The union of both views' elements, so that one drawn in only one of them is compared with ""
    // and counts as changed.
    std::set<const kv::ElementHeader*> all, out;
    for (const auto& [e, s] : a.elements) all.insert(e);
    for (const auto& [e, s] : b.elements) all.insert(e);
    for (const kv::ElementHeader* e : all) {
        auto i = a.elements.find(e), j = b.elements.find(e);
        const std::string x = i == a.elements.end() ? "" : i->second, y = j == b.elements.end() ? "" : j->second;
        if (x != y) out.insert(e);
    }
    return out;
}

// The element kinds (and "tooltip") that differ between two views.
std::set<std::string> differences(const View& a, const View& b) {
    // Empty exactly when the two views are equal, which discover() takes as the sign to try its
    // next probe value.
    std::set<std::string> out;
    for (const kv::ElementHeader* e : changed_elements(a, b)) out.insert(kind_name(e->kind));
    if (a.tooltips != b.tooltips) out.insert("tooltip");
    return out;
}

}  // namespace

// Replaces each numbered insert that has a format between two '!' with '#', so the words stay the
// same whatever value is shown: "Alt %1!d! ft" becomes "Alt # ft". A "%1" with no such pair after
// it is copied as it stands.
std::string tooltip_words(const char* text) {
    std::string out;
    for (const char* c = text; *c; ++c) {
        if (c[0] == '%' && c[1] >= '1' && c[1] <= '9') {
            const char* bang = std::strchr(c + 2, '!');
            const char* end = bang ? std::strchr(bang + 1, '!') : nullptr;
            if (end) {
                out += '#';
                // Leaves c on the closing '!'; the loop's ++c then steps past it.
                c = end;
                continue;
            }
        }
        out += *c;
    }
    return out;
}

namespace {

// The instrument at a point of the gauge: the text of the smallest tooltip
// area holding it (not one spanning the whole gauge); "" for none.
std::string instrument_at(kvhost::Gauge& g, Point p) {
    const kvhost::TooltipArea* best = nullptr;
    for (const kvhost::TooltipArea& t : g.tooltip_areas()) {
        // An area of no size stands for the whole gauge and would name no single instrument, and
        // one without a handler text has nothing to give.
        if (t.width <= 0 || t.height <= 0 || !t.tooltip || !t.tooltip->handler.text) continue;
        // The right and bottom edges are exclusive, and the sums are made in 64 bits so that a
        // large position plus size cannot overflow.
        if (p.x < t.x || p.y < t.y || int64_t(p.x) >= int64_t(t.x) + t.width || int64_t(p.y) >= int64_t(t.y) + t.height)
            continue;
        // Strictly smaller, so of two areas of equal size the earlier one stays. The products are
        // 64-bit for the same reason as the sums above.
        if (!best || int64_t(t.width) * t.height < int64_t(best->width) * best->height) best = &t;
    }
    return best ? tooltip_words(best->tooltip->handler.text) : "";
}

// Updates until the view rests.
View settled(kvhost::Gauge& g) { return settle(g, 64, view_of); }

// Merges what many steps and sessions find into one Use for each kind and name. changes() supplies
// the writes, traced() the reads of named and simulator variables, and take() hands over the
// sorted result at the end.
class Collector {
public:
    // Finds the entry or makes it. The reference points into a vector, so the next call that adds
    // an entry may invalidate it: finish with one Use before asking for another. `type` counts
    // only when the entry is made; later calls do not change it.
    Use& use(const std::string& kind, const std::string& name, const std::string& type) {
        // The size before the push is the position the new entry will get; for a known key emplace
        // changes nothing and returns the old position.
        auto [it, fresh] = index_.emplace(kind + '\n' + name, uses_.size());
        if (fresh) uses_.push_back({kind, name, type, {}, {}, kind == "cell" && is_lighting_cell(name), {}, {}, {}});
        return uses_[it->second];
    }
    // Keeps the order of first appearance and drops repeats, so a step that does the same thing in
    // several sessions is listed once.
    static void add(std::vector<std::string>& list, const std::string& how) {
        if (std::find(list.begin(), list.end(), how) == list.end()) list.push_back(how);
    }
    // Records what changed since `before` as writes made by step `step` of
    // the area named `area` (none: the gauge's start).
    void changes(kvhost::Host& h, const Snapshot& before, const std::string& area, const std::string& step) {
        // Gives for example "area 2 (Baro) click", or just "start" when no area is named.
        const std::string how = area.empty() ? step : area + " " + step;
        // Collected over the whole step and written after the loop, so a drag that sends one event
        // with 0, 40 and 100 gives the single line "0 to 100" instead of three.
        std::map<uint32_t, std::pair<double, double>> keys;  // lowest and highest value sent
        for (const Change& ch : changes_since(h, before)) {
            switch (ch.kind) {
                case Change::kCell: {
                    Use& u = use("cell", ch.name, cell_type(ch.name));
                    add(u.writes, how + ": " + text_of(ch.before) + " -> " + text_of(ch.value));
                    // The same write in structured form beside its text, also kept once only.
                    const CellWrite w{area, step, ch.before, ch.value};
                    if (std::find(u.cell_writes.begin(), u.cell_writes.end(), w) == u.cell_writes.end())
                        u.cell_writes.push_back(w);
                    break;
                }
                case Change::kNamed: add(use("named", ch.name, ch.units).writes, how + ": " + text_of(ch.value)); break;
                case Change::kKey: {
                    auto [it, fresh] = keys.emplace(ch.id, std::make_pair(ch.value, ch.value));
                    // Works for both outcomes of emplace: a fresh entry already holds the value as
                    // both ends, a known one is widened to include it.
                    it->second = {std::min(it->second.first, ch.value), std::max(it->second.second, ch.value)};
                    break;
                }
                case Change::kWindow:
                    add(use("window", std::to_string(ch.id), "panel window").writes,
                        how + ": " + (ch.open ? "open" : "close"));
                    break;
            }
        }
        for (const auto& [id, range] : keys)
            add(use("key", hex(id), "key event").writes,
                how + ": " + text_of(range.first) +
                    (range.first == range.second ? "" : " to " + text_of(range.second)));
    }
    // Named and simulator variables the gauge read or wrote while `how` ran.
    void traced(const kvhost::GaugeUsage& u, const std::string& how) {
        for (const auto& [name, units] : u.named_read) add(use("named", name, units).reads, how);
        // Only makes sure the variable has an entry with its units; the text of the write comes
        // from changes(), which knows the value.
        for (const auto& [name, units] : u.named_written) use("named", name, units);
        // A name that was looked up but neither read nor written gets an empty type, which
        // print_cells() shows as "-".
        for (const std::string& name : u.named_looked_up)
            if (!u.named_read.count(name) && !u.named_written.count(name)) use("named", name, "");
        for (int32_t id : u.sim_read) add(use("sim", std::to_string(id), "simulator variable").reads, how);
    }
    // The last call on a collector: uses_ is moved out while index_ keeps its old positions, so
    // use() must not follow.
    std::vector<Use> take() {
        std::vector<Use> out = std::move(uses_);
        // Kinds in a fixed order, names sorted within each.
        const std::vector<std::string> order = {"cell", "named", "sim", "key", "window"};
        // A kind missing from `order` ranks after the listed ones, as std::find then returns the
        // end.
        auto rank = [&](const Use& u) { return std::find(order.begin(), order.end(), u.kind) - order.begin(); };
        std::stable_sort(out.begin(), out.end(), [&](const Use& a, const Use& b) {
            if (rank(a) != rank(b)) return rank(a) < rank(b);
            // Simulator variables are named by decimal ids, so they are compared as numbers: 9
            // comes before 10, which text order would reverse.
            if (a.kind == "sim") return std::stol(a.name) < std::stol(b.name);
            return a.name < b.name;
        });
        return out;
    }

private:
    std::vector<Use> uses_;
    // Kind and name, joined by a line break, to the position in uses_. Positions stay valid when
    // the vector grows, where pointers would not.
    std::map<std::string, size_t> index_;
};

// Values a probe sets a cell to, until the gauge shows a difference.
constexpr double kIntProbes[] = {1, 2, 3, -1, 5, 10, 100};
// The order matters: discover() stops at the first value that changes the view. A cell that none
// of them moves gets no read entry from the probing.
constexpr double kRealProbes[] = {1, 2, 0.5, -1, 5, 10, 30, 100, 300, 1000, 3000, 10000};

// An area of 0 by 0 holds every point. Otherwise the far edges are exclusive: x 10 with width 5
// holds 10 to 14.
bool inside(const kvhost::MouseArea& a, Point p) {
    if (a.width == 0 && a.height == 0) return true;
    return p.x >= a.x && p.y >= a.y && int64_t(p.x) < int64_t(a.x) + a.width && int64_t(p.y) < int64_t(a.y) + a.height;
}

// Where an area is operated: its centre; for a whole-gauge area a point of
// the gauge in no other area.
Point centre_of(kvhost::Gauge& g, const kvhost::MouseArea& a) {
    const auto [w, h] = extent(g);
    if (!whole(g, a)) return {int32_t(a.x + a.width / 2), int32_t(a.y + a.height / 2)};
    // Searches a grid of about 40 steps each way, so a height of 200 tries y 1, 6, 11 and so on.
    // The max keeps the step at 1 for gauges under 40 pixels, where h / 40 is 0 and the loop would
    // never end.
    for (int32_t y = 1; y < h; y += std::max(1, h / 40))
        for (int32_t x = 1; x < w; x += std::max(1, w / 40)) {
            bool free = true;
            for (const kvhost::MouseArea& other : g.areas())
                if (!whole(g, other) && inside(other, {x, y})) free = false;
            if (free) return {x, y};
        }
    // Reached when the other areas cover every grid point; the middle of the gauge is then used
    // although another area may lie there.
    return {w / 2, h / 2};
}

// A point of the gauge just outside the area, if there is one.
std::optional<Point> outside_of(kvhost::Gauge& g, const kvhost::MouseArea& a) {
    if (whole(g, a)) return std::nullopt;
    const auto [w, h] = extent(g);
    const Point c = centre_of(g, a);
    // One pixel past the left, right, upper and lower edge, level with the centre. As the far
    // edges are exclusive, a.x + a.width is already outside.
    const Point tries[] = {
        {a.x - 1, c.y}, {int32_t(a.x + a.width), c.y}, {c.x, a.y - 1}, {c.x, int32_t(a.y + a.height)}};
    // An area at the left edge of the gauge has its first candidate at x -1, which is refused
    // here, and the right side is tried next. If no side has room, exercise() leaves out the
    // "leave" step.
    for (const Point p : tries)
        if (p.x >= 0 && p.y >= 0 && p.x < w && p.y < h && !inside(a, p)) return p;
    return std::nullopt;
}

std::string events_text(uint32_t events) {
    static const std::pair<uint32_t, const char*> kNames[] = {{kv::kEvClick, "click"},     {kv::kEvDrag, "drag"},
                                                              {kv::kEvMove, "move"},       {kv::kEvRepeat, "repeat"},
                                                              {kv::kEvRelease, "release"}, {kv::kEvLeave, "leave"}};
    // Names follow the table's order, as in "click+drag+release". Bits outside the table are not
    // named, and print_areas() therefore shows the raw value as well.
    std::string out;
    for (const auto& [bit, name] : kNames)
        if (events & bit) out += std::string(out.empty() ? "" : "+") + name;
    return out.empty() ? "none" : out;
}

// The tooltip is asked for at the centre point, so its text is the one for the gauge's present
// values and can differ after a step.
std::string area_name(kvhost::Gauge& g, size_t i) {
    const kvhost::MouseArea& a = g.areas()[i];
    const Point c = centre_of(g, a);
    const auto tip = g.tooltip(c.x, c.y);
    std::string out = "area " + area_label(i);
    if (whole(g, a))
        out += " (whole gauge)";
    else if (tip && !tip->empty())
        out += " (" + *tip + ")";
    return out;
}

// Operates area `i` of a freshly started gauge as its events allow and
// records what each step changed. Between steps the cells and named
// variables go back to their rest values (0, or the value `preset` gives),
// so that each step's writes show.
void exercise(const std::string& module, const std::string& gauge, size_t i, Collector& c,
              const std::vector<std::pair<int32_t, int32_t>>& sizes, const std::map<std::string, double>& preset,
              const std::optional<std::string>& parameter) {
    // A session of its own for each area, so nothing one area left behind, in the host or inside
    // the gauge, reaches the next.
    Session s;
    s.parameter = parameter;
    s.host.art_dir = "/nonexistent";  // nothing is drawn: the sizes are given
    // Must be in the module's table order, as layout_of() collects them.
    s.sizes = sizes;
    s.open(module, gauge, {});
    kvhost::Gauge& g = *s.gauge;
    kvhost::Host& h = s.host;
    for (const auto& [n, v] : preset)
        if (h.cell_registered(n)) h.set_cell(n, v);
    // Lets the gauge take in the preset before the rest values are recorded, so its reaction to
    // the preset is not counted as a write of the first step.
    if (!preset.empty()) g.update();
    const kvhost::MouseArea& a = g.areas()[i];
    const uint32_t ev = a.rect->events;
    // Taken once before any step, so every record of this area carries the same name even if its
    // tooltip text changes with the values.
    const std::string name = area_name(g, i);
    const Snapshot rest = snapshot(h);
    std::map<std::string, double> named_rest;
    for (const std::string& n : h.named_names()) named_rest[n] = *h.named(n);
    // Puts back values only, not the gauge's own state: a button that is held stays held, which
    // the repeat step relies on. Named variables that first appeared after the rest state go to 0.
    auto restore = [&] {
        for (const auto& [n, v] : rest.cells) h.set_cell(n, v);
        for (const std::string& n : h.named_names()) h.set_named(n, named_rest.count(n) ? named_rest[n] : 0.0);
    };
    const Point p = centre_of(g, a);
    // The tracer is cleared and the snapshot taken just before the action, so reads and writes are
    // credited to this step alone.
    auto step = [&](const std::string& what, auto&& action) {
        s.tracer.clear();
        const Snapshot before = snapshot(h);
        action();
        c.changes(h, before, name, what);
        c.traced(s.tracer.usage(&g), name + " " + what);
    };
    if (ev & kv::kEvMove) {
        step("move", [&] { g.move(p.x, p.y); });
        restore();
    }
    // Repeat, drag, release and leave all need a held button, so they are tried only on areas that
    // take clicks; others get at most the move step.
    if (ev & kv::kEvClick) {
        g.move(p.x, p.y);  // the pointer arrives first (guards open on it)
        restore();
        step("click", [&] { g.press(p.x, p.y); });
        if (ev & kv::kEvRepeat) {
            restore();
            step("repeat", [&] { g.repeat(); });
        }
        if (ev & kv::kEvDrag) {
            const std::pair<int32_t, int32_t> size = extent(g);
            // Plain variables rather than a structured binding, because the lambda below captures
            // them and a binding cannot be captured before C++20.
            const int32_t w = size.first, hgt = size.second;
            step("drag", [&] {
                // Sweeps to the edges of the area and the gauge, so a control that follows the
                // pointer passes through its extremes. With p.y 50, an area from y 40 of height 20
                // and a gauge 100 high, y runs 40, 0, 99, 59; then x goes to both sides and back
                // to the start. Nothing is restored first: the drag goes on from the held click.
                const Point path[] = {
                    {p.x, a.y},   {p.x, 0}, {p.x, hgt - 1}, {p.x, int32_t(a.y + a.height - 1)}, {0, p.y},
                    {w - 1, p.y}, p};
                for (const Point q : path) g.drag(q.x, q.y);
            });
        }
        // Done whether or not the area asks for release events, so that each press is ended before
        // the next one.
        step("release", [&] { g.release(); });
        restore();
        if (ev & kv::kEvLeave) {
            // Needs a new press, as the button was released above. The move and press stay outside
            // the step, so only what leaving causes is recorded under "leave".
            if (const auto out = outside_of(g, a)) {
                g.move(p.x, p.y);
                g.press(p.x, p.y);
                step("leave", [&] { g.drag(out->x, out->y); });
                g.release();
            }
        }
    }
}

// The gauge's sizes (in table order, for sessions that draw nothing) and its
// number of action areas.
std::pair<std::vector<std::pair<int32_t, int32_t>>, size_t> layout_of(Session& s) {
    std::vector<std::pair<int32_t, int32_t>> sizes;
    // Every gauge of the module, not only the one examined, since a session's sizes cover the
    // whole table.
    for (kvhost::Gauge* each : s.module->gauges()) sizes.push_back(each->design_size());
    return {sizes, s.gauge->areas().size()};
}

}  // namespace

// A first letter 'b' marks a flag, giving for example "flag int32"; an empty name reads as the
// terminator and is no flag.
std::string cell_type(const std::string& name) {
    const std::string storage = kvhost::cell_holds_double(name) ? "double" : "int32";
    return name[0] == 'b' ? "flag " + storage : storage;
}

// Numbers shown to the user start at 1: index 0 is area "1", matching the "area" field in the JSON
// of print_areas().
std::string area_label(size_t index) { return std::to_string(index + 1); }

bool whole(kvhost::Gauge& g, const kvhost::MouseArea& a) {
    if (a.whole_gauge || (a.width == 0 && a.height == 0)) return true;
    const auto [w, h] = extent(g);
    // An area that reaches past the gauge also counts: one at -2,-2 of 204 by 104 covers a gauge
    // of 200 by 100, as -2 + 204 is at least 200.
    return a.x <= 0 && a.y <= 0 && int64_t(a.x) + a.width >= w && int64_t(a.y) + a.height >= h;
}

std::vector<Use> discover(const std::string& module, const std::string& gauge,
                          const std::optional<std::string>& parameter) {
    // Outlives the sessions: the first one fills in start, updates and cell probes, then each area
    // adds its steps from its own session.
    Collector c;
    size_t areas = 0;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    {
        Session s;
        s.parameter = parameter;
        s.open(module, gauge, {});
        kvhost::Gauge& g = *s.gauge;
        kvhost::Host& h = s.host;
        // What the gauge reads while it is started and updated.
        c.traced(s.tracer.usage(&g), "update");
        for (int32_t id : kvhost::slider_bindings(g))
            Collector::add(c.use("sim", std::to_string(id), "simulator variable").reads, "slider");
        // Cells the start and the update write themselves (every cell is
        // registered at 0), windows they open or close, key events.
        Snapshot zero;
        for (const std::string& n : h.cell_names()) zero.cells[n] = 0.0;
        c.changes(h, zero, "", "start");
        // Reads: each cell in turn takes a few values; the element kinds whose
        // pictures change (or the tooltips) show it.
        View base = settled(g);
        for (const std::string& name : h.cell_names()) {
            const double was = *h.cell(name);
            std::set<std::string> shown;
            std::set<const kv::ElementHeader*> changed;
            std::map<const kv::ElementHeader*, Point> where;
            const bool real = kvhost::cell_holds_double(name);
            for (double v : real ? std::vector<double>(std::begin(kRealProbes), std::end(kRealProbes))
                                 : std::vector<double>(std::begin(kIntProbes), std::end(kIntProbes))) {
                h.set_cell(name, v);
                // A single update, not settled(): the first visible movement is enough to prove
                // the cell is read.
                g.update();
                const View now = view_of(g);
                shown = differences(base, now);
                if (!shown.empty()) {
                    // `where` starts from the base positions and insert does not overwrite them,
                    // so the new view only adds elements that were not drawn before.
                    changed = changed_elements(base, now);
                    where = base.where;
                    where.insert(now.where.begin(), now.where.end());
                    break;
                }
            }
            // Put back whether or not anything showed, so each cell is probed with the others at
            // the values they had.
            h.set_cell(name, was);
            if (!shown.empty()) {
                Use& u = c.use("cell", name, cell_type(name));
                for (const std::string& how : shown) Collector::add(u.reads, how);
                for (const kv::ElementHeader* e : changed) {
                    const auto at = where.find(e);
                    if (at != where.end())
                        if (const std::string what = instrument_at(g, at->second); !what.empty())
                            Collector::add(u.shown_by, what);
                    // The cast is only looked through once the kind check on the next line has
                    // passed; the order of the conditions there matters.
                    const auto* n = reinterpret_cast<const kv::NeedleElement*>(e);
                    if (e->kind != kv::kNeedle || !n->table || n->table_entries == 0) continue;
                    for (uint32_t k = 0; k < n->table_entries; ++k) {
                        const double v = n->table[k].value;
                        // Starts from the first table value and widens from there, so the order of
                        // the table does not matter and several needles on one cell share one
                        // range: values 0, 50 and 100 give 0 to 100.
                        if (!u.dial) u.dial = std::make_pair(v, v);
                        u.dial->first = std::min(u.dial->first, v);
                        u.dial->second = std::max(u.dial->second, v);
                    }
                }
                // The gauge may come to rest on another picture than before the probe, so the next
                // cell needs a new base. Without a visible change the old base still holds.
                base = settled(g);
            }
        }
        std::tie(sizes, areas) = layout_of(s);
    }
    for (size_t i = 0; i < areas; ++i) exercise(module, gauge, i, c, sizes, {}, parameter);
    return c.take();
}

// Records only what the areas do: unlike discover(), it neither probes cells nor lists what the
// start and update use. The first session serves only to learn the sizes and the number of areas.
std::vector<Use> operate(const std::string& module, const std::string& gauge,
                         const std::map<std::string, double>& preset, const std::optional<std::string>& parameter) {
    Collector c;
    size_t areas = 0;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    {
        Session s;
        s.parameter = parameter;
        s.open(module, gauge, {});
        std::tie(sizes, areas) = layout_of(s);
    }
    for (size_t i = 0; i < areas; ++i) exercise(module, gauge, i, c, sizes, preset, parameter);
    return c.take();
}

namespace {

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& s : list) out += (out.empty() ? "" : "; ") + s;
    return out;
}

}  // namespace

namespace {

// Leaves out the structured writes, the instruments shown and the dial range, so entries read back
// by cached_discovery() have those empty.
Json use_json(const Use& u) {
    return {{"kind", u.kind}, {"name", u.name}, {"type", u.type}, {"reads", u.reads}, {"writes", u.writes},
            {"lighting", u.lighting}};
}

}  // namespace

void write_discovery(const std::vector<std::string>& modules, const std::string& path) {
    check_output(path);
    Json out = Json::object();
    for (const std::string& m : modules) {
        const std::string file = module_name(m);
        std::vector<std::string> gauges;
        {
            // The names are copied as strings before this host goes away, since discover() loads
            // the module again in sessions of its own.
            kvhost::Host probe;
            for (kvhost::Gauge* g : load(probe, m).gauges()) gauges.push_back(g->name());
        }
        Json list = Json::object();
        for (const std::string& g : gauges) {
            Json uses = Json::array();
            for (const Use& u : discover(file, g)) uses.push_back(use_json(u));
            list[g] = uses;
        }
        out[file] = list;
    }
    // Written beside the target and renamed at the end, so a failed write leaves the existing file
    // untouched.
    const std::string tmp = path + ".new";
    {
        std::ofstream f(tmp, std::ios::binary);
        // The flush is part of the test so that a write error shows before the rename; the block
        // around it closes the stream first.
        if (!f || !(f << json_text(out) << "\n").flush()) throw BadInput("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, path);
}

std::optional<std::vector<Use>> cached_discovery(const std::string& path, const std::string& module_path,
                                                 const std::string& module, const std::string& gauge) {
    // One file read once a process; its entries are checked as they are used.
    static std::map<std::string, std::optional<Json>> files;
    std::error_code ec;
    const auto cache_time = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    const auto module_time = std::filesystem::last_write_time(module_path, ec);
    // A result older than the module is not used; equal times count as current. Each nullopt here
    // means the caller gets no stored answer.
    if (ec || module_time > cache_time) return std::nullopt;
    auto& file = files[path];
    if (!file) {
        std::ifstream in(path, std::ios::binary);
        Json j = Json::parse(in, nullptr, false);
        // An unreadable file is kept as an empty object, so it is not parsed again and simply
        // holds no module.
        file = j.is_discarded() ? Json::object() : std::move(j);
    }
    const Json& all = *file;
    // The tests run from the outside in because operator[] on a const Json needs the key to exist.
    if (!all.is_object() || !all.contains(module) || !all[module].is_object() || !all[module].contains(gauge))
        return std::nullopt;
    const Json& list = all[module][gauge];
    if (!list.is_array()) return std::nullopt;
    std::vector<Use> out;
    try {
        for (const Json& u : list)
            out.push_back({u.at("kind").get<std::string>(), u.at("name").get<std::string>(),
                           u.at("type").get<std::string>(), u.at("reads").get<std::vector<std::string>>(),
                           u.at("writes").get<std::vector<std::string>>(), u.at("lighting").get<bool>(), {}, {}, {}});
    } catch (const Json::exception&) {
        // A missing field or a wrong type in one entry drops the whole list, so a partly read
        // result is never returned.
        return std::nullopt;
    }
    return out;
}

void print_cells(const std::vector<Use>& uses, bool json) {
    if (json) {
        // One entry a line.
        std::cout << "[\n";
        for (size_t i = 0; i < uses.size(); ++i) {
            const Use& u = uses[i];
            const Json entry = use_json(u);
            std::cout << "  " << json_text(entry) << (i + 1 < uses.size() ? "," : "") << "\n";
        }
        std::cout << "]\n";
        return;
    }
    for (const Use& u : uses) {
        // "uses" means neither reads nor writes were recorded, as for a named variable that was
        // only looked up.
        std::string access =
            u.reads.empty() ? (u.writes.empty() ? "uses" : "writes") : (u.writes.empty() ? "reads" : "reads+writes");
        if (u.lighting) access += " lighting";
        std::cout << u.kind << "\t" << u.name << "\t" << (u.type.empty() ? "-" : u.type) << "\t" << access;
        // Either column may be missing, so each carries its own "reads:" or "writes:" label.
        if (!u.reads.empty()) std::cout << "\treads: " << joined(u.reads);
        if (!u.writes.empty()) std::cout << "\twrites: " << joined(u.writes);
        std::cout << "\n";
    }
}

void print_areas(Session& s, bool json) {
    kvhost::Gauge& g = *s.gauge;
    const auto& areas = g.areas();
    const auto& tips = g.tooltip_areas();
    // Gives position and size in the form "10,20 30x40".
    auto box = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
    };
    // The outer JSON is written by hand so that each entry gets a line of its own; the comma is
    // left off after the last.
    if (json) std::cout << "{\"areas\": [\n";
    for (size_t i = 0; i < areas.size(); ++i) {
        const kvhost::MouseArea& a = areas[i];
        const Point c = centre_of(g, a);
        const std::string tip = g.tooltip(c.x, c.y).value_or("");
        if (json) {
            const Json entry = {{"area", i + 1},
                                {"x", a.x},
                                {"y", a.y},
                                {"width", a.width},
                                {"height", a.height},
                                {"whole_gauge", whole(g, a)},
                                {"cursor", a.rect->cursor},
                                {"events", events_text(a.rect->events)},
                                {"flags", hex(a.rect->events)},
                                {"tooltip", tip}};
            std::cout << "  " << json_text(entry) << (i + 1 < areas.size() ? "," : "") << "\n";
        } else {
            std::cout << "area " << area_label(i) << "\t"
                      << (whole(g, a) ? "whole gauge" : box(a.x, a.y, a.width, a.height)) << "\tcursor "
                      << a.rect->cursor << "\t" << events_text(a.rect->events) << " (" << hex(a.rect->events) << ")\t"
                      << (tip.empty() ? "-" : tip) << "\n";
        }
    }
    if (json) std::cout << "], \"tooltips\": [\n";
    for (size_t i = 0; i < tips.size(); ++i) {
        const kvhost::TooltipArea& t = tips[i];
        // For tooltips too, a size of 0 by 0 means the whole gauge; the text is then asked for at
        // the area's own x and y.
        const bool all = t.width == 0 && t.height == 0;
        const std::string text = g.tooltip(t.x + t.width / 2, t.y + t.height / 2).value_or("");
        if (json)
            std::cout << "  "
                      << json_text({{"tooltip", i + 1},
                                    {"x", t.x},
                                    {"y", t.y},
                                    {"width", t.width},
                                    {"height", t.height},
                                    {"text", text}})
                      << (i + 1 < tips.size() ? "," : "") << "\n";
        else
            std::cout << "tooltip " << i + 1 << "\t" << (all ? "whole gauge" : box(t.x, t.y, t.width, t.height)) << "\t"
                      << text << "\n";
    }
    if (json) std::cout << "]}\n";
}

}  // namespace kvpanel_tool
