// korvan-panel serve: the workbench's requests and its HTTP server.
#include "tools/panel/serve.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <iostream>
#include <set>

namespace kvpanel_tool {

// The page's files, embedded at build time (web/embed.cmake).
struct WebFile {
    // Path relative to the site's root; mount serves "index.html" as "/".
    const char* path;
    const char* type;
    const unsigned char* data;
    // The length goes with the data, which may hold zero bytes.
    size_t size;
};
// Spelled extern because a const at namespace scope would otherwise be private to one source file.
extern const WebFile kWebFiles[];
extern const size_t kWebFileCount;

namespace {

// Updates a gauge makes at most to come to rest after one action.
constexpr int kSettleLimit = 64;

// Turns one change into JSON. Every kind has a text; a window change carries no value, and only a
// cell's carries the value it had before.
Json change_json(const Change& c) {
    // Indexed by Change's kind, so the order must follow that enumeration.
    static const char* const kKinds[] = {"cell", "named", "key", "window"};
    Json out = {{"kind", kKinds[c.kind]}, {"text", change_text(c)}};
    if (c.kind == Change::kCell || c.kind == Change::kNamed) out["name"] = c.name;
    if (c.kind == Change::kCell) out["before"] = json_number(c.before);
    if (c.kind != Change::kWindow) out["value"] = json_number(c.value);
    return out;
}

// The kinds of use that go into a gauge's table: those with a value the host can be asked for and
// set_value can set.
bool is_table_entry(const Use& u) { return u.kind == "cell" || u.kind == "named"; }

}  // namespace

// Works in passes over all modules: load, start, register the cells asked for, bring to rest,
// prepare the art. Each pass finishes before the next, so no gauge starts while another module is
// still to be loaded.
Workbench::Workbench(const std::vector<std::string>& modules, const std::string& discovery) : discovery_(discovery) {
    host_.create_named_variables = true;
    for (const std::string& name : modules) {
        const std::string file = module_name(name);
        // Compared by module_name, so the same module given twice is loaded once. `order_` keeps
        // the order of the command line for listing, while `modules_` serves lookups.
        if (modules_.count(file)) continue;
        modules_[file] = &load(host_, name);
        order_.push_back(file);
    }
    for (const std::string& file : order_)
        for (kvhost::Gauge* g : modules_[file]->gauges()) g->start();
    // Has to follow the loading and starting above, since it goes through the cells requested up
    // to now.
    for (const std::string& name : host_.requested_cells()) host_.register_cell(name);
    for (const std::string& file : order_)
        for (kvhost::Gauge* g : modules_[file]->gauges()) refresh(*g);
    // Every picture made ready to paint now: the first look at any gauge or
    // window, by day or at night, draws without converting its art.
    for (const std::string& file : order_) modules_[file]->bitmaps().prepare();
}

// Resolves the names of a request: 400 when the module is missing, 404 when module or gauge is
// unknown. The gauge comes back with the gauge view's own parameter text set, so callers can act
// on it directly.
kvhost::Gauge& Workbench::find(const std::string& module, const std::string& gauge) {
    if (module.empty()) throw Refused(400, "no module given");
    const auto m = modules_.find(module_name(module));
    if (m == modules_.end()) throw Refused(404, "unknown module '" + module + "'");
    kvhost::Gauge* g = m->second->find_gauge(gauge);
    if (!g) throw Refused(404, "module " + m->first + " has no gauge '" + gauge + "'");
    // The cockpit view hands a gauge placed several times each placement's
    // parameter text in turn; the gauge view shows it with its own.
    const auto s = shown_.find(g);
    // No entry means no text was ever set in the gauge view, so whatever the cockpit view left is
    // cleared.
    g->set_parameter(s == shown_.end() ? std::nullopt : s->second.parameter);
    return *g;
}

// The result is kept in the gauge's entry and reused until set_parameter drops it, because a
// discovery is costly next to a lookup.
const std::vector<Use>& Workbench::found(kvhost::Gauge& g) {
    Shown& s = shown_[&g];
    // What `cells` lists, found on fresh hosts of their own: this one's cells
    // stay as they are.
    // Without a parameter text: what the build found, where it holds the gauge.
    if (!s.found && !s.parameter && !discovery_.empty())
        s.found = cached_discovery(discovery_, kvhost::Host::modules_dir() + "/" + g.module().name() + ".so",
                                   g.module().name(), g.name());
    // Reached when a parameter text is set, as the stored results are for a gauge without one, or
    // when the stored results had nothing for this gauge.
    if (!s.found) s.found = discover(g.module().name(), g.name(), s.parameter);
    return *s.found;
}

// Builds the gauge's table on first use and marks it as done. It starts from what discovery found
// and then adds connected cells that discovery did not see.
Workbench::Shown& Workbench::shown(kvhost::Gauge& g) {
    Shown& s = shown_[&g];
    if (s.tabled) return s;
    std::set<std::string> listed;
    for (const Use& u : found(g))
        if (is_table_entry(u)) {
            s.uses.push_back(u);
            if (u.kind == "cell") listed.insert(u.name);
        }
    // Cells the gauge connects that no change from rest showed: listed too,
    // unless another gauge of the module connects or uses them (a gauge may
    // connect the cells of another, as the upper overhead panel does the
    // lower's).
    std::vector<std::string> unseen;
    for (const std::string& name : tracer_.usage(&g).connected_cells)
        if (!listed.count(name)) unseen.push_back(name);
    // The other gauges are asked only if there is something to decide, since found() may have to
    // run a discovery for each of them.
    if (!unseen.empty()) {
        std::set<std::string> others;
        for (kvhost::Gauge* other : g.module().gauges()) {
            if (other == &g) continue;
            const std::set<std::string>& connected = tracer_.usage(other).connected_cells;
            others.insert(connected.begin(), connected.end());
            // Calls found(), not shown(): building the other gauge's table could come back to this
            // one, which is not yet marked as done, and never end.
            for (const Use& u : found(*other))
                if (u.kind == "cell") others.insert(u.name);
        }
        // A cell shared with another gauge stays out of this table, and set_value then refuses it
        // for this gauge.
        for (const std::string& name : unseen)
            if (!others.count(name))
                s.uses.push_back({"cell", name, cell_type(name), {}, {}, is_lighting_cell(name), {}, {}, {}});
    }
    s.tabled = true;
    return s;
}

// Brings the gauge to rest under its own text and raises its version if the picture would look
// different. Call it after anything that may change the gauge, before version or values are
// reported.
void Workbench::refresh(kvhost::Gauge& g) {
    Shown& s = shown_[&g];
    g.set_parameter(s.parameter);
    settle(g, kSettleLimit);
    // The light level is part of the key because day and night pictures differ even when the
    // scene's draw list is the same.
    std::string key = std::to_string(light_) + ":" + scene_key(g.scene());
    if (key != s.key) {
        s.key = std::move(key);
        ++s.version;
    }
}

// Current values of everything in the table, null for what the host does not know. The "named:"
// prefix matches the row keys in gauge_json and keeps a cell and a named variable of the same name
// apart.
Json Workbench::values_json(kvhost::Gauge& g) {
    Json out = Json::object();
    for (const Use& u : shown(g).uses) {
        const std::optional<double> v = u.kind == "cell" ? host_.cell(u.name) : host_.named(u.name);
        out[(u.kind == "named" ? "named:" : "") + u.name] = v ? json_number(*v) : Json(nullptr);
    }
    return out;
}

// Call this before acting and give the result to news() afterwards. The named values are copied
// whole because news() needs them to drop writes that changed nothing.
Workbench::Before Workbench::mark() {
    Before b{snapshot(host_), {}};
    for (const std::string& name : host_.named_names()) b.named[name] = *host_.named(name);
    return b;
}

// Changes since `before`, with all writes to one named variable folded into one entry.
std::vector<Change> Workbench::news(const Before& before) {
    // A gauge may write its named variables on every update: each is said
    // once, with its last value, and only when that differs from before.
    std::vector<Change> out;
    // Where each name sits in `out`. A later write replaces the entry in its first place: writes
    // A=1, cell B, A=3 come out as A=3, B.
    std::map<std::string, size_t> named_at;
    for (const Change& c : changes_since(host_, before.snapshot)) {
        if (c.kind != Change::kNamed) {
            out.push_back(c);
            continue;
        }
        const auto [at, fresh] = named_at.emplace(c.name, out.size());
        if (fresh)
            out.push_back(c);
        else
            out[at->second] = c;
    }
    // Done only after folding, for two reasons: the last value is the one to compare, and erasing
    // earlier would shift the positions in `named_at`. A variable going 5, 7, 5 is dropped, and
    // one that did not exist before is kept.
    std::erase_if(out, [&](const Change& c) {
        if (c.kind != Change::kNamed) return false;
        const auto was = before.named.find(c.name);
        return was != before.named.end() && was->second == c.value;
    });
    return out;
}

// The common answer to an action on one gauge. Callers refresh the gauge first, so version and
// values describe it at rest; `first` holds changes the caller reports itself, ahead of the logged
// ones.
std::string Workbench::outcome_json(kvhost::Gauge& g, const std::string& action, const Before& before,
                                    std::optional<Point> at, const std::vector<Change>& first) {
    Json changes = Json::array();
    for (const Change& c : first) changes.push_back(change_json(c));
    for (const Change& c : news(before)) changes.push_back(change_json(c));
    Json tip = nullptr;
    // The tooltip is read after the action, so it shows its effect. Null stands both for no point
    // and for no tooltip there.
    if (at)
        if (const auto t = g.tooltip(at->x, at->y)) tip = *t;
    return json_text(Json{{"action", action},
                {"changes", changes},
                {"tooltip", tip},
                {"version", shown(g).version},
                {"light", light_},
                {"values", values_json(g)}});
}

std::string Workbench::modules_json() {
    Json modules = Json::array();
    // Follows `order_`, so the list keeps the order in which the modules were given.
    for (const std::string& file : order_) {
        Json gauges = Json::array();
        for (kvhost::Gauge* g : modules_[file]->gauges()) {
            const auto [w, h] = g->design_size();
            gauges.push_back({{"name", g->name()}, {"width", w}, {"height", h}});
        }
        modules.push_back({{"module", file}, {"gauges", gauges}});
    }
    return json_text(Json{{"light", light_}, {"modules", modules}});
}

std::string Workbench::gauge_json(const std::string& module, const std::string& gauge) {
    kvhost::Gauge& g = find(module, gauge);
    // Refreshed before anything is read, so version, values and the next picture agree.
    refresh(g);
    const auto [w, h] = g.design_size();
    const auto [ew, eh] = extent(g);
    Json rows = Json::array();
    for (const Use& u : shown(g).uses)
        rows.push_back({{"kind", u.kind},
                        {"name", u.name},
                        {"key", (u.kind == "named" ? "named:" : "") + u.name},
                        {"type", u.type},
                        {"reads", u.reads},
                        {"writes", u.writes},
                        {"lighting", u.lighting}});
    return json_text(Json{{"module", g.module().name()},
                {"gauge", g.name()},
                {"width", w},
                {"height", h},
                {"extent", {ew, eh}},
                {"version", shown(g).version},
                {"light", light_},
                {"parameter", shown(g).parameter ? Json(*shown(g).parameter) : Json(nullptr)},
                {"table", rows},
                {"values", values_json(g)}});
}

// Gives the gauge a new parameter text, starts it again and answers with its whole description, as
// its table may now be another one. Both refusals come before anything is changed.
std::string Workbench::set_parameter(const std::string& module, const std::string& gauge, const std::string& text) {
    kvhost::Gauge& g = find(module, gauge);
    if (text.size() > 256) throw Refused(400, "the parameter text is longer than 256 characters");
    if (text.find_first_of("\r\n") != std::string::npos) throw Refused(400, "the parameter text holds a line break");
    Shown& s = shown_[&g];
    // An empty text means no parameter at all, which also lets found() use the stored results
    // again.
    s.parameter = text.empty() ? std::nullopt : std::optional<std::string>(text);
    g.set_parameter(s.parameter);
    g.start();
    // These three go together: the discovery belongs to the old text, and shown() appends to the
    // table, so old rows left in place would be listed beside the new ones. gauge_json below
    // rebuilds it.
    s.found.reset();
    s.tabled = false;
    s.uses.clear();
    return gauge_json(module, gauge);
}

// Plays one pointer event on a gauge and reports what came of it. repeat, release and leave may
// come without a point; if they have one, it serves only the tooltip and the action's text.
std::string Workbench::pointer(const std::string& module, const std::string& gauge, const std::string& event,
                               const std::string& x, const std::string& y) {
    kvhost::Gauge& g = find(module, gauge);
    static const std::set<std::string> kEvents = {"move", "press", "drag", "repeat", "release", "leave", "click"};
    if (!kEvents.count(event))
        throw Refused(400, "unknown pointer event '" + event + "' (move, press, drag, repeat, release, leave, click)");
    std::optional<Point> at;
    // One coordinate alone is still passed on to gauge_point instead of being taken as no point at
    // all.
    if (!x.empty() || !y.empty())
        at = gauge_point(g, x, y);
    else if (event == "move" || event == "press" || event == "drag" || event == "click")
        throw Refused(400, event + " needs a point (x and y)");
    shown(g);  // the table is known before anything changes
    const Before before = mark();
    if (event == "move") {
        g.move(at->x, at->y);
    } else if (event == "press") {
        g.press(at->x, at->y);
    } else if (event == "drag") {
        g.drag(at->x, at->y);
    } else if (event == "click") {
        // A user's click: the pointer arrives, then the button goes down and up.
        g.move(at->x, at->y);
        g.click(at->x, at->y);
    } else if (event == "repeat") {
        g.repeat();
    } else if (event == "release") {
        g.release();
    } else {
        // Only "leave" is left here, as unknown events were refused above; a new name in kEvents
        // needs a branch of its own.
        g.leave();
    }
    // Must come before the answer is built, as the updates it runs may change cells, the picture
    // and the tooltip.
    refresh(g);
    // For example "press 10,20", in the gauge's design pixels, or the bare event name without a
    // point.
    const std::string action = at ? event + " " + std::to_string(at->x) + "," + std::to_string(at->y) : event;
    return outcome_json(g, action, before, at);
}

// Sets one cell or named variable that the gauge's table lists, lets the gauge react and reports
// the changes.
std::string Workbench::set_value(const std::string& module, const std::string& gauge, const std::string& name,
                                 const std::string& value) {
    kvhost::Gauge& g = find(module, gauge);
    if (name.empty()) throw Refused(400, "no name given");
    // Name and value are joined with "=" for parse_setting, so one inside the name would move the
    // split.
    if (name.find('=') != std::string::npos) throw Refused(400, "bad name '" + name + "'");
    const Setting s = parse_setting(name + "=" + value);
    if (s.kind != Setting::kCell && s.kind != Setting::kNamed)
        throw Refused(400, "only cells and named variables (named:NAME) are set here, not " + describe(s));
    const std::string kind = s.kind == Setting::kCell ? "cell" : "named";
    bool listed = false;
    // Kind and name must both match, so a cell does not pass for a named variable of the same
    // name.
    for (const Use& u : shown(g).uses) listed = listed || (u.kind == kind && u.name == s.name);
    if (!listed) throw Refused(404, "gauge " + std::string(g.name()) + " does not use " + describe(s));
    const Before before = mark();
    std::vector<Change> set;  // a named variable set here is no write of the gauge's: said first
    if (s.kind == Setting::kCell) {
        host_.set_cell(s.name, s.value);
    } else {
        // Built before set_named runs, while the old value can still be read; a variable the host
        // does not know counts as 0.
        Change c{Change::kNamed, s.name, host_.named(s.name).value_or(0), s.value, {}, 0, false};
        // For a named variable the type column of the table supplies the units.
        for (const Use& u : shown(g).uses)
            if (u.kind == "named" && u.name == s.name) c.units = u.type;
        set.push_back(c);
        host_.set_named(s.name, s.value);
    }
    refresh(g);
    return outcome_json(g, "set " + name + "=" + text_of(s.value), before, std::nullopt, set);
}

// Sets the light for the whole workbench, so all gauges are refreshed and the answer holds no
// values of a single one.
std::string Workbench::set_light(const std::string& level) {
    if (level != "0" && level != "1" && level != "2")
        throw Refused(400, "lighting level takes 0, 1 or 2, not '" + level + "'");
    const Before before = mark();
    // Set before the refreshes, whose keys include it: going from 0 to 1 raises the version of
    // every gauge, while setting the same level again does not by itself.
    light_ = level[0] - '0';
    // Each lighting cell gets the value its own name calls for at this level; other cells are left
    // alone.
    for (const std::string& name : host_.requested_cells())
        if (is_lighting_cell(name)) host_.set_cell(name, lighting_value(name, light_));
    for (const std::string& file : order_)
        for (kvhost::Gauge* g : modules_[file]->gauges()) refresh(*g);
    Json changes = Json::array();
    for (const Change& c : news(before)) changes.push_back(change_json(c));
    return json_text(Json{{"action", "light " + level}, {"light", light_}, {"changes", changes}});
}

std::string Workbench::picture(const std::string& module, const std::string& gauge) {
    // Updated first: the cockpit view may have drawn it since with another
    // placement's parameter text.
    kvhost::Gauge& g = find(module, gauge);
    refresh(g);
    // Levels 1 and 2 both draw the night picture; what sets them apart is the cell values given by
    // set_light.
    return png_of(g, light_ > 0);
}

// --- the cockpit view ---------------------------------------------------------------

namespace {
// Window steps followed from one action at most: a panel that opens a window
// whose gauges open it again stops here.
constexpr size_t kMaxWindowSteps = 64;
}  // namespace

// Reads the configuration, gives each window a place in the parallel lists and opens the windows
// that are visible at the start. Needs the modules loaded, since the catalogue answers from them.
void Workbench::open_cockpit(const std::string& config_path) {
    // The catalogue hands out pointers into this map, so the lambda shares its ownership. A
    // std::map keeps its elements in place while further modules are added.
    auto known = std::make_shared<std::map<std::string, kvhost::ModuleGauges>>();
    const kvhost::GaugeCatalogue catalogue = [this, known](const std::string& module) -> const kvhost::ModuleGauges* {
        const auto m = modules_.find(module);
        // Null tells the caller that the workbench has not loaded this module.
        if (m == modules_.end()) return nullptr;
        auto& gauges = (*known)[module];
        for (kvhost::Gauge* g : m->second->gauges()) {
            const auto [w, h] = g->design_size();
            gauges[g->name()] = {w, h};
        }
        return &gauges;
    };
    cockpit_.emplace(host_, config_path, catalogue);
    const auto& windows = cockpit_->config().windows;
    // The three lists run parallel to the windows, and cockpit_follow and cockpit_state index
    // them, so they are sized before either is called.
    open_.assign(windows.size(), false);
    // An empty key differs from any real one, which ends in the light level, so the first
    // cockpit_state takes each window from version 0 to 1.
    window_keys_.assign(windows.size(), "");
    window_versions_.assign(windows.size(), 0);
    // These go through cockpit_follow rather than being marked open here: it skips a window
    // already in the wanted state, and the gauges would not be told of the opening.
    std::vector<std::pair<size_t, bool>> start;
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i].vcockpit)
            open_[i] = true;  // the model shows its textures all the time
        else if (windows[i].visible)
            start.push_back({i, true});
    cockpit_follow(start);
    // Called for its effect on keys and versions; the answer itself is not needed.
    cockpit_state({});
}

