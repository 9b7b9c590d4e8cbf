// The stand-in host: what the simulator's panel system and the aircraft's
// systems model do for a gauge module, so modules run natively in tests and
// tools.
//
// One Host is current at a time (the services table is a set of free functions,
// as the modules expect). It loads module shared libraries, keeps the variable
// registry every loaded module shares, logs every host call, key event and
// panel window, evaluates element trees on update and dispatches pointer
// events and tooltips to the gauges.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/module_entry.h"
#include "host/bitmaps.h"
#include "host/scene.h"

namespace kvhost {

class Module;
class Gauge;

struct KeyEvent {
    uint32_t id;
    int32_t value;
    bool operator==(const KeyEvent&) const = default;
};

struct WindowEvent {
    bool open;  // false: closed
    uint32_t id;
    bool operator==(const WindowEvent&) const = default;
};

// One SetNamedVariableTyped. The texts point into the host's name and units
// tables, whose entries never move and live as long as the host, so logging a
// write copies no text.
struct NamedWrite {
    std::string_view name;
    double value;
    std::string_view units;
};

// How often the module called each host operation.
struct CallCounts {
    uint64_t element_list = 0;  // any of the seven element-list operations
    uint64_t connect = 0;
    uint64_t read_module_variable = 0;
    uint64_t window = 0;
    uint64_t named_variable_id = 0;
    uint64_t units_id = 0;
    uint64_t get_named = 0;
    uint64_t set_named = 0;
    uint64_t key_event = 0;
    uint64_t total() const {
        return element_list + connect + read_module_variable + window + named_variable_id + units_id +
               get_named + set_named + key_event;
    }
};

// Whether a cell name is stored as a 64-bit double: `f` cells and the seven
// double flag cells.
bool cell_holds_double(const std::string& name);

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host& current();
    kv::HostPanels* panels() { return &panels_; }

    // Loads a module shared library (a private copy of it, so each Host gets
    // fresh module statics). Throws std::runtime_error with a one-line reason.
    Module& load(const std::string& path);
    // Loads `korvan_<name>` from the built modules directory.
    Module& load_module(const std::string& name);
    static std::string modules_dir();
    // The modules built there, by name (korvan_...), sorted.
    static std::vector<std::string> built_modules();
    // Where modules' pictures are read: default_art_dir() unless set here
    // before the module is loaded.
    std::string art_dir;
    const std::vector<std::unique_ptr<Module>>& modules() const { return modules_; }

    // --- The systems model: shared cells -------------------------------------
    // Registers a cell (storage chosen by the name's type letter); a no-op when
    // it is registered already. Storage addresses never change.
    void register_cell(const std::string& name);
    // Registers when needed and stores the value (integers truncated).
    void set_cell(const std::string& name, double value);
    // The stored value, or nullopt if the name is not registered.
    std::optional<double> cell(const std::string& name) const;
    double cell_or(const std::string& name, double fallback) const;
    // Makes a registered name unknown to later connects (storage stays valid).
    void unregister_cell(const std::string& name);
    bool cell_registered(const std::string& name) const;
    std::vector<std::string> cell_names() const;
    // Every cell name a module asked to connect, registered or not.
    const std::set<std::string>& requested_cells() const { return requested_cells_; }
    void* cell_storage(const std::string& name);

    // --- Named variables with units --------------------------------------------
    // Ids are created on registration; NamedVariableId does not create names.
    int32_t register_named(const std::string& name, double value = 0.0);
    // Whether NamedVariableId creates a name it does not know (as a simulator
    // does for variables of add-on gauges); off by default, so tests see lookups
    // of unknown names fail.
    bool create_named_variables = false;
    void set_named(const std::string& name, double value);
    std::optional<double> named(const std::string& name) const;
    std::vector<std::string> named_names() const;
    // Units known to the host: "bool", "position", "number", "percent" and any
    // registered here.
    int32_t register_units(const std::string& units);
    std::vector<NamedWrite> named_writes;  // every SetNamedVariableTyped, in order

    // --- Simulator variables (ReadModuleVariable, slider bindings) -----------
    void set_sim(int32_t id, double value) { sim_[id] = value; }
    double sim(int32_t id) const;

