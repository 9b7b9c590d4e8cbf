#include "host.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "framework/named_var.h"
#include "host/dial.h"

namespace kvhost {

namespace {

Host* g_current = nullptr;

constexpr const char* kDoubleFlagCells[] = {"b004Main1Var", "b004Main2Var", "b012MainVar", "b022Main1Var",
                                            "b022Main2Var", "b023MainVar", "b105MainVar"};
constexpr const char* kBuiltinUnits[] = {"bool", "position", "number", "percent"};

// --- The services table: free functions forwarding to the current host ---------

void KV_CALL op_element_list(kv::ElementHeader* root) {
    Host& h = Host::current();
    ++h.calls.element_list;
    h.last_element_list_root = root;
}
void KV_CALL op_element_list_arg(kv::ElementHeader* root, uint32_t) { op_element_list(root); }
void KV_CALL op_update(kv::ElementHeader* root) {
    Host& h = Host::current();
    op_element_list(root);
    if (h.serving) h.serving->evaluate();
}
void KV_CALL op_connect(kv::ModuleVar* record, const char* name) { Host::current().connect_variable(record, name); }
void KV_CALL op_read_module_variable(kv::ModuleVar* record) {
    Host& h = Host::current();
    ++h.calls.read_module_variable;
    record->previous = record->value;
    record->value = h.sim(record->id);
}
void KV_CALL op_close_window(uint32_t id) {
    Host& h = Host::current();
    ++h.calls.window;
    h.windows.push_back({false, id});
}
void KV_CALL op_open_window(uint32_t id) {
    Host& h = Host::current();
    ++h.calls.window;
    h.windows.push_back({true, id});
}
int32_t KV_CALL op_named_id(const char* name) { return Host::current().named_id(name); }
int32_t KV_CALL op_units_id(const char* units) { return Host::current().units_id(units); }
double KV_CALL op_get_named(int32_t id, int32_t units) { return Host::current().get_named_typed(id, units); }
void KV_CALL op_set_named(int32_t id, double value, int32_t units) {
    Host::current().set_named_typed(id, value, units);
}
void KV_CALL op_key_event(uint32_t id, uint32_t value) {
    Host& h = Host::current();
    ++h.calls.key_event;
    h.key_events.push_back({id, static_cast<int32_t>(value)});
}

// What an integer cell stores for a double: truncated, saturated, NaN as 0.
// (The host does not link the module framework, which has its own copy of the
// rule for the values modules read.)
int32_t to_int32(double v) {
    return std::isnan(v) ? 0 : static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

bool cell_holds_double(const std::string& name) {
    if (!name.empty() && name[0] == 'f') return true;
    for (const char* n : kDoubleFlagCells)
        if (name == n) return true;
    return false;
}

// ============================================================================ Host

Host::Host() {
    panels_.element_list_query = op_element_list;
    panels_.element_list_install = op_element_list_arg;
    panels_.element_list_initialize = op_element_list;
    panels_.element_list_update = op_update;
    panels_.element_list_generate = op_element_list_arg;
    panels_.element_list_plot = op_element_list;
    panels_.element_list_kill = op_element_list;
    panels_.connect_variable_by_name = op_connect;
    panels_.read_module_variable = op_read_module_variable;
    panels_.close_panel_window = op_close_window;
    panels_.open_panel_window = op_open_window;
    panels_.named_variable_id = op_named_id;
    panels_.get_named_variable_typed = op_get_named;
    panels_.set_named_variable_typed = op_set_named;
    panels_.units_id = op_units_id;
    panels_.trigger_key_event = op_key_event;
    for (const char* u : kBuiltinUnits) units_names_.emplace_back(u);
    previous_ = g_current;
    g_current = this;
}

Host::~Host() {
    // Unload modules while this host is still current: their static
    // destructors may call back (they do not today, but the host allows it).
    modules_.clear();
    g_current = previous_;
}

Host& Host::current() {
    if (!g_current) throw std::logic_error("no host is current");
    return *g_current;
}

Module& Host::load(const std::string& path) {
    modules_.push_back(std::make_unique<Module>(*this, path));
    return *modules_.back();
}

std::string Host::modules_dir() {
    if (const char* dir = std::getenv("KORVAN_MODULES_DIR")) return dir;
#ifdef KORVAN_DEFAULT_MODULES_DIR
    return KORVAN_DEFAULT_MODULES_DIR;
#else
    return "build/native/modules";
#endif
}

Module& Host::load_module(const std::string& name) {
    std::string file = name.rfind("korvan_", 0) == 0 ? name : "korvan_" + name;
    return load(modules_dir() + "/" + file + ".so");
}

void Host::register_cell(const std::string& name) {
    auto it = cells_.find(name);
    if (it != cells_.end()) {
        it->second.registered = true;
        return;
    }
    CellStore store{cell_holds_double(name), true, nullptr, nullptr};
    if (store.is_double)
        store.d = std::make_unique<double>(0.0);
    else
        store.i = std::make_unique<int32_t>(0);
    cells_.emplace(name, std::move(store));
}

void Host::set_cell(const std::string& name, double value) {
    register_cell(name);
    CellStore& s = cells_.at(name);
    if (s.is_double)
        *s.d = value;
    else
        *s.i = to_int32(value);
}

std::optional<double> Host::cell(const std::string& name) const {
    auto it = cells_.find(name);
    if (it == cells_.end()) return std::nullopt;
    return it->second.is_double ? *it->second.d : static_cast<double>(*it->second.i);
}

double Host::cell_or(const std::string& name, double fallback) const { return cell(name).value_or(fallback); }

void Host::unregister_cell(const std::string& name) {
    auto it = cells_.find(name);
    if (it != cells_.end()) it->second.registered = false;
}

bool Host::cell_registered(const std::string& name) const {
    auto it = cells_.find(name);
    return it != cells_.end() && it->second.registered;
}

std::vector<std::string> Host::cell_names() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : cells_)
        if (s.registered) out.push_back(n);
    return out;
}

void* Host::cell_storage(const std::string& name) {
    auto it = cells_.find(name);
    if (it == cells_.end() || !it->second.registered) return nullptr;
    return it->second.is_double ? static_cast<void*>(it->second.d.get()) : static_cast<void*>(it->second.i.get());
}

void Host::connect_variable(kv::ModuleVar* record, const char* name) {
    ++calls.connect;
    if (name) requested_cells_.insert(name);
    record->value_ptr = name ? cell_storage(name) : nullptr;
}

int32_t Host::register_named(const std::string& name, double value) {
    auto it = named_ids_.find(name);
    if (it != named_ids_.end()) {
        named_values_[it->second] = value;
        return it->second;
    }
    const int32_t id = static_cast<int32_t>(named_names_.size());
    named_names_.push_back(name);
    named_values_.push_back(value);
    named_ids_.emplace(name, id);
    return id;
}

void Host::set_named(const std::string& name, double value) { register_named(name, value); }

std::optional<double> Host::named(const std::string& name) const {
    auto it = named_ids_.find(name);
    if (it == named_ids_.end()) return std::nullopt;
    return named_values_[it->second];
}

int32_t Host::register_units(const std::string& units) {
    auto it = std::find(units_names_.begin(), units_names_.end(), units);
    if (it != units_names_.end()) return static_cast<int32_t>(it - units_names_.begin());
    units_names_.push_back(units);
    return static_cast<int32_t>(units_names_.size() - 1);
}

int32_t Host::named_id(const char* name) {
    ++calls.named_variable_id;
    if (!name) return -1;
    auto it = named_ids_.find(name);
    if (it != named_ids_.end()) return it->second;
    return create_named_variables ? register_named(name) : -1;
}

int32_t Host::units_id(const char* units) {
    ++calls.units_id;
    if (!units) return -1;
    auto it = std::find(units_names_.begin(), units_names_.end(), units);
    return it == units_names_.end() ? -1 : static_cast<int32_t>(it - units_names_.begin());
}

double Host::get_named_typed(int32_t id, int32_t units) {
    ++calls.get_named;
    if (id < 0 || id >= static_cast<int32_t>(named_values_.size())) return 0.0;
    if (units < 0 || units >= static_cast<int32_t>(units_names_.size())) return 0.0;
    return named_values_[id];
}

void Host::set_named_typed(int32_t id, double value, int32_t units) {
    ++calls.set_named;
    if (id < 0 || id >= static_cast<int32_t>(named_values_.size())) return;
    if (units < 0 || units >= static_cast<int32_t>(units_names_.size())) return;
    named_values_[id] = value;
    named_writes.push_back({named_names_[id], value, units_names_[units]});
}

double Host::sim(int32_t id) const {
    auto it = sim_.find(id);
    return it == sim_.end() ? 0.0 : it->second;
}

// ========================================================================== Module

Module::Module(Host& host, const std::string& path) : host_(host) {
    namespace fs = std::filesystem;
    if (!fs::is_regular_file(path)) throw std::runtime_error("no module file " + path);
    name_ = fs::path(path).stem().string();

    // A private copy, so that every load starts from the module's initial statics.
    char tmpl[] = "/tmp/kvhost-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a temporary directory");
    temp_dir_ = tmpl;
    const std::string copy = temp_dir_ + "/" + fs::path(path).filename().string();
    std::error_code ec;
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) throw std::runtime_error("cannot copy module " + path + ": " + ec.message());
    handle_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    fs::remove_all(temp_dir_, ec);
    if (!handle_) throw std::runtime_error(std::string("cannot load module: ") + dlerror());

    import_ = static_cast<kv::ImportTableRecord*>(dlsym(handle_, "ImportTable"));
    linkage_ = static_cast<const kv::LinkageRecord<0>*>(dlsym(handle_, "Linkage"));
    if (!import_ || !linkage_) throw std::runtime_error(name_ + " does not export Linkage and ImportTable");
    if (import_->import_id != kv::kPanelServicesImport)
        throw std::runtime_error(name_ + ": ImportTable does not ask for the panel services");
    if (linkage_->module_id != kv::kModuleId || linkage_->version != kv::kLinkageVersion)
        throw std::runtime_error(name_ + ": Linkage has an unknown module id or version");
    import_->panels = host_.panels();

    // The gauge table is part of the record and ends with a null entry.
    kv::GaugeHeader* const* table = linkage_->gauges;
    for (size_t i = 0; i < 256 && table[i]; ++i) gauges_.push_back(std::make_unique<Gauge>(*this, table[i]));
}

