// A whole panel configuration in one host: flight states, the modules the
// configuration names, and its windows drawn as laid out.
#include "tools/panel/cockpit.h"

#include <cairo.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace kvpanel_tool {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool plain_module_name(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

State read_state(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw BadInput("cannot read state " + path);
    State state;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> w = words_of(line);
        if (w.empty() || w[0] == "update") continue;
        const std::string where = path + ":" + std::to_string(n) + ": ";
        try {
            if (w[0] == "set") {
                if (w.size() < 2) throw BadInput("set needs NAME=VALUE");
                for (size_t i = 1; i < w.size(); ++i) {
                    Setting s = parse_setting(w[i]);
                    if (s.kind == Setting::kInstalled) throw BadInput("a state sets no installed height");
                    state.settings.push_back(std::move(s));
                }
            } else if (w[0] == "light") {
                if (w.size() != 2 || (w[1] != "0" && w[1] != "1" && w[1] != "2"))
                    throw BadInput("light takes 0, 1 or 2");
                state.light = w[1][0] - '0';
            } else {
                throw BadInput("a state sets values only (set, light, update), not '" + w[0] + "'");
            }
        } catch (const BadInput& e) {
            throw BadInput(where + e.what());
        }
    }
    return state;
}

void set_host_light(kvhost::Host& host, int level) {
    if (level < 0 || level > kvhost::kMaxLightingLevel)
        throw BadInput("lighting level " + std::to_string(level) + " is not 0, 1 or 2");
    for (const std::string& name : host.requested_cells())
        if (kvhost::is_lighting_cell(name)) host.set_cell(name, kvhost::lighting_value(name, level));
}

void apply_state(kvhost::Host& host, const State& state) {
    for (const Setting& s : state.settings) {
        if (s.kind == Setting::kCell)
            host.set_cell(s.name, s.value);
        else if (s.kind == Setting::kNamed)
            host.set_named(s.name, s.value);
        else if (s.kind == Setting::kSim)
            host.set_sim(s.sim_id, s.value);
    }
    if (state.light) set_host_light(host, *state.light);
}

kvhost::GaugeCatalogue module_catalogue(kvhost::Host& host) {
    auto known = std::make_shared<std::map<std::string, std::optional<kvhost::ModuleGauges>>>();
    return [&host, known](const std::string& name) -> const kvhost::ModuleGauges* {
        auto it = known->find(name);
        if (it == known->end()) {
            std::optional<kvhost::ModuleGauges> gauges;
            const std::string path = kvhost::Host::modules_dir() + "/" + name + ".so";
            if (plain_module_name(name) && std::filesystem::is_regular_file(path)) {
                kvhost::Module& m = host.load(path);
                gauges.emplace();
                // As the simulator starts a placed panel: every gauge in
                // table order, as one may connect the cells of another.
                for (kvhost::Gauge* g : m.gauges()) g->start();
                for (const std::string& cell : host.requested_cells()) host.register_cell(cell);
                for (kvhost::Gauge* g : m.gauges()) {
                    const auto [w, h] = g->design_size();
                    (*gauges)[g->name()] = {w, h};
                }
            }
            it = known->emplace(name, std::move(gauges)).first;
        }
        return it->second ? &*it->second : nullptr;
    };
}

Cockpit::Cockpit(kvhost::Host& host, const std::string& config_path)
    : Cockpit(host, config_path, module_catalogue(host)) {}

Cockpit::Cockpit(kvhost::Host& host, const std::string& config_path, const kvhost::GaugeCatalogue& catalogue)
    : host_(host) {
    std::vector<std::string> problems;
    config_ = kvhost::read_panel_config_file(config_path, catalogue, problems);
    if (!problems.empty()) {
        std::string text;
        for (const std::string& p : problems) text += (text.empty() ? "" : "\n") + p;
        throw BadInput(text);
    }
}

kvhost::Gauge& Cockpit::gauge(const kvhost::PlacedGauge& p) {
    for (const auto& m : host_.modules())
        if (m->name() == p.module) return m->gauge(p.gauge);
    throw BadInput("module " + p.module + " is not loaded");
}

void Cockpit::refresh(const kvhost::PlacedGauge& p) {
    kvhost::Gauge& g = gauge(p);
    g.set_parameter(p.parameter);
    g.update();
    settle(g, 50);
}

cairo_surface_t* Cockpit::draw(const kvhost::PanelWindow& w, bool night) {
    const double sx = double(w.pixel_width) / w.width, sy = double(w.pixel_height) / w.height;
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w.pixel_width, w.pixel_height));
    cairo_t* cr = cairo_create(out.get());
    for (const kvhost::PlacedGauge& p : w.gauges) {
        refresh(p);
        kvhost::Gauge& g = gauge(p);
        kvhost::RenderOptions o;
        o.width = std::max(1, int32_t(std::lround(p.width * sx)));
        o.height = std::max(1, int32_t(std::lround(p.height * sy)));
        o.night = night;
        // Straight into the window, at its place.
        cairo_save(cr);
        cairo_translate(cr, std::lround(p.x * sx), std::lround(p.y * sy));
        kvhost::render_into(cr, g.scene(), g.module().bitmaps(), o);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return out.release();
}

std::string Cockpit::png(const kvhost::PanelWindow& w, bool night) {
    Surface s(draw(w, night));
    return png_bytes(s.get());
}