// Turns the index text of a request into a window, or refuses with 404. The reference points into
// the configuration's list, which cockpit_open relies on.
const kvhost::PanelWindow& Workbench::cockpit_window(const std::string& index) {
    if (!cockpit_) throw Refused(404, "the workbench has no cockpit configuration (serve --config FILE)");
    const auto& windows = cockpit_->config().windows;
    // The tests run in this order for a reason: at most four digits and nothing else reach
    // std::stoul, so it can neither fail nor overflow.
    if (index.empty() || index.size() > 4 || index.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(index) >= windows.size())
        throw Refused(404, "no window '" + index + "'");
    return windows[std::stoul(index)];
}

// Applies the window changes the host logged since position `from`, which callers note before they
// act. One id may match several windows or none; virtual cockpit textures are passed over.
void Workbench::cockpit_follow_log(size_t from) {
    std::vector<std::pair<size_t, bool>> queue;
    const auto& windows = cockpit_->config().windows;
    for (size_t k = from; k < host_.windows.size(); ++k)
        for (size_t i = 0; i < windows.size(); ++i)
            if (!windows[i].vcockpit && windows[i].ident == host_.windows[k].id)
                queue.push_back({i, host_.windows[k].open});
    if (!queue.empty()) cockpit_follow(queue);
}