Module::~Module() {
    gauges_.clear();
    if (handle_) dlclose(handle_);
}

BitmapSet& Module::bitmaps() {
    if (!bitmaps_) bitmaps_.emplace((host_.art_dir.empty() ? default_art_dir() : host_.art_dir) + "/" + name_);
    return *bitmaps_;
}

std::vector<Gauge*> Module::gauges() {
    std::vector<Gauge*> out;
    for (auto& g : gauges_) out.push_back(g.get());
    return out;
}

Gauge* Module::find_gauge(const std::string& name) {
    for (auto& g : gauges_)
        if (name == g->name()) return g.get();
    return nullptr;
}

Gauge& Module::gauge(const std::string& name) {
    if (Gauge* g = find_gauge(name)) return *g;
    throw std::runtime_error("module " + name_ + " has no gauge '" + name + "'");
}

// =========================================================================== Gauge

Gauge::Gauge(Module& module, kv::GaugeHeader* header) : module_(module), header_(header) { parse_mouse_list(); }

namespace {
struct Serving {
    Host& host;
    Gauge* previous;
    Serving(Host& h, Gauge* g) : host(h), previous(h.serving) { h.serving = g; }
    ~Serving() { host.serving = previous; }
};
}  // namespace

void Gauge::service(int32_t number, uint32_t extra) {
    if (!header_->callback) return;
    Serving s(module_.host(), this);
    header_->callback(header_, number, extra);
}