    // --- Logs ------------------------------------------------------------------
    std::vector<KeyEvent> key_events;
    std::vector<int32_t> sim_reads;  // the id of every ReadModuleVariable, in order
    std::vector<WindowEvent> windows;
    CallCounts calls;

    // The gauge whose standard routine is running, so the element-list
    // operations know which tree they serve (the module passes the root of its
    // first gauge whatever gauge is served).
    Gauge* serving = nullptr;
    kv::ElementHeader* last_element_list_root = nullptr;

    // Services table entry points (public for the C-style trampolines).
    void connect_variable(kv::ModuleVar* record, const char* name);
    int32_t named_id(const char* name);
    int32_t units_id(const char* units);
    double get_named_typed(int32_t id, int32_t units);
    void set_named_typed(int32_t id, double value, int32_t units);

private:
    struct CellStore {
        bool is_double;
        bool registered;
        std::unique_ptr<int32_t> i;
        std::unique_ptr<double> d;
    };
    std::map<std::string, CellStore> cells_;
    std::set<std::string> requested_cells_;
    // Each name on the heap of its own: its text stays where it is as others
    // are added (the write log points into it).
    std::vector<std::unique_ptr<const std::string>> named_names_;
    std::vector<double> named_values_;
    std::map<std::string, int32_t> named_ids_;
    std::vector<std::unique_ptr<const std::string>> units_names_;
    std::map<int32_t, double> sim_;
    std::vector<std::unique_ptr<Module>> modules_;
    kv::HostPanels panels_{};
    // The host that was current before this one (host.cpp).
    Host* previous_ = nullptr;
    void make_current();
};

class Module {
public:
    Module(Host& host, const std::string& path);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const std::string& name() const { return name_; }  // file stem, e.g. korvan_wheel
    std::vector<Gauge*> gauges();
    // The gauge of that name; throws std::runtime_error if there is none.
    Gauge& gauge(const std::string& name);
    Gauge* find_gauge(const std::string& name);
    const kv::ImportTableRecord* import_table() const { return import_; }
    // The exported Linkage record, read up to its null gauge entry.
    const kv::LinkageRecord<0>* linkage() const { return linkage_; }
    Host& host() { return host_; }
    // The module's pictures, from <art dir>/<module name>/ (the host's art_dir
    // as it is at the first use).
    BitmapSet& bitmaps();

private:
    Host& host_;
    std::string name_;
    std::optional<BitmapSet> bitmaps_;
    std::string temp_dir_;
    void* handle_ = nullptr;
    kv::ImportTableRecord* import_ = nullptr;
    const kv::LinkageRecord<0>* linkage_ = nullptr;
    std::vector<std::unique_ptr<Gauge>> gauges_;
};

// What an update left for one element: the values its callbacks returned.
struct ElementState {
    bool evaluated = false;
    // needle: value; icon: frame; slider: x, y; moving image: x, y; sprite: x, y, rotation.
    double value[3] = {0, 0, 0};
    // Needle angle in degrees clockwise as drawn after the turn limit; valid
    // once the needle has been evaluated. Not reduced to one turn: a dial that
    // passes 12 o'clock goes on past 360.
    std::optional<double> angle;
    // Needle with a table: the unwrapped angle of each table point.
    std::vector<double> dial;
};

// One absolute mouse area of a gauge's list.
struct MouseArea {
    const kv::MouseRect* rect;
    int32_t x, y, width, height;  // gauge design pixels; width 0 = whole gauge
    bool whole_gauge;
};

struct TooltipArea {
    const kv::MouseRect* tooltip;
    int32_t x, y, width, height;
};

class Gauge {
public:
    static constexpr size_t kMaxChildren = 120;

    Gauge(Module& module, kv::GaugeHeader* header);

    // The gauge's name; "" for a header without one.
    const char* name() const { return header_->name ? header_->name : ""; }
    kv::GaugeHeader* header() { return header_; }
    Module& module() { return module_; }
    // The first entry of the element list; null when the gauge has none.
    kv::ElementHeader* root() { return header_->elements ? header_->elements[0] : nullptr; }