// Opens and closes windows and follows what their gauges ask for in turn. The queue grows while it
// is worked through, up to the step limit.
void Workbench::cockpit_follow(std::vector<std::pair<size_t, bool>> queue) {
    const auto& windows = cockpit_->config().windows;
    for (size_t step = 0; step < queue.size() && step < kMaxWindowSteps; ++step) {
        // The pair is copied, not referenced, because the push_back below may move the queue's
        // storage.
        const auto [i, open] = queue[step];
        // A window already in the wanted state is passed over, so its gauges are not told twice
        // and two windows opening each other come to an end.
        if (open_[i] == open) continue;
        // Recorded before the gauges are told, so that a request about this same window is judged
        // by its new state.
        open_[i] = open;
        // Marks the end of the log, so the loop below sees only what this window's gauges asked
        // for.
        const size_t log = host_.windows.size();
        for (const kvhost::PlacedGauge& p : windows[i].gauges) {
            kvhost::Gauge& g = cockpit_->gauge(p);
            // The same gauge may be placed more than once, each time with its own text, so the
            // text is set before each call.
            g.set_parameter(p.parameter);
            g.service(open ? 16 : 17);
        }
        // If opening window 2 makes a gauge close window 1, {1, false} joins the queue and is
        // handled in a later step.
        for (size_t k = log; k < host_.windows.size(); ++k)
            for (size_t j = 0; j < windows.size(); ++j)
                if (!windows[j].vcockpit && windows[j].ident == host_.windows[k].id)
                    queue.push_back({j, host_.windows[k].open});
    }
}