void Gauge::set_size(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    installed_.height = height;
}

std::pair<int32_t, int32_t> Gauge::design_size() {
    if (width_ > 0 && height_ > 0) return {width_, height_};
    if (root())
        if (const Bitmap* bg = module_.bitmaps().find(root()->bitmap)) return {bg->width, bg->height};
    // No picture yet: wide enough for the default size, tall enough for every
    // element's position with room for its placeholder.
    int32_t w = header_->default_size > 0 && header_->default_size <= 4096 ? int32_t(header_->default_size) : 256;
    int32_t h = 64;
    for (auto [e, depth] : elements()) {
        if (e->x >= 0 && e->x < 4096) w = std::max(w, e->x + 48);
        if (e->y >= 0 && e->y < 4096) h = std::max(h, e->y + 48);
    }
    return {w, h};
}

void Gauge::start() {
    Serving s(module_.host(), this);
    kv::ElementHeader* const bg = root();
    if ((width_ == 0 || height_ == 0) && bg)
        if (const Bitmap* b = module_.bitmaps().find(bg->bitmap)) set_size(b->width, b->height);
    service(kv::kServiceBeforeQuery);
    if (header_->query) header_->query();
    // Install: the host hands the background its image record. Only a static
    // image has that word; in other kinds it is part of the module's data.
    if (bg && bg->kind == kv::kStaticImage) reinterpret_cast<kv::StaticImageElement*>(bg)->image = &installed_;
    if (header_->install) header_->install(static_cast<uint32_t>(height_));
    service(kv::kServiceInstalled);
    if (header_->initialize) header_->initialize();
    service(kv::kServiceConnected);
}

