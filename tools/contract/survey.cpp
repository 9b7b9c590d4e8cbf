// Surveying the modules and writing the cell contract.
#include <fnmatch.h>

#include <algorithm>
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
        for (const auto& [pattern, text] : parameters)
            if (fnmatch(pattern.c_str(), f.id().c_str(), 0) == 0 && !f.by_parameter.count(text)) {
                f.by_parameter[text] = kvpanel_tool::discover(module, f.gauge, text);
                merge_uses(f.uses, f.by_parameter[text]);
            }
    }
    // Once more from the state the controls put their cells in: a toggle
    // goes back, a switch's other half moves, a request stays as it is.
    const std::map<std::string, double> preset = written_values(out);
    if (!preset.empty())
        for (GaugeFacts& f : out)
            if (f.areas) f.set_uses = kvpanel_tool::operate(module, f.gauge, preset);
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
};

std::vector<Other> other_rows(const std::vector<GaugeFacts>& gauges) {
    std::vector<Other> out;
    for (const GaugeFacts& g : gauges) {
        for (const Use& u : g.uses)
            if (u.kind != "cell") out.push_back({u.kind, u.name, u.type, g.id(), joined(u.reads, "; "), joined(u.writes, "; ")});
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
                out.push_back({"window", id, "panel window", g.id(), "", how});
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
       << "| Gauge | Design size (pixels) | Default size (mm) | Action areas |\n|---|---|---|---|\n";
    for (const GaugeFacts& g : gauges)
        md << "| " << code(g.id()) << " | " << g.width << " x " << g.height << " | " << g.default_mm << " | "
           << g.areas << " |\n";
    md << "\n## Shared cells\n\n"
       << "Storage: `int32` or `double` as the host registers it (`flag`: a `b` cell, 0 or 1; *lighting\n"
       << "level*: the cell chooses the gauges' night pictures). Write:\n"
       << "*switch position* (the control sets the positions listed), *toggle* (each click flips it),\n"
       << "*request* (set to 1 and left for the systems model to consume), *press-and-hold* (the value\n"
       << "while the button is held, back to 0 on release), *set by the gauge itself*.\n\n"
       << "| Cell | Storage | Connected by | Read by | Written by | Write | Values written | Controls |\n"
       << "|---|---|---|---|---|---|---|---|\n";
    std::ostringstream csv;
    csv << "cell,storage,connected_by,read_by,reads,written_by,write,values_written,controls\n";
    for (const auto& [name, r] : rows) {
        const auto [kind, values] = write_kind(r);
        md << "| " << code(name) << " | " << r.type << " | " << codes(r.connected_by) << " | " << codes(r.read_by)
           << " | " << codes(r.written_by) << " | " << md_cell(kind) << " | " << values << " | "
           << md_cell(joined(r.controls, "; ")) << " |\n";
        csv << csv_field(name) << "," << csv_field(r.type) << "," << csv_field(joined(r.connected_by, " ")) << ","
            << csv_field(joined(r.read_by, " ")) << "," << csv_field(joined(r.reads, " ")) << ","
            << csv_field(joined(r.written_by, " ")) << "," << csv_field(kind) << "," << csv_field(values) << ","
            << csv_field(joined(r.controls, "; ")) << "\n";
    }
    const std::pair<const char*, const char*> sections[] = {
        {"named", "Named variables"}, {"key", "Key events"}, {"sim", "Simulator variables"}, {"window", "Panel windows"}};
    std::ostringstream other_csv;
    other_csv << "kind,name,type,gauge,reads,writes\n";
    for (const auto& [kind, title] : sections) {
        md << "\n## " << title << "\n\n";
        bool any = false;
        for (const Other& o : others) {
            if (o.kind != kind) continue;
            if (!any) md << "| Name | Type or units | Gauge | Reads | Writes |\n|---|---|---|---|---|\n";
            any = true;
            md << "| " << code(o.name) << " | " << md_cell(o.type.empty() ? "-" : o.type) << " | " << code(o.gauge)
               << " | " << md_cell(o.reads) << " | " << md_cell(o.writes) << " |\n";
        }
        if (!any) md << "None in the modules built.\n";
    }
    for (const Other& o : others)
        other_csv << csv_field(o.kind) << "," << csv_field(o.name) << "," << csv_field(o.type) << ","
                  << csv_field(o.gauge) << "," << csv_field(o.reads) << "," << csv_field(o.writes) << "\n";
    write_file(dir + "/cells.md", md.str());
    write_file(dir + "/cells.csv", csv.str());
    write_file(dir + "/interfaces.csv", other_csv.str());
}

}  // namespace kvcontract
