// korvan-panel: what the commands share: bad input, values given on the
// command line, a loaded gauge and the lighting cells.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/changes.h"
#include "host/host.h"
#include "host/inspect.h"
#include "host/lighting.h"
#include "host/render.h"

namespace kvpanel_tool {

// Input the tool refuses: exit status 2, one line on stderr.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// An expectation of a scenario that does not hold: exit status 1.
struct Failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double number(const std::string& text, const std::string& what);
// A value as printed: up to ten significant digits, no exponent below 1e10.
std::string text_of(double v);
using Json = nlohmann::ordered_json;
// A value for JSON as text_of prints it (a whole number as an integer); null
// for NaN and infinities, which JSON cannot hold.
Json json_number(double v);
// The JSON text of `j` on one line; bytes that are not UTF-8 show as U+FFFD.
std::string json_text(const Json& j);

// The highest installed height taken (installed=H), in pixels.
constexpr int kMaxInstalledHeight = 10000;

// A value given as NAME=VALUE, named:NAME=VALUE or sim:ID=VALUE.
struct Setting {
    enum Kind { kCell, kNamed, kSim, kInstalled } kind;
    std::string name;
    int32_t sim_id = 0;
    double value = 0;
};
Setting parse_setting(const std::string& arg);
// The target of a setting without its value (NAME, named:NAME, sim:ID,
// installed: the height the gauge is installed at), as
// in "NAME=VALUE"; the value part is checked by the caller.
Setting parse_target(const std::string& name, double value);
std::string describe(const Setting& s);

// Lighting cells and their values at a level: host/lighting.h.
using kvhost::is_lighting_cell;
using kvhost::lighting_value;

std::string module_name(const std::string& name);
kvhost::Module& load(kvhost::Host& host, const std::string& name);
kvhost::Gauge& gauge_of(kvhost::Module& m, const std::string& name);

// One loaded module with the chosen gauge started and updated, every cell the
// module's gauges asked for registered.
struct Session {
    kvhost::Host host;
    kvhost::Tracer tracer{host};
    kvhost::Module* module = nullptr;
    kvhost::Gauge* gauge = nullptr;
    bool started = false;
    // The lighting level chosen with --light / `light`, if any: the lighting
    // cells hold it and plain pictures are drawn dimmed at levels 1 and 2.
    std::optional<int> light;
    // Sizes for the module's gauges, in table order, taken instead of their
    // backgrounds' sizes (with host.art_dir pointing nowhere, a session that
    // draws nothing reads no pictures).
    std::vector<std::pair<int32_t, int32_t>> sizes;
    // The parameter text the chosen gauge is placed with (--parameter), as
    // the panel configuration gives it after the gauge's size.
    std::optional<std::string> parameter;

    // Loads the module and starts every gauge of it in table order, as the
    // simulator does with the whole panel placed (one gauge may connect the
    // cells of another), sets the lighting level and the values given and
    // updates the gauge once. `art_dir` empty: the build's pictures.
    void open(const std::string& module_arg, const std::string& gauge_arg, const std::vector<Setting>& settings,
              std::optional<int> light_level = std::nullopt);
    void apply(const Setting& s);
    // Sets every lighting cell the module connects to the level.
    void set_light(int level);
    std::vector<std::string> lighting_cells() const;
    kvhost::RenderOptions render_options() const;