void Gauge::update() {
    Serving s(module_.host(), this);
    service(kv::kServiceBeforeUpdate);
    if (header_->update) header_->update();
    service(kv::kServiceBeforeDraw);
    if (header_->draw) header_->draw();
}

std::vector<std::pair<kv::ElementHeader*, int>> Gauge::elements() {
    std::vector<std::pair<kv::ElementHeader*, int>> out;
    // Depth first: an element, then each child in list order with its subtree.
    // An element met again (listed twice, or a list leading back up the tree)
    // is not walked again, so the walk ends and nothing is drawn twice.
    struct Walk {
        std::vector<std::pair<kv::ElementHeader*, int>>& out;
        std::set<const kv::ElementHeader*> seen;
        void operator()(kv::ElementHeader* e, int depth) {
            if (!e || depth > 64 || !seen.insert(e).second) return;
            out.emplace_back(e, depth);
            if (e->children)
                for (size_t i = 0; i < kMaxChildren && e->children[i]; ++i) (*this)(e->children[i], depth + 1);
        }
    };
    Walk walk{out, {}};
    for (size_t i = 0; header_->elements && i < 8 && header_->elements[i]; ++i) walk(header_->elements[i], 0);
    return out;
}

const ElementState& Gauge::state(const kv::ElementHeader* e) const {
    static const ElementState kNone{};
    auto it = states_.find(e);
    return it == states_.end() ? kNone : it->second;
}