// Refreshes the gauges of all windows, closed ones too, and reports each window's state and
// version along with the given changes.
Json Workbench::cockpit_state(const std::vector<Change>& changes) {
    const auto& windows = cockpit_->config().windows;
    Json list = Json::array();
    for (size_t i = 0; i < windows.size(); ++i) {
        const kvhost::PanelWindow& w = windows[i];
        std::string key;
        for (const kvhost::PlacedGauge& p : w.gauges) {
            // Refresh and scene belong together for each placement: where two placements share a
            // gauge, the second refresh replaces the scene of the first.
            cockpit_->refresh(p);
            key += scene_key(cockpit_->gauge(p).scene());
            key += '\n';
        }
        // Light is added for the same reason as in refresh(): the level can change the picture
        // without changing a scene.
        key += std::to_string(light_);
        if (key != window_keys_[i]) {
            window_keys_[i] = std::move(key);
            ++window_versions_[i];
        }
        list.push_back({{"index", i}, {"open", bool(open_[i])}, {"version", window_versions_[i]}});
    }
    Json out = {{"light", light_}, {"windows", list}};
    Json c = Json::array();
    for (const Change& ch : changes) c.push_back(change_json(ch));
    out["changes"] = c;
    return out;
}

// The full description of the cockpit: the current state with the fixed layout of windows and
// gauges added to it.
std::string Workbench::cockpit_json() {
    if (!cockpit_) throw Refused(404, "the workbench has no cockpit configuration (serve --config FILE)");
    Json state = cockpit_state({});
    const auto& windows = cockpit_->config().windows;
    for (size_t i = 0; i < windows.size(); ++i) {
        const kvhost::PanelWindow& w = windows[i];
        Json gauges = Json::array();
        for (const kvhost::PlacedGauge& p : w.gauges) {
            Json g = {{"module", p.module}, {"gauge", p.gauge}, {"x", p.x}, {"y", p.y}, {"width", p.width},
                      {"height", p.height}, {"design", {p.design.width, p.design.height}}};
            if (p.parameter) g["parameter"] = *p.parameter;
            gauges.push_back(g);
        }
        // Relies on cockpit_state listing each window once and in the configuration's order.
        Json& j = state["windows"][i];
        j["label"] = w.label();
        j["title"] = w.vcockpit ? w.texture : w.title;
        j["vcockpit"] = w.vcockpit;
        j["ident"] = w.ident ? Json(*w.ident) : Json(nullptr);
        j["width"] = w.width;
        j["height"] = w.height;
        j["pixel_width"] = w.pixel_width;
        j["pixel_height"] = w.pixel_height;
        j["gauges"] = gauges;
    }
    state["file"] = cockpit_->config().file;
    Json names = Json::array();
    for (const auto& entry : states_) names.push_back(entry.first);
    state["states"] = names;
    state["state"] = state_;
    return json_text(state);
}