    // Whether the gauge uses the named or simulator variable (looked up,
    // read or written in any of its routines or mouse areas).
    bool uses(const Setting& s);

private:
    std::string module_arg_, gauge_arg_;
    std::optional<std::vector<std::string>> discovered_named_;
    std::optional<std::vector<int32_t>> discovered_sim_;
};

// What a step changed (host/changes.h).
using kvhost::Change;
using kvhost::changes_since;
using kvhost::snapshot;
using kvhost::Snapshot;
// One change as the tool prints it (host/changes.h, ChangeStyle::kWords).
using kvhost::change_text;
// Prints what changed since `before`, one change a line.
void print_changes(kvhost::Host& h, const Snapshot& before, std::ostream& out);

// A point of the gauge in design pixels; outside the gauge is bad input.
struct Point {
    int32_t x, y;
};
Point gauge_point(kvhost::Gauge& g, const std::string& x, const std::string& y);
// The gauge's extent: its design size, grown to take in every mouse area (a
// gauge whose size is only estimated from its pictures may have areas beyond).
std::pair<int32_t, int32_t> extent(kvhost::Gauge& g);

// --- pictures (picture.cpp) --------------------------------------------------------

struct PictureOptions {
    kvhost::RenderOptions render;
    double scale = 0;  // 0: as --size or the design size
    bool crop = false;
    int32_t crop_x = 0, crop_y = 0, crop_w = 0, crop_h = 0;  // design pixels
    bool areas = false;                                      // draw the mouse areas over the picture
};
// Parses picture options (--size, --scale, --crop, --areas, --light) off `args`
// from `from`; other words are returned.
std::vector<std::string> picture_options(const std::vector<std::string>& args, size_t from, PictureOptions& o,
                                         std::optional<int>* light);
// Refuses an output path that cannot be written, saying why.
void check_output(const std::string& path);
// Writes the picture as a PNG file; answers its size in pixels.
std::pair<int32_t, int32_t> write_picture(Session& s, const PictureOptions& o, const std::string& path);
// What a scene draws, as text: equal texts, equal pictures.
std::string scene_key(const kvhost::Scene& scene);
// Updates the gauge until what `view` sees of it rests (needles with a turn
// limit take several updates to arrive), at most `limit` times; answers the
// last view. `view` is a function of the gauge whose results compare with ==.
template <class View>
auto settle(kvhost::Gauge& g, int limit, View view) {
    auto last = view(g);
    for (int k = 0; k < limit; ++k) {
        g.update();
        auto now = view(g);
        if (now == last) break;
        last = std::move(now);
    }
    return last;
}
// The same until the picture rests (scene_key).
inline std::string settle(kvhost::Gauge& g, int limit) { return settle(g, limit, [](kvhost::Gauge& x) { return scene_key(x.scene()); }); }
// A cairo image surface as PNG file contents (RGBA), compressed for speed
// rather than size: the workbench sends pictures of millions of pixels on
// every change, over the loopback.
std::string png_bytes(cairo_surface_t* surface);
// The gauge's last update drawn at its design size as PNG file contents.
std::string png_of(kvhost::Gauge& g, bool night);
// sweep: frames of the gauge for each value of `target` from..to by step.
void sweep(Session& s, const Setting& target, double from, double to, double step, const PictureOptions& o,
           const std::string& path);

// --- pointer steps and scenario files (scenario.cpp) ---------------------------------

void print_tooltip(kvhost::Gauge& g, Point p);
// click, press, drag, move and hover: the steps of one point.
bool pointer_step_word(const std::string& w);
void pointer_step(kvhost::Gauge& g, const std::string& word, Point p);
// Replays a scenario file (korvan-panel --help gives its steps).
void run_script(Session& s, const std::string& path);
// Takes `--state FILE` out of the arguments from `from` on: the file, or "".
std::string take_state(std::vector<std::string>& args, size_t from);

// --- what a gauge uses (discovery.cpp) -------------------------------------------------

// A cell write seen while an action area was operated: the area as `cells`
// names it ("area 16 (Generator 1 Switch)"; empty for the gauge's own start),
// the step (click, repeat, drag, release, leave, move, start) and the cell's
// value before and after.
struct CellWrite {
    std::string area;
    std::string step;
    double before = 0, value = 0;
    bool operator==(const CellWrite&) const = default;
};

// One cell, named variable, simulator variable, key event or panel window.
struct Use {
    std::string kind;                 // cell, named, sim, key, window
    std::string name;                 // cell or variable name, simulator variable id, key id, window id
    std::string type;                 // int32, double, flag (int32), ... units of a named variable
    std::vector<std::string> reads;   // how: the element kinds that show it, tooltip, update, an area
    std::vector<std::string> writes;  // how: "area 3 (Text) click: 0 -> 1"
    bool lighting = false;
    std::vector<CellWrite> cell_writes;  // a cell's writes as values
    // A read cell: the instruments that show it (their tooltip texts, numbers
    // left out as "#") and the values of the dial tables of the needles it
    // turns (lowest and highest), if any.
    std::vector<std::string> shown_by;
    std::optional<std::pair<double, double>> dial;
};
// A tooltip's text with what the gauge fills in ("%1!1.0f!") shown as "#".
std::string tooltip_words(const char* text);
// "int32", "double", "flag int32" or "flag double": how the host stores a cell.
std::string cell_type(const std::string& name);
// Every cell, named variable, simulator variable, key event and panel window
// the gauge uses: reads found by changing each cell from the rest state and
// watching the picture and the tooltips, writes by exercising every action
// area from the rest state.
std::vector<Use> discover(const std::string& module, const std::string& gauge,
                          const std::optional<std::string>& parameter = std::nullopt);
// Only the writes: every action area exercised with the cells in `preset`
// holding those values instead of 0 (what a click does to a switch that is on).
std::vector<Use> operate(const std::string& module, const std::string& gauge,
                         const std::map<std::string, double>& preset,
                         const std::optional<std::string>& parameter = std::nullopt);
void print_cells(const std::vector<Use>& uses, bool json);
// What `discover` finds for every gauge of the modules, computed once (the
// build does it after the modules), as JSON: {"korvan_x": {"gauge": [use...]}}.
void write_discovery(const std::vector<std::string>& modules, const std::string& path);
// The table of one gauge from such a file, if the file holds it and is not
// older than the module file `module_path` (a module built since is
// discovered afresh).
std::optional<std::vector<Use>> cached_discovery(const std::string& path, const std::string& module_path,
                                                 const std::string& module, const std::string& gauge);
void print_areas(Session& s, bool json);
// Whether an action area spans the whole gauge (an empty box, or one from the
// corner at least as large as the gauge).
bool whole(kvhost::Gauge& g, const kvhost::MouseArea& a);
// 1-based numbers as `areas` lists them.
std::string area_label(size_t index);

}  // namespace kvpanel_tool