    // Sends one service number to the gauge callback.
    void service(int32_t number, uint32_t extra = 0);
    // The usual start: service 0, query, install (with the design height),
    // service 3, initialise, service 14. A gauge with no size set takes its
    // background bitmap's size first.
    void start();
    // Service 6, the standard update routine (which evaluates the tree),
    // service 10, the standard draw routine.
    void update();
    // The top bit (kv::kRedraw) of the background's image flags is the host's.
    // A draw that finds it clear draws the background afresh and sets it
    // again; one that finds it set may keep the background drawn before. The
    // first draw finds it clear (no module data sets it).
    bool background_fresh() const { return background_fresh_; }  // at the last draw
    uint64_t fresh_backgrounds() const { return fresh_backgrounds_; }  // draws so far

    // Size of the background bitmap, as the host installed it; (0, 0) if the
    // host has no bitmap size for it.
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    void set_size(int32_t width, int32_t height);
    // The size the gauge is drawn at: the size set, else its background
    // bitmap's, else an estimate from its elements' positions.
    std::pair<int32_t, int32_t> design_size();

    // Elements in drawing order (depth first) with their depth. Each element
    // is listed once, however often the records name it, and a child list is
    // read for at most kMaxChildren entries.
    std::vector<std::pair<kv::ElementHeader*, int>> elements();
    const ElementState& state(const kv::ElementHeader* e) const;
    ElementState& state(const kv::ElementHeader* e) { return states_[e]; }
    void evaluate();  // what ElementListUpdate does for this gauge's tree
    // What the last update shows, pictures from the module's bitmaps.
    Scene scene();

    // --- Pointer -----------------------------------------------------------------
    // Move the pointer (button up); press; drag with the button held; one repeat
    // of the held button; release; pointer leaves the gauge.
    void move(int32_t x, int32_t y);
    void press(int32_t x, int32_t y);
    void drag(int32_t x, int32_t y);
    void repeat();
    void release();
    void leave();
    // press + release at one point.
    void click(int32_t x, int32_t y);
    // The tooltip text at a point, or nullopt where no tooltip parent lies.
    std::optional<std::string> tooltip(int32_t x, int32_t y);

    // --- Placement ---------------------------------------------------------------
    // The parameter text the panel configuration gives this placement, as the
    // host hands it over in GaugeHeader word 23; nullopt leaves the word null.
    // The text may hold any bytes up to its end.
    void set_parameter(std::optional<std::string> text);

    const std::vector<MouseArea>& areas() const { return areas_; }
    const std::vector<TooltipArea>& tooltip_areas() const { return tooltip_areas_; }

private:
    bool contains(const MouseArea& a, int32_t x, int32_t y) const;
    // The pointer is now at (x, y): areas it left that take leave events get one.
    void track(int32_t x, int32_t y);
    void deliver(const MouseArea& a, int32_t x, int32_t y, uint32_t flags);
    // Areas containing the point that take `bit`, whole-gauge areas first.
    std::vector<const MouseArea*> hits(int32_t x, int32_t y, uint32_t bit);
    void parse_mouse_list();

    Module& module_;
    kv::GaugeHeader* header_;
    std::map<const kv::ElementHeader*, ElementState> states_;
    // Drawing order with each element's state, built once: the tree is static.
    std::vector<std::pair<kv::ElementHeader*, ElementState*>> order_;
    bool ordered_ = false;
    std::vector<MouseArea> areas_;
    std::vector<TooltipArea> tooltip_areas_;
    int32_t width_ = 0, height_ = 0;
    kv::InstalledImage installed_{};
    std::unique_ptr<std::string> parameter_;  // kept at one address while set
    bool background_fresh_ = false;
    uint64_t fresh_backgrounds_ = 0;
    // Pointer state.
    bool button_down_ = false;
    int32_t px_ = 0, py_ = 0;
    std::vector<const MouseArea*> held_;     // areas that took the press
    std::vector<const MouseArea*> hovered_;  // areas under the pointer
};

// Formats a tooltip text: each %n!conv! placeholder is replaced by argument n
// formatted with conv (a printf conversion of f or s, with optional width and
// precision). A malformed placeholder or one naming a missing argument is
// kept as written.
std::string format_tooltip(const char* text, const kv::TooltipArg* args, uint32_t count);

}  // namespace kvhost
