// Surveying the modules and writing the cell contract.
#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/contract/contract.h"

namespace kvcontract {

using kvpanel_tool::CellWrite;
using kvpanel_tool::text_of;
using kvpanel_tool::Use;

namespace {

// A session of the whole module: every gauge started as the simulator starts
// a placed panel.
struct ModuleSession {
    kvpanel_tool::Session s;
    explicit ModuleSession(const std::string& module) {
        std::string first;
        {
            kvhost::Host probe;
            const auto gauges = kvpanel_tool::load(probe, module).gauges();
            if (gauges.empty()) throw BadInput("module " + module + " has no gauges");
            first = gauges.front()->name();
        }
        s.open(module, first, {});
    }
};

GaugeFacts facts_of(const std::string& module, kvhost::Gauge& g) {
    GaugeFacts f;
    f.module = kvpanel_tool::module_name(module);
    f.gauge = g.name();
    std::tie(f.width, f.height) = g.design_size();
    f.default_mm = g.header()->default_size;
    f.areas = g.areas().size();
    for (const kvhost::TooltipArea& t : g.tooltip_areas())
        if (t.tooltip && t.tooltip->handler.text) {
            const std::string text = kvpanel_tool::tooltip_words(t.tooltip->handler.text);
            if (!text.empty() && std::find(f.shows.begin(), f.shows.end(), text) == f.shows.end())
                f.shows.push_back(text);
        }
    return f;
}

// The first value other than the rest value that a click, repeat or drag
// wrote to each cell.
std::map<std::string, double> written_values(const std::vector<GaugeFacts>& gauges) {
    std::map<std::string, double> out;
    for (const GaugeFacts& g : gauges)
        for (const Use& u : g.uses)
            for (const CellWrite& w : u.cell_writes)
                if (!w.area.empty() && w.value != w.before && w.value != 0 && !out.count(u.name))
                    out[u.name] = w.value;
    return out;
}

// Adds what `more` lists to `into`: entries by kind and name, their ways of
// reading and writing and their cell writes without repeats.
void merge_uses(std::vector<Use>& into, const std::vector<Use>& more) {
    auto add = [](auto& list, const auto& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    };
    for (const Use& u : more) {
        auto it = std::find_if(into.begin(), into.end(), [&](const Use& x) { return x.kind == u.kind && x.name == u.name; });
        if (it == into.end()) {
            into.push_back(u);
            continue;
        }
        for (const std::string& r : u.reads) add(it->reads, r);
        for (const std::string& w : u.writes) add(it->writes, w);
        for (const CellWrite& w : u.cell_writes) add(it->cell_writes, w);
    }
}

}  // namespace

std::vector<GaugeFacts> gauges_of(const std::string& module) {
    ModuleSession m(module);
    kvhost::Host& h = m.s.host;
    std::vector<GaugeFacts> out;
    for (kvhost::Gauge* g : m.s.module->gauges()) {
        GaugeFacts f = facts_of(module, *g);
        // Panel open and close: the windows a gauge opens and closes, the
        // cells it connects again.
        auto windows = [&](int32_t service, std::vector<std::string>& steps) {
            const size_t before = h.windows.size();
            g->service(service);
            for (size_t i = before; i < h.windows.size(); ++i)
                steps.push_back(std::string(h.windows[i].open ? "open " : "close ") + std::to_string(h.windows[i].id));
        };
        windows(16, f.on_open);
        windows(17, f.on_close);
        f.connects = m.s.tracer.usage(g).connected_cells;
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<GaugeFacts> survey(const std::string& module, const std::string& layout) {
    std::vector<GaugeFacts> out = gauges_of(module);
    const auto parameters = placed_parameters(layout);
    for (GaugeFacts& f : out) {
        f.uses = kvpanel_tool::discover(module, f.gauge);
        f.plain_uses = f.uses;
        for (const auto& [pattern, text] : parameters)
            if (fnmatch(pattern.c_str(), f.id().c_str(), 0) == 0 && !f.by_parameter.count(text)) {
                f.by_parameter[text] = kvpanel_tool::discover(module, f.gauge, text);
                merge_uses(f.uses, f.by_parameter[text]);
            }
    }
    // Again from the state the controls put their cells in: a toggle goes
    // back, a switch's other half moves, a request stays as it is. Then from
    // every other value a control wrote, until no new one shows (a switch at
    // its last position may step to one the rest state never reaches).
    std::map<std::string, double> preset = written_values(out);
    std::map<std::string, std::set<double>> tried;
    for (int pass = 0; pass < 6 && !preset.empty(); ++pass) {
        for (const auto& [cell, v] : preset) tried[cell].insert(v);
        for (GaugeFacts& f : out)
            if (f.areas) merge_uses(f.set_uses, kvpanel_tool::operate(module, f.gauge, preset));
        preset.clear();
        for (const GaugeFacts& f : out)
            for (const auto* list : {&f.uses, &f.set_uses})
                for (const Use& u : *list)
                    for (const CellWrite& w : u.cell_writes)
                        if (!w.area.empty() && w.value != 0 && !tried[u.name].count(w.value) && !preset.count(u.name))
                            preset[u.name] = w.value;
    }
    return out;
}

// --- the contract table -------------------------------------------------------------

std::string csv_field(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string md_cell(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '|' ? std::string("\\|") : c == '\n' ? std::string(" ") : std::string(1, c);
    return out;
}

namespace {

std::string joined(const std::vector<std::string>& list, const std::string& sep) {
    std::string out;
    for (const std::string& s : list) out += (out.empty() ? "" : sep) + s;
    return out;
}
std::string joined(const std::set<std::string>& list, const std::string& sep) {
    return joined(std::vector<std::string>(list.begin(), list.end()), sep);
}

// The control part of an area label: "area 16 (Generator 1 Switch)" gives
// "Generator 1 Switch"; an area without a tooltip gives its number.
std::string control_of(const std::string& area) {
    const size_t open = area.find(" (");
    if (open == std::string::npos || area.back() != ')') return area;
    return area.substr(open + 2, area.size() - open - 3);
}

struct CellRow {
    std::string name, type;
    std::set<std::string> connected_by, read_by, written_by, controls;
    std::set<std::string> shown_by;  // "gauge: instrument" of the elements that show it
    std::optional<std::pair<double, double>> dial;
    std::set<std::string> reads;  // element kinds, tooltip
    // Writes from the rest state and from the written state, with the gauge.
    std::vector<std::pair<std::string, CellWrite>> rest, set;
};

// How the cell is written, in words, and the values written.
std::pair<std::string, std::string> write_kind(const CellRow& r) {
    if (r.rest.empty() && r.set.empty()) return {"", ""};
    std::set<double> values;
    bool by_control = false, hold = false, toggle = false, only_ones = true;
    std::set<double> held;
    auto note = [&](const CellWrite& w) {
        values.insert(w.value);
        if (w.area.empty()) return;
        by_control = true;
        if (w.value != 1) only_ones = false;
    };
    for (const auto& [g, w] : r.rest) {
        note(w);
        if ((w.step == "release" || w.step == "leave") && w.value == 0) hold = true;
        if (w.step == "click" || w.step == "repeat") held.insert(w.value);
        // The same area's click takes it back from the value it wrote.
        for (const auto& [g2, back] : r.set)
            if (g2 == g && back.area == w.area && w.step == "click" && back.step == "click" &&
                back.before == w.value && back.value == w.before)
                toggle = true;
    }
    for (const auto& [g, w] : r.set) note(w);
    std::vector<std::string> texts;
    for (double v : values) texts.push_back(text_of(v));
    const std::string list = joined(texts, " ");
    if (!by_control) return {"set by the gauge itself", list};
    if (hold) {
        std::vector<std::string> h;
        for (double v : held) h.push_back(text_of(v));
        return {"press-and-hold: " + joined(h, " or ") + " while pressed, 0 on release", list};
    }
    if (toggle) return {"toggle", list};
    if (only_ones && values == std::set<double>{1})
        return {"request: set to 1 on each click, never written back (the systems model resets it)", list};
    return {"switch position", list};
}

std::map<std::string, CellRow> cell_rows(const std::vector<GaugeFacts>& gauges) {
    std::map<std::string, CellRow> rows;
    auto row = [&](const std::string& name) -> CellRow& {
        CellRow& r = rows[name];
        if (r.name.empty()) {
            r.name = name;
            r.type = kvpanel_tool::cell_type(name);
            if (kvpanel_tool::is_lighting_cell(name)) r.type += ", lighting level";
        }
        return r;
    };
    for (const GaugeFacts& g : gauges) {
        for (const std::string& c : g.connects) row(c).connected_by.insert(g.id());
        for (const Use& u : g.uses) {
            if (u.kind != "cell") continue;
            CellRow& r = row(u.name);
            if (!u.reads.empty()) r.read_by.insert(g.id());
            r.reads.insert(u.reads.begin(), u.reads.end());
            for (const std::string& what : u.shown_by) r.shown_by.insert(g.gauge + ": " + what);
            if (u.dial) {
                if (!r.dial) r.dial = u.dial;
                r.dial->first = std::min(r.dial->first, u.dial->first);
                r.dial->second = std::max(r.dial->second, u.dial->second);
            }
            for (const CellWrite& w : u.cell_writes) {
                r.rest.push_back({g.id(), w});
                r.written_by.insert(g.id());
                if (!w.area.empty()) r.controls.insert(g.gauge + ": " + control_of(w.area));
            }
        }
        for (const Use& u : g.set_uses)
            if (u.kind == "cell")
                for (const CellWrite& w : u.cell_writes) {
                    // Controls are named from the rest state only: from the
                    // written state a pointer move that returns spring-loaded
                    // cells would name every area it crosses.
                    CellRow& r = row(u.name);
                    r.set.push_back({g.id(), w});
                    r.written_by.insert(g.id());
                }
    }
    return rows;
}

// One row of another interface: a named variable, key event, simulator
// variable or panel window, per gauge.
struct Other {
    std::string kind, name, type, gauge, reads, writes;
    std::string values;  // the values written, lowest to highest ("-1 1", "0 to 16383")
};

// The values a list of writes ("area 9 click: 1", "area 1 drag: 0 to 16383")
// gives, lowest first; a range stays a range.
std::string written_values_of(const std::vector<std::string>& writes) {
    std::set<double> single;
    double low = 0, high = 0;
    bool any_range = false;
    for (const std::string& w : writes) {
        const size_t colon = w.rfind(": ");
        if (colon == std::string::npos) continue;
        const std::string v = w.substr(colon + 2);
        char* end = nullptr;
        const double a = std::strtod(v.c_str(), &end);
        if (end == v.c_str()) continue;
        if (const size_t to = v.find(" to "); to != std::string::npos) {
            const double b = std::strtod(v.c_str() + to + 4, nullptr);
            if (!any_range) low = a, high = b;
            low = std::min(low, a), high = std::max(high, b);
            any_range = true;
        } else {
            single.insert(a);
        }
    }
    std::vector<std::string> out;
    for (double v : single)
        if (!any_range || v < low || v > high) out.push_back(text_of(v));
    if (any_range) out.push_back(text_of(low) + " to " + text_of(high));
    return joined(out, " ");
}

// What the simulator's numbers mean: the key events and simulator variables
// the lever gauges use (a table kept by hand; the modules carry only the
// numbers).
std::string simulator_meaning(const std::string& kind, const std::string& name) {
    static const std::map<std::string, const char*> kKeys = {
        {"0x1011c", "throttle lever 1"},         {"0x1011d", "throttle lever 2"},
        {"0x1011e", "throttle lever 3"},         {"0x1011f", "throttle lever 4"},
        {"0x10183", "condition lever 1"},        {"0x10184", "condition lever 2"},
        {"0x10185", "condition lever 3"},        {"0x10186", "condition lever 4"},
        {"0x1018c", "air start, engine 1"},      {"0x10192", "air start, engine 2"},
        {"0x10198", "air start, engine 3"},      {"0x1019e", "air start, engine 4"},
        {"0x100a2", "flap lever"}};
    static const std::map<std::string, const char*> kSims = {
        {"60", "read on air start: the key event carries 1 when it is 0"},
        {"328", "flap lever position (picture)"},
        {"558", "throttle lever 1 position (picture)"},  {"568", "throttle lever 2 position (picture)"},
        {"578", "throttle lever 3 position (picture)"},  {"588", "throttle lever 4 position (picture)"},
        {"559", "condition lever 1 position (picture)"}, {"569", "condition lever 2 position (picture)"},
        {"579", "condition lever 3 position (picture)"}, {"589", "condition lever 4 position (picture)"}};
    const auto& table = kind == "key" ? kKeys : kSims;
    const auto it = table.find(name);
    return it == table.end() ? "" : it->second;
}

std::vector<Other> other_rows(const std::vector<GaugeFacts>& gauges) {
    std::vector<Other> out;
    for (const GaugeFacts& g : gauges) {
        for (const Use& u : g.uses)
            if (u.kind != "cell")
                out.push_back({u.kind, u.name, u.type, g.id(), joined(u.reads, "; "), joined(u.writes, "; "),
                               written_values_of(u.writes)});
        if (!g.on_open.empty() || !g.on_close.empty()) {
            std::set<std::string> ids;
            for (const auto* list : {&g.on_open, &g.on_close})
                for (const std::string& step : *list) ids.insert(step.substr(step.find(' ') + 1));
            for (const std::string& id : ids) {
                auto steps = [&](const std::vector<std::string>& list) {
                    std::vector<std::string> mine;
                    for (const std::string& step : list)
                        if (step.substr(step.find(' ') + 1) == id) mine.push_back(step.substr(0, step.find(' ')));
                    return joined(mine, " ");
                };
                std::string how;
                if (const std::string o = steps(g.on_open); !o.empty()) how = "panel open: " + o;
                if (const std::string c = steps(g.on_close); !c.empty()) how += (how.empty() ? "" : "; ") + ("panel close: " + c);
                out.push_back({"window", id, "panel window", g.id(), "", how, ""});
            }
        }
    }
    const std::vector<std::string> order = {"named", "key", "sim", "window"};
    auto rank = [&](const Other& o) { return std::find(order.begin(), order.end(), o.kind) - order.begin(); };
    std::stable_sort(out.begin(), out.end(), [&](const Other& a, const Other& b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        if (a.name != b.name) {
            if (a.kind == "sim" || a.kind == "window") return std::stol(a.name) < std::stol(b.name);
            return a.name < b.name;
        }
        return false;
    });
    return out;
}

std::string code(const std::string& s) { return s.empty() ? "" : "`" + s + "`"; }

std::string codes(const std::set<std::string>& list) {
    std::vector<std::string> out;
    for (const std::string& s : list) out.push_back(code(s));
    return joined(out, ", ");
}

// Units by the word a tooltip prints after its number, and by instrument
// words where the tooltip prints none (a small table kept by hand).
std::string units_of(const std::set<std::string>& instruments) {
    static const std::pair<const char*, const char*> kAfterNumber[] = {
        {"# Kt", "knots"}, {"# Feet", "feet"}, {"# InHg", "inches of mercury"}, {"# Ft", "feet"},
        {"# Deg", "degrees"}, {"#%", "percent"}, {"# %", "percent"}, {"# Nm", "nautical miles"},
        {"# km", "kilometres"}, {"# m", "metres"}};
    static const std::pair<const char*, const char*> kByWord[] = {
        {"Heading", "degrees"}, {"Compass", "degrees"}, {"Course", "degrees"}, {"Bearing", "degrees"},
        {"RMI", "degrees"},     {"Temperature", "degrees Celsius"}, {"Airspeed", "knots"}, {"Altitude", "feet"},
        {"Altimeter", "feet"}};
    std::set<std::string> out;
    for (const std::string& i : instruments) {
        bool found = false;
        for (const auto& [after, units] : kAfterNumber)
            if (i.find(after) != std::string::npos) out.insert(units), found = true;
        if (!found)
            for (const auto& [word, units] : kByWord)
                if (i.find(word) != std::string::npos) {
                    out.insert(units);
                    break;
                }
    }
    return joined(out, " or ");
}

// What values the cell takes: a switch's positions, a flag's 0 / 1, the
// range of the dials that show it with their units.
std::string range_of(const CellRow& r, const std::string& kind, const std::string& values) {
    std::vector<std::string> parts;
    if (kind == "switch position" || kind == "toggle") {
        std::string positions = values;
        std::replace(positions.begin(), positions.end(), ' ', ',');
        parts.push_back("positions " + positions);
    } else if (r.name[0] == 'b') {
        parts.push_back("0 / 1");
    }
    if (r.dial) {
        std::string dial = "dial " + text_of(r.dial->first) + " to " + text_of(r.dial->second);
        const std::string units = units_of(r.shown_by);
        parts.push_back(units.empty() ? dial : dial + " " + units);
    } else if (parts.empty()) {
        const std::string units = units_of(r.shown_by);
        if (!units.empty()) parts.push_back(units);
    }
    return joined(parts, "; ");
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw BadInput("cannot write " + path);
    out << text;
    if (!out.flush()) throw BadInput("cannot write " + path);
}

}  // namespace

void write_contract(const std::vector<GaugeFacts>& gauges, const std::vector<std::string>& modules,
                    const std::string& dir) {
    std::filesystem::create_directories(dir);
    const auto rows = cell_rows(gauges);
    const auto others = other_rows(gauges);

    std::ostringstream md;
    md << "# Cell contract\n\n"
       << "Generated from the built modules (" << joined(modules, ", ")
       << ") by `bash tools/contract/generate.sh`; do not edit by hand. `cells.csv` and\n"
       << "`interfaces.csv` beside this file hold the same tables for scripts.\n\n"
       << "Each module was loaded in the stand-in host with every gauge started, sent panel open and\n"
       << "panel close, then operated: a cell is *read* by a gauge whose picture or tooltips change\n"
       << "when that cell alone changes; it is *written* by the action areas that change it, operated\n"
       << "from the rest state (every cell 0) and again with every written cell holding the value a\n"
       << "control gave it.\n\n"
       << "## Gauges\n\n"
       << "*Shows*: the gauge's tooltips; for a gauge without tooltips, what the instruments of other\n"
       << "gauges that read the same cells show (a lamp gauge of the virtual cockpit: its lamp).\n\n"
       << "| Gauge | Design size (pixels) | Default size (mm) | Action areas | Shows |\n|---|---|---|---|---|\n";
    for (const GaugeFacts& g : gauges) {
        // What it shows, by its tooltips: all of a small gauge's, the first
        // few of a panel's.
        std::vector<std::string> all = g.shows;
        if (all.empty()) {
            // A gauge without tooltips (the virtual cockpit's) shows what the
            // instruments of other gauges that read the same cells show.
            for (const Use& u : g.uses) {
                if (u.kind != "cell" || u.reads.empty() || kvpanel_tool::is_lighting_cell(u.name)) continue;
                const auto r = rows.find(u.name);
                if (r == rows.end()) continue;
                for (const std::string& shown : r->second.shown_by) {
                    const std::string what = shown.substr(shown.find(": ") + 2);
                    if (std::find(all.begin(), all.end(), what) == all.end()) all.push_back(what);
                }
            }
        }
        std::vector<std::string> shows(all.begin(), all.begin() + std::min<size_t>(all.size(), 4));
        if (all.size() > 4) shows.push_back("... (" + std::to_string(all.size()) + " in all)");
        md << "| " << code(g.id()) << " | " << g.width << " x " << g.height << " | " << g.default_mm << " | "
           << g.areas << " | " << md_cell(joined(shows, "; ")) << " |\n";
    }
    md << "\n*Design size*: the pixels of the gauge's background picture, in which its areas and every\n"
       << "position of this contract are given; the panel configuration places the gauge at a size in\n"
       << "pixels of its window, by default this one. *Default size (mm)*: the width the gauge header\n"
       << "states in millimetres, which the simulator uses to scale the gauge where the configuration\n"
       << "gives no size; it does not follow from the design size (`oh_up`: 1600 pixels, 1024 mm).\n";
    md << "\n## Shared cells\n\n"
       << "Storage: `int32` or `double` as the host registers it (`flag`: a `b` cell, 0 or 1; *lighting\n"
       << "level*: the cell chooses the gauges' night pictures). Write:\n"
       << "*switch position* (the control sets the positions listed), *toggle* (each click flips it),\n"
       << "*request* (set to 1 and left for the systems model to consume), *press-and-hold* (the value\n"
       << "while the button is held, back to 0 on release), *set by the gauge itself*. *Shown by*: the\n"
       << "instruments whose picture the cell moves, by their tooltips (`#`: a number the tooltip\n"
       << "shows); *Controls*: the controls that write it. *Range*: the positions a switch takes, 0 / 1\n"
       << "for a flag, the lowest and highest value of the dials that show it, with units where the\n"
       << "instrument gives them. Cells a gauge connects but neither reads nor writes are listed apart\n"
       << "below (*Cells connected only*).\n\n"
       << "| Cell | Storage | Connected by | Read by | Written by | Write | Values written | Controls | Shown by | Range |\n"
       << "|---|---|---|---|---|---|---|---|---|---|\n";
    std::ostringstream csv, idle;
    csv << "cell,storage,connected_by,read_by,reads,written_by,write,values_written,controls,shown_by,range\n";
    size_t idle_count = 0;
    for (const auto& [name, r] : rows) {
        const auto [kind, values] = write_kind(r);
        const std::string range = range_of(r, kind, values);
        if (r.read_by.empty() && r.written_by.empty()) {
            idle << "| " << code(name) << " | " << r.type << " | " << codes(r.connected_by) << " |\n";
            ++idle_count;
        } else {
            md << "| " << code(name) << " | " << r.type << " | " << codes(r.connected_by) << " | " << codes(r.read_by)
               << " | " << codes(r.written_by) << " | " << md_cell(kind) << " | " << values << " | "
               << md_cell(joined(r.controls, "; ")) << " | " << md_cell(joined(r.shown_by, "; ")) << " | "
               << md_cell(range) << " |\n";
        }
        csv << csv_field(name) << "," << csv_field(r.type) << "," << csv_field(joined(r.connected_by, " ")) << ","
            << csv_field(joined(r.read_by, " ")) << "," << csv_field(joined(r.reads, " ")) << ","
            << csv_field(joined(r.written_by, " ")) << "," << csv_field(kind) << "," << csv_field(values) << ","
            << csv_field(joined(r.controls, "; ")) << "," << csv_field(joined(r.shown_by, "; ")) << ","
            << csv_field(range) << "\n";
    }
    md << "\n## Cells connected only\n\n";
    if (idle_count == 0) {
        md << "None: every cell a gauge connects is read or written.\n";
    } else {
        md << idle_count << " cells are connected by a gauge that neither reads nor writes them: the systems model\n"
           << "may register them, and nothing here depends on their values.\n\n"
           << "| Cell | Storage | Connected by |\n|---|---|---|\n"
           << idle.str();
    }
    bool any_parameter = false;
    for (const GaugeFacts& g : gauges)
        for (const auto& [text, uses] : g.by_parameter) {
            if (!any_parameter)
                md << "\n## Parameter texts\n\n"
                   << "The cells a gauge reads when the panel configuration places it with each parameter text\n"
                   << "(the text after the size); any other text shows none of them.\n\n"
                   << "| Gauge | Parameter text | Cells read |\n|---|---|---|\n";
            any_parameter = true;
            // The cells read with this text and not without one.
            std::set<std::string> plain, with;
            for (const Use& u : g.plain_uses)
                if (u.kind == "cell" && !u.reads.empty()) plain.insert(u.name);
            for (const Use& u : uses)
                if (u.kind == "cell" && !u.reads.empty() && !plain.count(u.name)) with.insert(u.name);
            md << "| " << code(g.id()) << " | `" << md_cell(text) << "` | " << codes(with) << " |\n";
        }
    const std::pair<const char*, const char*> sections[] = {
        {"named", "Named variables"}, {"key", "Key events"}, {"sim", "Simulator variables"}, {"window", "Panel windows"}};
    std::ostringstream other_csv;
    other_csv << "kind,name,type,gauge,reads,writes,values_written,meaning\n";
    for (const auto& [kind, title] : sections) {
        md << "\n## " << title << "\n\n";
        bool any = false;
        for (const Other& o : others) {
            if (o.kind != kind) continue;
            if (!any) {
                if (std::string(kind) == "key")
                    md << "Numbers in the simulator's own numbering; the value is a signed 32-bit integer.\n\n";
                if (std::string(kind) == "named")
                    md << "*Values written*: every value a control writes, whatever the units say (a `bool`\n"
                       << "variable may be given -1).\n\n";
                md << "| Name | Meaning | Type or units | Gauge | Values written | Reads | Writes |\n"
                   << "|---|---|---|---|---|---|---|\n";
            }
            any = true;
            md << "| " << code(o.name) << " | " << md_cell(simulator_meaning(o.kind, o.name)) << " | "
               << md_cell(o.type.empty() ? "-" : o.type) << " | " << code(o.gauge) << " | " << md_cell(o.values)
               << " | " << md_cell(o.reads) << " | " << md_cell(o.writes) << " |\n";
        }
        if (!any) md << "None in the modules built.\n";
    }
    for (const Other& o : others)
        other_csv << csv_field(o.kind) << "," << csv_field(o.name) << "," << csv_field(o.type) << ","
                  << csv_field(o.gauge) << "," << csv_field(o.reads) << "," << csv_field(o.writes) << ","
                  << csv_field(o.values) << "," << csv_field(simulator_meaning(o.kind, o.name)) << "\n";
    write_file(dir + "/cells.md", md.str());
    write_file(dir + "/cells.csv", csv.str());
    write_file(dir + "/interfaces.csv", other_csv.str());
}

}  // namespace kvcontract