// Opens or closes an ordinary window as if the host had asked for it, with everything that follows
// from it.
std::string Workbench::cockpit_open(const std::string& window, bool open) {
    const kvhost::PanelWindow& w = cockpit_window(window);
    if (w.vcockpit) throw Refused(400, "a virtual cockpit texture is not opened or closed");
    const Before before = mark();
    // The window's index is recovered from its place in the configuration's list, which works
    // because cockpit_window returns a reference into that list.
    cockpit_follow({{size_t(&w - cockpit_->config().windows.data()), open}});
    return json_text(cockpit_state(news(before)));
}

// Applies one of the offered flight states to the host by name, then refreshes everything that may
// depend on it.
std::string Workbench::cockpit_set_state(const std::string& name) {
    if (!cockpit_) throw Refused(404, "the workbench has no cockpit configuration (serve --config FILE)");
    const auto it = states_.find(name);
    if (it == states_.end()) throw Refused(404, "no flight state '" + name + "'");
    // Read before anything is touched, so a file that cannot be read leaves host, light and state
    // name as they were.
    const State state = read_state(it->second);
    const Before before = mark();
    apply_state(host_, state);
    // A state that says nothing about light keeps the current level. It is set before the
    // refreshes, because the picture keys include it.
    if (state.light) light_ = *state.light;
    state_ = name;
    // Refreshes the gauges under the gauge view's texts; cockpit_state below does the same for
    // each placement under its own.
    for (const std::string& file : order_)
        for (kvhost::Gauge* g : modules_[file]->gauges()) refresh(*g);
    Json out = cockpit_state(news(before));
    out["state"] = state_;
    return json_text(out);
}