void Gauge::evaluate() {
    Host& host = module_.host();
    if (!ordered_) {
        for (auto [e, depth] : elements()) order_.emplace_back(e, &states_[e]);
        ordered_ = true;
    }
    for (auto [e, stp] : order_) {
        ElementState& st = *stp;
        switch (e->kind) {
            case kv::kNeedle: {
                auto* n = reinterpret_cast<kv::NeedleElement*>(e);
                st.value[0] = n->callback ? n->callback(e) : 0.0;
                double target = st.value[0];
                if (n->table && n->table_entries > 0) {
                    const uint32_t count = std::min<uint32_t>(n->table_entries, 64);
                    if (st.dial.size() != count) {
                        st.dial.resize(count);
                        unwrap_dial(n->table, count, e->x, e->y, st.dial.data());
                    }
                    target = dial_angle(n->table, st.dial.data(), count, target);
                }
                // A value that is not a number leaves the needle where it was.
                if (!std::isfinite(target)) target = st.angle.value_or(0.0);
                st.angle = st.angle ? turn_towards(*st.angle, target, n->turn_limit) : target;
                break;
            }
            case kv::kIcon: {
                auto* i = reinterpret_cast<kv::IconElement*>(e);
                st.value[0] = i->callback ? i->callback(e) : 0.0;
                break;
            }
            case kv::kSlider: {
                auto* s = reinterpret_cast<kv::SliderElement*>(e);
                if (s->y.source.id != 0) {
                    ++host.calls.read_module_variable;
                    s->y.source.previous = s->y.source.value;
                    s->y.source.value = host.sim(s->y.source.id);
                }
                st.value[0] = s->x_callback ? s->x_callback(e) : 0.0;
                st.value[1] = s->y_callback ? s->y_callback(e) : 0.0;
                break;
            }
            case kv::kMovingImage: {
                auto* m = reinterpret_cast<kv::MovingImageElement*>(e);
                st.value[0] = m->x_callback ? m->x_callback(e) : 0.0;
                st.value[1] = m->y_callback ? m->y_callback(e) : 0.0;
                break;
            }
            case kv::kSprite: {
                auto* s = reinterpret_cast<kv::SpriteElement*>(e);
                st.value[0] = s->x_callback ? s->x_callback(e) : 0.0;
                st.value[1] = s->y_callback ? s->y_callback(e) : 0.0;
                st.value[2] = s->rotation_callback ? s->rotation_callback(e) : 0.0;
                break;
            }
            default:
                break;
        }
        st.evaluated = true;
    }
}

// ----------------------------------------------------------------- mouse areas

namespace {
// Coordinates are summed wide and held within the 32-bit range, so that boxes
// near the ends of the range neither wrap round nor overflow.
int32_t clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
// A box corner in gauge coordinates: a parent's corner plus an offset.
int32_t offset_by(int32_t origin, int32_t offset) { return clamp32(int64_t(origin) + offset); }
// Whether (x, y) lies in the box.
bool box_contains(int32_t bx, int32_t by, int32_t w, int32_t h, int32_t x, int32_t y) {
    return x >= bx && y >= by && int64_t(x) < int64_t(bx) + w && int64_t(y) < int64_t(by) + h;
}
}  // namespace

void Gauge::parse_mouse_list() {
    const kv::MouseRect* r = header_->mouse;
    if (!r) return;
    struct Frame {
        int32_t x, y, w, h;
        bool whole;
    };
    std::vector<Frame> stack;
    // The list ends at its end entry, or where its outer parent closes: a list
    // that lacks the end entry is not read past its frame.
    bool closed = false;
    for (size_t i = 0; i < 4096 && !closed && r[i].kind != kv::kMouseEnd; ++i) {
        const kv::MouseRect& m = r[i];
        switch (m.kind) {
            case kv::kMouseParent:
                if (stack.empty()) {
                    // The outer parent: its boxes are gauge coordinates; an empty
                    // box stands for the whole gauge.
                    stack.push_back({m.x, m.y, m.width, m.height, m.width == 0 && m.height == 0});
                } else {
                    const Frame& top = stack.back();
                    const int32_t ox = stack.size() == 1 ? 0 : top.x, oy = stack.size() == 1 ? 0 : top.y;
                    stack.push_back({offset_by(ox, m.x), offset_by(oy, m.y), m.width, m.height, false});
                }
                break;
            case kv::kMouseEndParent:
                if (!stack.empty()) stack.pop_back();
                closed = stack.empty();
                break;
            case kv::kMouseChild: {
                int32_t ox = 0, oy = 0;
                if (stack.size() > 1) ox = stack.back().x, oy = stack.back().y;
                const bool whole = m.x <= 0 && m.y <= 0 && ((m.width == 0 && m.height == 0) ||
                                                            (width_ > 0 && m.width >= width_ && m.height >= height_));
                areas_.push_back({&m, offset_by(ox, m.x), offset_by(oy, m.y), m.width, m.height, whole});
                break;
            }
            case kv::kMouseTooltip:
                if (!stack.empty()) {
                    const Frame& f = stack.back();
                    tooltip_areas_.push_back({&m, f.whole ? 0 : f.x, f.whole ? 0 : f.y, f.whole ? 0 : f.w,
                                              f.whole ? 0 : f.h});
                }
                break;
            default:
                break;
        }
    }
}

