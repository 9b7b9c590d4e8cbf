/*
 * Turns setting text such as NAME=VALUE into typed settings and drives one gauge of a hosted
 * module with them. Text passes through the parse functions, which throw BadInput for what they
 * refuse; Session::open then loads the module, picks the gauge, starts the module's gauges and
 * applies the settings. The host holds the cell and variable values, while the session keeps the
 * selected gauge, the light level and what it has learned of the variables in use. apply and uses
 * work on the gauge that open selects, and apply grows stricter once started is set.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "tools/panel/panel.h"

namespace kvpanel_tool {

double number(const std::string& text, const std::string& what) {
    // Empty text needs its own test: strtod would convert nothing, leave end at the terminator and
    // return 0, so a missing value would pass as zero.
    if (text.empty()) throw BadInput(what + " has no value");
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "12px" is refused. strtod also reads "nan" and "inf",
    // and turns 1e999 into infinity; isfinite refuses those.
    if (*end != '\0' || !std::isfinite(v)) throw BadInput(what + ": '" + text + "' is not a number");
    return v;
}

std::string text_of(double v) {
    char buf[64];
    // Ten significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3. Digits beyond the
    // tenth are lost, so 1234567.891234 prints as 1234567.891.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

Json json_number(double v) {
    // JSON has no NaN or infinity, so both become null.
    if (!std::isfinite(v)) return nullptr;
    // The limit is 2 to the power 53. Below it a double holds each whole number exactly and the
    // cast fits, so 3.0 is written as 3 rather than 3.0.
    if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0) return static_cast<int64_t>(v);
    // The value as text_of prints it: JSON and the text lines agree.
    return std::strtod(text_of(v).c_str(), nullptr);
}

// One line, with no indentation. The replace handler puts a substitute character for bytes that
// are not valid UTF-8, where the default handler would throw.
std::string json_text(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

void print_changes(kvhost::Host& h, const Snapshot& before, std::ostream& out) {
    for (const Change& c : changes_since(h, before)) out << change_text(c) << "\n";
}

namespace {

bool is_cell_name(const std::string& name) {
    if (name.size() < 2 || std::string("bisf").find(name[0]) == std::string::npos) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

// The prefixes and the word "installed" are tested before the cell rule. The order matters for
// "installed": it starts with i and has only letters, so is_cell_name would accept it as a cell.
// Whether an integer cell can hold the value is left to parse_setting.
Setting parse_target(const std::string& name, double value) {
    Setting s{Setting::kCell, name, 0, value};
    if (name.rfind("named:", 0) == 0) {
        s.kind = Setting::kNamed;
        s.name = name.substr(6);
        if (s.name.empty()) throw BadInput("named variable without a name in '" + name + "'");
    } else if (name.rfind("sim:", 0) == 0) {
        s.kind = Setting::kSim;
        const std::string id = name.substr(4);
        char* end = nullptr;
        // Base 0 lets the id be decimal, hexadecimal or octal: "16", "0x10" and "020" all name
        // variable 16. An empty id leaves end null, so the next line must test for it before
        // reading *end. An id too long for a long comes back as the largest long and fails the
        // 0xFFFF limit.
        const long v = id.empty() ? -1 : std::strtol(id.c_str(), &end, 0);
        if (id.empty() || *end != '\0' || v < 0 || v > 0xFFFF) throw BadInput("bad simulator variable id '" + id + "'");
        s.sim_id = static_cast<int32_t>(v);
    } else if (name == "installed") {
        // The height the gauge is installed at (service 3 hands it to the
        // gauge): a whole number of pixels from 1 to kMaxInstalledHeight.
        s.kind = Setting::kInstalled;
        if (value != std::floor(value) || value < 1 || value > kMaxInstalledHeight)
            throw BadInput("installed takes a height of 1 to " + std::to_string(kMaxInstalledHeight) +
                           " pixels, not " + text_of(value));
    } else if (!is_cell_name(name)) {
        throw BadInput("'" + name + "' is not a cell name (b, i, s or f, then letters and digits)");
    }
    return s;
}

Setting parse_setting(const std::string& arg) {
    // The split is at the first '=', so a second one lands in the value, where number refuses it.
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) throw BadInput("expected NAME=VALUE, got '" + arg + "'");
    const std::string name = arg.substr(0, eq), text = arg.substr(eq + 1);
    Setting s = parse_target(name, number(text, name));
    // Cells that hold integers take only whole values within 32 bits: 2.5 and 2147483648 are both
    // refused here with a message instead of being rounded or wrapped later.
    if (s.kind == Setting::kCell && !kvhost::cell_holds_double(name)) {
        if (s.value != std::floor(s.value)) throw BadInput("cell " + name + " holds integers, not " + text);
        if (s.value < -2147483648.0 || s.value > 2147483647.0)
            throw BadInput("cell " + name + " holds integers: " + text +
                           " is out of the 32-bit range (-2147483648 to 2147483647)");
    }
    return s;
}

std::string describe(const Setting& s) {
    switch (s.kind) {
        case Setting::kNamed: return "named variable " + s.name;
        case Setting::kSim: return "simulator variable " + std::to_string(s.sim_id);
        case Setting::kInstalled: return "installed height";
        default: return "cell " + s.name;
    }
}

// The module name as the tool accepts it: letters, digits and underscores.
std::string module_name(const std::string& name) {
    if (name.empty() || name.size() > 64) throw BadInput("bad module name '" + name + "'");
    // With no slash or dot allowed, the path load builds from the name stays inside the modules
    // directory.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') throw BadInput("bad module name '" + name + "'");
    // "panel" and "korvan_panel" give the same result. The prefix comes after the length test, so
    // the result may reach 71 characters.
    return name.rfind("korvan_", 0) == 0 ? name : "korvan_" + name;
}

kvhost::Module& load(kvhost::Host& host, const std::string& name) {
    const std::string file = module_name(name);
    const std::string path = kvhost::Host::modules_dir() + "/" + file + ".so";
    // Tested before loading so that a mistyped name is answered with the list of modules that
    // exist.
    if (!std::filesystem::is_regular_file(path)) {
        std::string known;
        for (const std::string& m : kvhost::Host::built_modules()) known += (known.empty() ? "" : ", ") + m;
        throw BadInput("unknown module '" + name + "' (modules: " + (known.empty() ? "none built in " + kvhost::Host::modules_dir() : known) + ")");
    }
    return host.load(path);
}

kvhost::Gauge& gauge_of(kvhost::Module& m, const std::string& name) {
    if (kvhost::Gauge* g = m.find_gauge(name)) return *g;
    std::string known;
    for (kvhost::Gauge* g : m.gauges()) known += std::string(known.empty() ? "" : ", ") + g->name();
    throw BadInput("module " + m.name() + " has no gauge '" + name + "' (gauges: " + known + ")");
}

// Starts from the design size and widens it to cover the mouse and tooltip areas, so that a point
// in an area beyond the design size still counts as on the gauge.
std::pair<int32_t, int32_t> extent(kvhost::Gauge& g) {
    // Plain variables, not a structured binding: lambdas capture these
    // with every compiler the project builds with.
    const std::pair<int32_t, int32_t> design = g.design_size();
    int32_t w = design.first, h = design.second;
    auto grow = [&](int32_t x, int32_t y, int32_t aw, int32_t ah) {
        if (aw <= 0 || ah <= 0) return;
        // The current size is the lower bound, so an area can only enlarge it: at width 300, an
        // area at x 290 of width 40 gives 330, while one at x 10 of width 20 leaves 300. The sum
        // is taken in 64 bits because two large 32-bit numbers could overflow.
        w = static_cast<int32_t>(std::clamp<int64_t>(int64_t(x) + aw, w, kvhost::kMaxBitmapSide));
        h = static_cast<int32_t>(std::clamp<int64_t>(int64_t(y) + ah, h, kvhost::kMaxBitmapSide));
    };
    for (const kvhost::MouseArea& a : g.areas()) grow(a.x, a.y, a.width, a.height);
    for (const kvhost::TooltipArea& t : g.tooltip_areas()) grow(t.x, t.y, t.width, t.height);
    return {w, h};
}

Point gauge_point(kvhost::Gauge& g, const std::string& xs, const std::string& ys) {
    const double x = number(xs, "x"), y = number(ys, "y");
    const auto [w, h] = extent(g);
    if (x != std::floor(x) || y != std::floor(y)) throw BadInput("point " + xs + " " + ys + " is not a pixel");
    // The size itself is already outside: on a gauge 300 wide, x 299 is accepted and 300 refused.
    if (x < 0 || y < 0 || x >= w || y >= h)
        throw BadInput("point " + xs + " " + ys + " is outside gauge " + g.name() + " (0 0 to " +
                       std::to_string(w - 1) + " " + std::to_string(h - 1) + ")");
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

// Before started is set, values go to the host unchecked, since the gauges have not yet said what
// they use. Afterwards a name not in use throws and the host keeps its old value.
void Session::apply(const Setting& s) {
    switch (s.kind) {
        case Setting::kCell:
            // Once the gauges have connected their cells, a name none asked
            // for is a typo, not a value.
            if (started && !host.requested_cells().count(s.name))
                throw BadInput("gauge " + std::string(gauge->name()) + " does not use cell " + s.name);
            host.set_cell(s.name, s.value);
            break;
        case Setting::kNamed:
            if (started && !uses(s))
                throw BadInput("gauge " + std::string(gauge->name()) + " does not use " + describe(s));
            host.set_named(s.name, s.value);
            break;
        case Setting::kInstalled:
            // Installed at that height, keeping its width; a started gauge is
            // started again so that service 3 tells it.
            gauge->set_size(gauge->design_size().first, static_cast<int32_t>(s.value));
            if (started) gauge->start();
            break;
        case Setting::kSim:
            if (started && !uses(s))
                throw BadInput("gauge " + std::string(gauge->name()) + " does not use " + describe(s));
            host.set_sim(s.sim_id, s.value);
            break;
    }
}

void Session::open(const std::string& module_arg, const std::string& gauge_arg, const std::vector<Setting>& settings,
                   std::optional<int> light_level) {
    module_arg_ = module_arg;
    gauge_arg_ = gauge_arg;
    host.create_named_variables = true;
    module = &load(host, module_arg);
    gauge = &gauge_of(*module, gauge_arg);
    if (parameter) gauge->set_parameter(*parameter);
    // Sizes are used only when there is one for each gauge; otherwise none is applied. An
    // installed setting comes after this and so decides the selected gauge's height.
    if (sizes.size() == module->gauges().size())
        for (size_t i = 0; i < sizes.size(); ++i) module->gauges()[i]->set_size(sizes[i].first, sizes[i].second);
    // A first pass before the start, so that the gauges already find these values when they start.
    for (const Setting& s : settings) apply(s);
    for (kvhost::Gauge* g : module->gauges()) g->start();
    for (const std::string& name : host.requested_cells()) host.register_cell(name);
    started = true;
    if (light_level) {
        // The cells are applied again after set_light, so without this test an explicit lighting
        // cell would silently override the level.
        for (const Setting& s : settings)
            if (s.kind == Setting::kCell && is_lighting_cell(s.name))
                throw BadInput("--light sets " + s.name + " already: give one or the other");
        set_light(*light_level);
    }
    // Cells are checked against the names the gauges asked for; named and
    // simulator variables once the gauge has been updated, as it may look
    // them up only then.
    for (const Setting& s : settings)
        if (s.kind == Setting::kCell) apply(s);
    gauge->update();
    for (const Setting& s : settings)
        if (s.kind != Setting::kCell && !uses(s))
            throw BadInput("gauge " + std::string(gauge->name()) + " does not use " + describe(s));
}

std::vector<std::string> Session::lighting_cells() const {
    std::vector<std::string> out;
    for (const std::string& name : host.requested_cells())
        if (is_lighting_cell(name)) out.push_back(name);
    return out;
}

void Session::set_light(int level) {
    // Checked before anything is stored, so a refused level leaves the old light in place.
    if (level < 0 || level > 2) throw BadInput("lighting level " + std::to_string(level) + " is not 0, 1 or 2");
    light = level;
    for (const std::string& name : lighting_cells()) host.set_cell(name, lighting_value(name, level));
}

kvhost::RenderOptions Session::render_options() const {
    kvhost::RenderOptions o;
    o.night = light.value_or(0) > 0;
    return o;
}

// Cheap evidence comes first: what the tracer has seen this gauge touch, and its slider bindings.
// A cell counts as used if the host has a request for it, whichever gauge made it.
bool Session::uses(const Setting& s) {
    const kvhost::GaugeUsage& u = tracer.usage(gauge);
    if (s.kind == Setting::kNamed) {
        if (u.named_looked_up.count(s.name) || u.named_read.count(s.name) || u.named_written.count(s.name)) return true;
    } else if (s.kind == Setting::kSim) {
        if (u.sim_read.count(s.sim_id) || kvhost::slider_bindings(*gauge).count(s.sim_id)) return true;
    } else if (s.kind == Setting::kInstalled) {
        return true;
    } else {
        return host.requested_cells().count(s.name) > 0;
    }
    // Not seen yet: a variable used only when a control is operated shows
    // when every action area is exercised.
    if (!discovered_named_) {
        discovered_named_.emplace();
        discovered_sim_.emplace();
        for (const Use& use : discover(module_arg_, gauge_arg_, parameter)) {
            if (use.kind == "named") discovered_named_->push_back(use.name);
            if (use.kind == "sim") discovered_sim_->push_back(static_cast<int32_t>(std::stol(use.name)));
        }
    }
    if (s.kind == Setting::kNamed) return std::count(discovered_named_->begin(), discovered_named_->end(), s.name) > 0;
    return std::count(discovered_sim_->begin(), discovered_sim_->end(), s.sim_id) > 0;
}

}  // namespace kvpanel_tool