// Sends a pointer event in window coordinates to the gauge it belongs to. Two pointers carry the
// state between requests: `held_` from press to release and `hovered_` for the gauge last under
// the pointer. Both point into the configuration's placements.
std::string Workbench::cockpit_pointer(const std::string& window, const std::string& event, const std::string& xs,
                                       const std::string& ys) {
    const kvhost::PanelWindow& w = cockpit_window(window);
    static const std::set<std::string> kEvents = {"move", "press", "drag", "repeat", "release", "leave", "click"};
    if (!kEvents.count(event))
        throw Refused(400, "unknown pointer event '" + event + "' (move, press, drag, repeat, release, leave, click)");
    std::optional<std::pair<double, double>> at;
    if (!xs.empty() || !ys.empty()) {
        const double x = number(xs, "x"), y = number(ys, "y");
        // The far edges are excluded: in a window 800 wide, x 799.5 is inside and 800 is not.
        if (x < 0 || y < 0 || x >= w.width || y >= w.height)
            throw Refused(400, "point " + xs + " " + ys + " is outside " + w.label());
        at = {x, y};
    } else if (event == "move" || event == "press" || event == "drag" || event == "click") {
        throw Refused(400, event + " needs a point (x and y)");
    }
    // The gauge under the point: the last drawn there; a held gauge keeps
    // the pointer until the release.
    const kvhost::PlacedGauge* target = held_;
    // Searched from the back, since later gauges are drawn over earlier ones. Left and top edges
    // count and right and bottom do not, so neighbours sharing an edge never both match.
    if (!target && at)
        for (auto it = w.gauges.rbegin(); it != w.gauges.rend(); ++it)
            if (at->first >= it->x && at->first < it->x + it->width && at->second >= it->y &&
                at->second < it->y + it->height) {
                target = &*it;
                break;
            }
    // These events may come without a point, or with one where no gauge lies, and then go to the
    // gauge last under the pointer.
    if (!target && (event == "repeat" || event == "release" || event == "leave")) target = hovered_;
    const Before before = mark();
    // Noted before the first gauge is called, the leave below included, so window requests from
    // either call are followed.
    const size_t log = host_.windows.size();
    // The pointer has passed to another gauge or to bare panel, so the old gauge hears that it
    // left. While a button is held the gauge keeps the pointer and no leave is sent.
    if (hovered_ && hovered_ != target && !held_) {
        cockpit_->gauge(*hovered_).set_parameter(hovered_->parameter);
        cockpit_->gauge(*hovered_).leave();
    }
    // Also becomes null over bare panel, so the same gauge is not told to leave twice.
    hovered_ = event == "leave" ? nullptr : target;
    Json tip = nullptr;
    if (target) {
        kvhost::Gauge& g = cockpit_->gauge(*target);
        g.set_parameter(target->parameter);
        int32_t gx = 0, gy = 0;
        if (at) {
            // From window units to the gauge's design pixels: a point at 131 over a gauge placed
            // at 100 with scale 2 gives floor(15.5) = 15. The clamp matters while a gauge is held,
            // as the pointer may then be outside it: a point left of the gauge becomes 0.
            gx = std::clamp<int32_t>(int32_t(std::floor((at->first - target->x) / target->scale_x())), 0,
                                     std::max(0, target->design.width - 1));
            gy = std::clamp<int32_t>(int32_t(std::floor((at->second - target->y) / target->scale_y())), 0,
                                     std::max(0, target->design.height - 1));
        }
        if (event == "move") {
            g.move(gx, gy);
        } else if (event == "press") {
            g.press(gx, gy);
            // From now on events go to this gauge wherever the pointer is. A click does not set
            // this, since it contains its own release.
            held_ = target;
        } else if (event == "drag") {
            g.drag(gx, gy);
        } else if (event == "click") {
            g.move(gx, gy);
            g.click(gx, gy);
        } else if (event == "repeat") {
            g.repeat();
        } else if (event == "release") {
            g.release();
            held_ = nullptr;
        } else {
            g.leave();
        }
        // Asked after the event, so the tooltip shows the gauge's new state.
        if (at)
            if (const auto t = g.tooltip(gx, gy)) tip = *t;
    }
    if (event == "release") held_ = nullptr;
    // Windows are followed before news() is read, so changes made by gauges in the windows that
    // open or close are reported with this event.
    cockpit_follow_log(log);
    Json out = cockpit_state(news(before));
    out["tooltip"] = tip;
    out["gauge"] = target ? Json(target->id()) : Json(nullptr);
    return json_text(out);
}

// Lists all cells the host knows, whichever gauge uses them. It needs no cockpit configuration,
// unlike the other cockpit requests.
std::string Workbench::cockpit_cells() {
    Json cells = Json::array();
    for (const std::string& name : host_.cell_names()) {
        const std::optional<double> v = host_.cell(name);
        cells.push_back({{"name", name}, {"type", cell_type(name)}, {"value", v ? json_number(*v) : Json(nullptr)},
                         {"lighting", is_lighting_cell(name)}});
    }
    return json_text(Json{{"cells", cells}});
}

// Sets a cell for the cockpit as a whole. Where set_value wants the cell in one gauge's table,
// here it is enough that the host has it registered.
std::string Workbench::cockpit_set_cell(const std::string& name, const std::string& value) {
    if (!cockpit_) throw Refused(404, "the workbench has no cockpit configuration (serve --config FILE)");
    if (name.empty() || name.find('=') != std::string::npos) throw Refused(400, "bad name '" + name + "'");
    const Setting s = parse_setting(name + "=" + value);
    if (s.kind != Setting::kCell) throw Refused(400, "only cells are set here, not " + describe(s));
    if (!host_.cell_registered(s.name)) throw Refused(404, "no module uses cell " + s.name);
    const Before before = mark();
    // Taken before the cell is set, so that window requests logged by that call are followed as
    // well.
    const size_t log = host_.windows.size();
    host_.set_cell(s.name, s.value);
    cockpit_follow_log(log);
    Json out = cockpit_state(news(before));
    out["action"] = "set " + name + "=" + text_of(s.value);
    return json_text(out);
}

std::string Workbench::cockpit_picture(const std::string& window) {
    const kvhost::PanelWindow& w = cockpit_window(window);
    return cockpit_->png(w, light_ > 0);
}

// --- HTTP ---------------------------------------------------------------------------