bool Gauge::contains(const MouseArea& a, int32_t x, int32_t y) const {
    if (a.width == 0 && a.height == 0) return true;  // whole gauge
    return box_contains(a.x, a.y, a.width, a.height, x, y);
}

std::vector<const MouseArea*> Gauge::hits(int32_t x, int32_t y, uint32_t bit) {
    std::vector<const MouseArea*> out;
    for (const MouseArea& a : areas_)
        if ((a.rect->events & bit) && contains(a, x, y)) out.push_back(&a);
    // Larger areas first: an area spanning the gauge sees an event before a
    // control inside it (guards close on the panel, then open on the switch).
    auto size = [](const MouseArea* a) {
        return (a->width == 0 && a->height == 0) ? INT64_MAX : int64_t(a->width) * a->height;
    };
    std::stable_sort(out.begin(), out.end(), [&](auto* p, auto* q) { return size(p) > size(q); });
    return out;
}

void Gauge::deliver(const MouseArea& a, int32_t x, int32_t y, uint32_t flags) {
    if (!a.rect->handler.callback) return;
    Serving s(module_.host(), this);
    const kv::MousePoint p{clamp32(int64_t(x) - a.x), clamp32(int64_t(y) - a.y)};
    a.rect->handler.callback(&p, flags);
}

void Gauge::track(int32_t x, int32_t y) {
    px_ = x;
    py_ = y;
    std::vector<const MouseArea*> now;
    for (const MouseArea& a : areas_)
        if (contains(a, x, y)) now.push_back(&a);
    for (const MouseArea* a : hovered_)
        if ((a->rect->events & kv::kEvLeave) && std::find(now.begin(), now.end(), a) == now.end())
            deliver(*a, x, y, kv::kEvLeave);
    hovered_ = std::move(now);
}

void Gauge::move(int32_t x, int32_t y) {
    if (button_down_) return drag(x, y);
    track(x, y);
    for (const MouseArea* a : hits(x, y, kv::kEvMove)) deliver(*a, x, y, kv::kEvMove);
}

void Gauge::press(int32_t x, int32_t y) {
    if (button_down_) release();
    // The pointer got here without a move event (a press is not a hover), but
    // areas it has left still hear that it left.
    track(x, y);
    button_down_ = true;
    held_ = hits(x, y, kv::kEvClick);
    for (const MouseArea* a : held_) deliver(*a, x, y, kv::kEvClick);
}

void Gauge::drag(int32_t x, int32_t y) {
    if (!button_down_) return move(x, y);
    // Leaving an area while the button is held tells it once (press-and-hold
    // buttons drop back on that).
    track(x, y);
    // The pointer moving with the button held is still a move for the areas that
    // watch moves (the whole-gauge areas rest spring-loaded switches and guards).
    for (const MouseArea* a : hits(x, y, kv::kEvMove)) deliver(*a, x, y, kv::kEvMove);
    std::vector<const MouseArea*> still;
    for (const MouseArea* a : held_) {
        if (a->rect->events & kv::kEvDrag) {
            deliver(*a, x, y, kv::kEvDrag);  // levers follow the pointer anywhere
            still.push_back(a);
        } else if (contains(*a, x, y)) {
            still.push_back(a);
        }
    }
    held_ = still;
}