const kvhost::PanelWindow& Cockpit::window(const std::string& name) const {
    const bool vc = name.rfind("vc", 0) == 0;
    const std::string digits = vc ? name.substr(2) : name;
    if (!digits.empty() && digits.size() <= 3 && digits.find_first_not_of("0123456789") == std::string::npos)
        for (const kvhost::PanelWindow& w : config_.windows)
            if (w.vcockpit == vc && w.number == std::stoi(digits)) return w;
    std::string known;
    for (const kvhost::PanelWindow& w : config_.windows)
        known += (known.empty() ? "" : ", ") + (w.vcockpit ? "vc" + std::to_string(w.number) : std::to_string(w.number));
    throw BadInput("no window '" + name + "' in " + config_.file + " (windows: " + known + ")");
}

namespace {

// Outlines every gauge of the window drawn at (x, y) and writes its name (and
// parameter text) in its top left corner.
void outline_gauges(cairo_t* cr, const kvhost::PanelWindow& w, double x, double y) {
    const double sx = double(w.pixel_width) / w.width, sy = double(w.pixel_height) / w.height;
    cairo_save(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    for (const kvhost::PlacedGauge& p : w.gauges) {
        const double gx = x + std::lround(p.x * sx), gy = y + std::lround(p.y * sy);
        const double gw = std::max(1L, std::lround(p.width * sx)), gh = std::max(1L, std::lround(p.height * sy));
        cairo_set_source_rgb(cr, 1, 0.85, 0.1);
        cairo_set_line_width(cr, 2);
        cairo_rectangle(cr, gx + 1, gy + 1, gw - 2, gh - 2);
        cairo_stroke(cr);
        const std::string name = p.gauge + (p.parameter ? " (" + *p.parameter + ")" : "");
        cairo_text_extents_t e;
        cairo_text_extents(cr, name.c_str(), &e);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
        cairo_rectangle(cr, gx + 2, gy + 2, e.x_advance + 6, 17);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 0.85, 0.1);
        cairo_move_to(cr, gx + 5, gy + 15);
        cairo_show_text(cr, name.c_str());
    }
    cairo_restore(cr);
}

}  // namespace

int cockpit_command(const std::vector<std::string>& args) {
    const std::string usage =
        "usage: korvan-panel cockpit CONFIG [--window N|vcN] [--light 0|1|2] [--state FILE] [--outline] OUT.png";
    std::vector<std::string> rest;
    std::optional<std::string> window, state_file;
    std::optional<int> light;
    bool outline = false;
    for (size_t i = 1; i < args.size(); ++i) {
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw BadInput(args[i] + " needs a value");
            return args[++i];
        };
        if (args[i] == "--window") {
            window = value();
        } else if (args[i] == "--light") {
            const std::string& v = value();
            if (v != "0" && v != "1" && v != "2") throw BadInput("--light takes 0, 1 or 2, not '" + v + "'");
            light = v[0] - '0';
        } else if (args[i] == "--state") {
            state_file = value();
        } else if (args[i] == "--outline") {
            outline = true;
        } else if (args[i].rfind("--", 0) == 0) {
            throw BadInput("unknown option " + args[i] + " (" + usage + ")");
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 2) throw BadInput(usage);
    const std::string& out_path = rest[1];
    check_output(out_path);
    State state;
    if (state_file) state = read_state(*state_file);
    if (light) state.light = light;

    kvhost::Host host;
    Cockpit cockpit(host, rest[0]);
    apply_state(host, state);
    const bool night = state.light.value_or(0) > 0;

    std::vector<const kvhost::PanelWindow*> shown;
    if (window)
        shown.push_back(&cockpit.window(*window));
    else
        for (const kvhost::PanelWindow& w : cockpit.config().windows) shown.push_back(&w);
    if (shown.empty()) throw BadInput(rest[0] + " places no window");

    Surface sheet;
    if (window) {
        sheet.reset(cockpit.draw(*shown[0], night));
        if (outline) {
            cairo_t* cr = cairo_create(sheet.get());
            outline_gauges(cr, *shown[0], 0, 0);
            cairo_destroy(cr);
        }
    } else {
        // Every window and texture with its label above it, in rows.
        constexpr int32_t kLabel = 24, kGap = 16, kRow = 3300;
        struct Spot {
            int32_t x, y;
        };
        std::vector<Spot> spots;
        int32_t x = 0, y = 0, row = 0, width = 0;
        for (const kvhost::PanelWindow* w : shown) {
            if (x > 0 && x + w->pixel_width > kRow) {
                x = 0;
                y += row + kGap;
                row = 0;
            }
            spots.push_back({x, y});
            x += w->pixel_width + kGap;
            row = std::max(row, w->pixel_height + kLabel);
            width = std::max(width, x - kGap);
        }
        const int32_t height = y + row;
        if (width > 32767 || height > 32767) throw BadInput("the windows would make a picture larger than 32767 pixels");
        sheet.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        cairo_t* cr = cairo_create(sheet.get());
        cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
        cairo_paint(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 16);
        for (size_t i = 0; i < shown.size(); ++i) {
            Surface picture(cockpit.draw(*shown[i], night));
            cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
            cairo_move_to(cr, spots[i].x + 2, spots[i].y + 17);
            cairo_show_text(cr, shown[i]->label().c_str());
            cairo_set_source_surface(cr, picture.get(), spots[i].x, spots[i].y + kLabel);
            cairo_paint(cr);
            if (outline) outline_gauges(cr, *shown[i], spots[i].x, spots[i].y + kLabel);
            cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 16);
        }
        cairo_destroy(cr);
    }
    const cairo_status_t st = cairo_surface_write_to_png(sheet.get(), out_path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) throw BadInput("cannot write " + out_path + ": " + cairo_status_to_string(st));
    return 0;
}

}  // namespace kvpanel_tool