namespace {

// Writes the error as a JSON object. Its body is not empty, which keeps the server's error handler
// from replacing it with a general text.
void answer_error(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(json_text(Json{{"error", why}}), "application/json");
}

// The host names the page is reached by; anything else is a page of another
// site that had its name point here.
bool loopback_name(const std::string& host_header) {
    std::string name = host_header;
    // An IPv6 address holds colons itself, so it is cut after its bracket: "[::1]:8080" becomes
    // "[::1]", and "localhost:8080" becomes "localhost". Without a closing bracket npos + 1 wraps
    // to 0, which leaves an empty name that is refused.
    if (!name.empty() && name[0] == '[') {
        name = name.substr(0, name.find(']') + 1);
    } else if (const size_t colon = name.find(':'); colon != std::string::npos) {
        name.erase(colon);
    }
    return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

}  // namespace

// Sets up the checks, the page's files and the request routes. The handlers keep a reference to
// `bench`, so it has to outlive the server.
void mount(httplib::Server& server, Workbench& bench) {
    // A longer body is answered with status 413, for which the error handler below supplies the
    // text.
    server.set_payload_max_length(kMaxRequestBody);
    // Runs ahead of every route, page files included. Handled ends the request with the answer
    // already written, and Unhandled lets the routing go on.
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!loopback_name(req.get_header_value("Host"))) {
            answer_error(res, 403, "the workbench answers on the loopback address only");
            return httplib::Server::HandlerResponse::Handled;
        }
        // A page of another site cannot send this header without the
        // browser asking first, which this server never allows.
        if (req.method != "GET" && req.get_header_value("X-Korvan-Workbench") != "1") {
            answer_error(res, 403, "changing requests come from the workbench page only");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Answers written by answer_error also pass through here because of their status; their
        // own message is kept.
        if (!res.body.empty()) return;
        const char* why = res.status == 413   ? "the request is too large"
                          : res.status == 404 ? "no such page"
                                              : "bad request";
        answer_error(res, res.status, why);
    });

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    // Wraps each API handler with the lock, the mapping from exceptions to status codes and the
    // caching header. The handler is captured by value, as the wrapper lives on inside the server.
    auto guarded = [&bench](Handler h) {
        return [&bench, h](const httplib::Request& req, httplib::Response& res) {
            // The server handles requests on several threads, while the workbench is one shared
            // state with steps that must not mix. The lock is held for the whole handler, from
            // first lookup to finished answer.
            std::lock_guard<std::mutex> hold(bench.lock);
            try {
                h(req, res);
            } catch (const Refused& e) {
                // Refused carries its own status. Other bad input is 400, and whatever is left
                // counts as a failure of the workbench, 500.
                answer_error(res, e.status, e.what());
            } catch (const BadInput& e) {
                answer_error(res, 400, e.what());
            } catch (const std::exception& e) {
                answer_error(res, 500, e.what());
            }
            // Set after the try block, so that error answers are not cached either.
            res.set_header("Cache-Control", "no-store");
        };
    };
    auto param = [](const httplib::Request& req, const char* name) { return req.get_param_value(name); };
    // A changing request's body: a JSON object whose members are strings or
    // numbers (a number is taken as its JSON text); a member left out is empty.
    auto body_of = [](const httplib::Request& req) {
        // The last argument turns parse exceptions off; broken text gives a discarded value, which
        // the next line refuses.
        Json body = Json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) throw Refused(400, "the request body is not a JSON object");
        return body;
    };
    auto field = [](const Json& body, const char* name) -> std::string {
        const auto it = body.find(name);
        if (it == body.end() || it->is_null()) return "";
        if (it->is_string()) return it->get<std::string>();
        // A number 10 becomes "10" and true becomes "true", so the handlers work on text however
        // the page sent it.
        if (it->is_number() || it->is_boolean()) return it->dump();
        throw Refused(400, std::string(name) + " must be a string or a number");
    };
    auto json = [](httplib::Response& res, const std::string& body) { res.set_content(body, "application/json"); };

    for (size_t i = 0; i < kWebFileCount; ++i) {
        const WebFile& f = kWebFiles[i];
        const std::string path = std::string("/") + (std::string(f.path) == "index.html" ? "" : f.path);
        // The entry is copied into the handler, which runs long after this loop; its pointers lead
        // to the embedded data.
        server.Get(path, [f](const httplib::Request&, httplib::Response& res) {
            res.set_content(reinterpret_cast<const char*>(f.data), f.size, f.type);
        });
    }
    server.Get("/api/modules", guarded([&](const httplib::Request&, httplib::Response& res) {
                   json(res, bench.modules_json());
               }));
    server.Get("/api/gauge", guarded([&](const httplib::Request& req, httplib::Response& res) {
                   json(res, bench.gauge_json(param(req, "module"), param(req, "gauge")));
               }));
    server.Get("/api/picture", guarded([&](const httplib::Request& req, httplib::Response& res) {
                   res.set_content(bench.picture(param(req, "module"), param(req, "gauge")), "image/png");
               }));
    server.Post("/api/pointer", guarded([&](const httplib::Request& req, httplib::Response& res) {
                    const Json b = body_of(req);
                    json(res, bench.pointer(field(b, "module"), field(b, "gauge"), field(b, "event"), field(b, "x"),
                                            field(b, "y")));
                }));
    server.Post("/api/value", guarded([&](const httplib::Request& req, httplib::Response& res) {
                    const Json b = body_of(req);
                    json(res, bench.set_value(field(b, "module"), field(b, "gauge"), field(b, "name"),
                                              field(b, "value")));
                }));
    server.Get("/api/cockpit", guarded([&](const httplib::Request&, httplib::Response& res) {
                   json(res, bench.cockpit_json());
               }));
    server.Get("/api/cockpit/picture", guarded([&](const httplib::Request& req, httplib::Response& res) {
                   res.set_content(bench.cockpit_picture(param(req, "window")), "image/png");
               }));
    server.Get("/api/cockpit/cells", guarded([&](const httplib::Request&, httplib::Response& res) {
                   json(res, bench.cockpit_cells());
               }));
    server.Post("/api/cockpit/open", guarded([&](const httplib::Request& req, httplib::Response& res) {
                    const Json b = body_of(req);
                    const std::string open = field(b, "open");
                    // Accepts both spellings because field() turns a JSON true into "true" and a
                    // JSON 1 into "1".
                    if (open != "true" && open != "false" && open != "1" && open != "0")
                        throw Refused(400, "open takes true or false");
                    json(res, bench.cockpit_open(field(b, "window"), open == "true" || open == "1"));
                }));
    server.Post("/api/cockpit/pointer", guarded([&](const httplib::Request& req, httplib::Response& res) {
                    const Json b = body_of(req);
                    json(res, bench.cockpit_pointer(field(b, "window"), field(b, "event"), field(b, "x"),
                                                    field(b, "y")));
                }));
    server.Post("/api/cockpit/value", guarded([&](const httplib::Request& req, httplib::Response& res) {
                    const Json b = body_of(req);
                    json(res, bench.cockpit_set_cell(field(b, "name"), field(b, "value")));
                }));
    server.Post("/api/cockpit/state", guarded([&](const httplib::Request& req, httplib::Response& res) {
                    json(res, bench.cockpit_set_state(field(body_of(req), "name")));
                }));
    server.Post("/api/parameter", guarded([&](const httplib::Request& req, httplib::Response& res) {
                    const Json b = body_of(req);
                    json(res, bench.set_parameter(field(b, "module"), field(b, "gauge"), field(b, "text")));
                }));
    server.Post("/api/light", guarded([&](const httplib::Request& req, httplib::Response& res) {
                    json(res, bench.set_light(field(body_of(req), "level")));
                }));
}