void Gauge::repeat() {
    if (!button_down_) return;
    // Repeats carry the click bit: the button is still pressed.
    for (const MouseArea* a : held_)
        if ((a->rect->events & kv::kEvRepeat) && contains(*a, px_, py_)) deliver(*a, px_, py_, kv::kEvClick | kv::kEvRepeat);
}

void Gauge::release() {
    if (!button_down_) return;
    button_down_ = false;
    for (const MouseArea* a : held_)
        if (a->rect->events & kv::kEvRelease) deliver(*a, px_, py_, kv::kEvRelease);
    held_.clear();
}

void Gauge::leave() {
    std::vector<const MouseArea*> all = hovered_;
    for (const MouseArea* a : held_)
        if (std::find(all.begin(), all.end(), a) == all.end()) all.push_back(a);
    for (const MouseArea* a : all)
        if (a->rect->events & kv::kEvLeave) deliver(*a, px_, py_, kv::kEvLeave);
    hovered_.clear();
    held_.clear();
    button_down_ = false;
}

void Gauge::click(int32_t x, int32_t y) {
    press(x, y);
    release();
}

std::optional<std::string> Gauge::tooltip(int32_t x, int32_t y) {
    // The innermost (last listed) tooltip parent containing the point.
    const TooltipArea* found = nullptr;
    for (const TooltipArea& t : tooltip_areas_) {
        const bool whole = t.width == 0 && t.height == 0;
        if (whole || box_contains(t.x, t.y, t.width, t.height, x, y))
            if (!found || !whole) found = &t;
    }
    if (!found || !found->tooltip->handler.text) return std::nullopt;
    Serving s(module_.host(), this);
    return format_tooltip(found->tooltip->handler.text, found->tooltip->args,
                          found->tooltip->event_id_or_args);
}

// ------------------------------------------------------------------- tooltips

namespace {
// A placeholder's conversion, handed to printf only when it is flags, width,
// precision and one conversion letter, f or s; anything else is left as text.
// A text conversion takes only the left-justify flag: the others are defined
// for numbers alone.
bool valid_conversion(const std::string& conv) {
    if (conv.empty()) return false;
    const char* const flags = conv.back() == 's' ? "-" : "-+ 0#";
    size_t i = 0;
    while (i < conv.size() && std::strchr(flags, conv[i])) ++i;
    if (i < conv.size() && conv[i] == '0') return false;  // a zero flag the text may not take
    size_t digits = 0;
    while (i < conv.size() && std::isdigit(static_cast<unsigned char>(conv[i])) && digits < 3) ++i, ++digits;
    if (i < conv.size() && conv[i] == '.') {
        ++i;
        digits = 0;
        while (i < conv.size() && std::isdigit(static_cast<unsigned char>(conv[i])) && digits < 3) ++i, ++digits;
    }
    return i + 1 == conv.size() && (conv[i] == 'f' || conv[i] == 's');
}
}  // namespace

std::string format_tooltip(const char* text, const kv::TooltipArg* args, uint32_t count) {
    std::string out;
    if (!text) return out;
    const std::string s(text);
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '%') {
            size_t j = i + 1, n = 0;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])) && j - i < 4) n = n * 10 + (s[j++] - '0');
            const size_t close = (j < s.size() && s[j] == '!') ? s.find('!', j + 1) : std::string::npos;
            if (n >= 1 && n <= count && args && close != std::string::npos) {
                const std::string conv = s.substr(j + 1, close - j - 1);
                if (valid_conversion(conv)) {
                    const kv::TooltipArg& a = args[n - 1];
                    char buf[256];
                    const std::string fmt = "%" + conv;
                    if (conv.back() == 'f') {
                        const double v = a.number ? a.number(0, 0, 0, 0, 0, 0) : 0.0;
                        std::snprintf(buf, sizeof buf, fmt.c_str(), v);
                    } else {
                        const char* t = a.text ? a.text(0, 0, 0, 0, 0, 0) : "";
                        std::snprintf(buf, sizeof buf, fmt.c_str(), t ? t : "");
                    }
                    out += buf;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += s[i++];
    }
    return out;
}

}  // namespace kvhost