// Reads the arguments, builds the workbench completely and only then opens the port, so no request
// meets a half-built one. Blocks while the server runs.
int serve(const std::vector<std::string>& args, const std::vector<std::string>& declared,
          const std::string& sample_config, const std::string& discovery, const std::string& sample_states) {
    int port = 0;  // any free port
    std::vector<std::string> modules;
    std::optional<std::string> config, states;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--port") {
            if (i + 1 >= args.size()) throw BadInput("--port needs a value");
            const double p = number(args[++i], "--port");
            // 0 is refused here, which leaves it free to mean that no --port was given.
            if (p != std::floor(p) || p < 1 || p > 65535)
                throw BadInput("--port takes a port number from 1 to 65535, not '" + args[i] + "'");
            port = static_cast<int>(p);
        } else if (args[i] == "--config") {
            if (i + 1 >= args.size()) throw BadInput("--config needs a file");
            config = args[++i];
        } else if (args[i] == "--states") {
            if (i + 1 >= args.size()) throw BadInput("--states needs a folder");
            states = args[++i];
            if (!std::filesystem::is_directory(*states)) throw BadInput("--states: no folder " + *states);
        } else if (args[i].rfind("--", 0) == 0) {
            throw BadInput("unknown option " + args[i] +
                           " (serve takes --port N, --config FILE, --states DIR and module names)");
        } else {
            modules.push_back(args[i]);
        }
    }
    // Remembered because the sample cockpit is only taken up when no modules were named and the
    // declared ones are served.
    const bool all = modules.empty();
    if (all) modules = declared;
    if (modules.empty()) throw BadInput("no modules to serve");
    // Declared before the server, so it is destroyed after it and the routes' reference to it
    // stays valid.
    Workbench bench(modules, discovery);
    // The cockpit view: the configuration given, else the sample one where it is.
    if (config)
        bench.open_cockpit(*config);
    else if (all && !sample_config.empty() && std::filesystem::is_regular_file(sample_config))
        bench.open_cockpit(sample_config);
    // The flight states it offers: every *.scenario of the folder given, else
    // of the sample folder where it is.
    if (!states && !sample_states.empty() && std::filesystem::is_directory(sample_states)) states = sample_states;
    if (states) {
        std::map<std::string, std::string> offered;
        for (const auto& entry : std::filesystem::directory_iterator(*states))
            if (entry.is_regular_file() && entry.path().extension() == ".scenario")
                offered[entry.path().stem().string()] = entry.path().string();
        bench.offer_states(offered);
    }
    httplib::Server server;
    mount(server, bench);
    const int asked = port;
    // The two calls answer differently, one with the port it got and the other with a yes or no;
    // both are brought to a port number, negative on failure.
    port = asked == 0 ? server.bind_to_any_port("127.0.0.1") : server.bind_to_port("127.0.0.1", asked) ? asked : -1;
    if (port < 0)
        throw BadInput("cannot listen on 127.0.0.1" + (asked ? ":" + std::to_string(asked) : std::string()) +
                       " (is the port taken?)");
    // Printed once the port is bound, so the number is the real one even when the system chose it.
    // std::endl flushes it before the call below blocks.
    std::cout << "korvan-panel: workbench on http://127.0.0.1:" << port << "/ (Ctrl-C stops it)" << std::endl;
    if (!server.listen_after_bind()) throw std::runtime_error("the server stopped on an error");
    return 0;
}

}  // namespace kvpanel_tool
