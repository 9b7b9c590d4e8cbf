// Surveying the modules and writing the cell contract.
#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iomanip>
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
    for (const kvhost::MouseArea& a : g.areas()) f.area_boxes.push_back({a.x, a.y, a.width, a.height});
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
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace

std::map<std::pair<std::string, std::string>, std::vector<std::string>> manifest_positions(const std::string& dir) {
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> out;
    if (!std::filesystem::is_directory(dir)) return out;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".art") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        std::string line;
        // legend GAUGE "tooltip" "LEGEND"|- [positions=W0,W1,...]
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind, gauge;
            if (!(words >> kind >> gauge) || kind != "legend") continue;
            std::string tooltip;
            if (!(words >> std::quoted(tooltip))) continue;
            std::string rest;
            std::getline(words, rest);
            const size_t at = rest.find("positions=");
            if (at == std::string::npos) continue;
            std::istringstream list(trimmed(rest.substr(at + 10)));
            std::vector<std::string> positions;
            for (std::string w; std::getline(list, w, ',');) positions.push_back(trimmed(w));
            out[{gauge, tooltip}] = positions;
        }
    }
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

// Controls without a tooltip, by the cell they write: what they are and
// their positions, where neither the module nor the art manifest names them
// (a small table kept by hand).
struct Uncarried {
    const char* control;
    std::vector<std::pair<double, const char*>> positions;  // every position, lowest first
    const char* range = nullptr;                            // in place of positions
};
const std::map<std::string, Uncarried>& uncarried() {
    static const std::map<std::string, Uncarried> kTable = [] {
        std::map<std::string, Uncarried> t;
        for (const char* n : {"009", "010", "011", "012", "013", "014"})
            t[std::string("i") + n + "SwRudVar"] = {"three-position switch", {{-1, "DOWN"}, {0, "CENTRE"}, {1, "UP"}}};
        t["s006SwApVar"] = {"autopilot selector", {{-1, "DOWN"}, {0, "CENTRE"}, {1, "UP"}}};
        t["i008SwApVar"] = {"autopilot turn knob", {}, "-130 to 130 degrees, one degree a click or repeat"};
        t["s010SwApVar"] = {"autopilot spring-loaded switch", {{-1, "DOWN, held"}, {0, "released"}, {1, "UP, held"}}};
        t["s027SwAuxVar"] = {"three-position selector", {{-1, "LEFT"}, {0, "CENTRE"}, {1, "RIGHT"}}};
        for (const char* n : {"001", "004", "005", "007", "009"})
            t[std::string("b") + n + "SwApVar"] = {"autopilot push button", {}};
        for (const char* n : {"002", "003"}) t[std::string("b") + n + "SwApVar"] = {"autopilot toggle switch", {}};
        return t;
    }();
    return kTable;
}

// Instruments of gauges that carry no tooltip, by gauge (the names the
// instruments go by; kept by hand).
const char* instrument_of(const std::string& gauge_id) {
    static const std::map<std::string, const char*> kInstruments = {
        {"korvan_vc!true_knots", "True Airspeed Indicator"}, {"korvan_vc!ny", "Load Factor Indicator"},
        {"korvan_vc!drif_deg", "Drift Angle Indicator"},     {"korvan_vc!ske_range", "Vertical Pointer Scale"},
        {"korvan_vc!sar", "Horizontal Pointer Scale"},        {"korvan_vc!elevator", "Elevator Pointer Scale"},
        {"korvan_vc!pgs", "System Pressure Gauge"},           {"korvan_vc!trim_elev", "Elevator Trim Indicator"},
        {"korvan_vc!trim_rull", "Rudder Trim Indicator"},     {"korvan_vc!trim_ail", "Aileron Trim Indicator"},
        {"korvan_vc!clock2", "Second Chronometer"}};
    const auto it = kInstruments.find(gauge_id);
    return it == kInstruments.end() ? nullptr : it->second;
}

// The engine instruments, by the body of their cells' names (`fTorq1Var`:
// torque of engine 1), with their units; kept by hand, as the engine gauges
// carry no tooltips.
struct EngineInstrument {
    const char* body;
    const char* instrument;
    const char* units;
};
constexpr EngineInstrument kEngineInstruments[] = {
    {"fTorq", "Torque", "inch-pounds"},
    {"fRpm", "Speed", "percent"},
    {"fTit", "Turbine Inlet Temperature", "degrees Celsius"},
    {"iFF", "Fuel Flow", "kilograms per hour"},
    {"iGearOil", "Gearbox Oil Pressure", "psi"},
    {"iEngOil", "Engine Oil Pressure", "psi"},
    {"iTemp", "Engine Oil Temperature", "degrees Celsius"},
    {"iQty", "Engine Oil Quantity", "tenths of a gallon"},
    {"iCooler", "Oil Cooler Flap Position", "counter 0 to 999"},
};
// The engine instrument a cell feeds: "Engine 1 Torque" and its units.
std::optional<std::pair<std::string, std::string>> engine_instrument(const std::string& cell) {
    for (const EngineInstrument& e : kEngineInstruments) {
        const std::string body = e.body;
        if (cell.size() == body.size() + 4 && cell.compare(0, body.size(), body) == 0 &&
            cell[body.size()] >= '1' && cell[body.size()] <= '4' && cell.compare(body.size() + 1, 3, "Var") == 0)
            return std::make_pair("Engine " + std::string(1, cell[body.size()]) + " " + e.instrument,
                                  std::string(e.units));
    }
    return std::nullopt;
}

using PositionWords = std::map<std::pair<std::string, std::string>, std::vector<std::string>>;

struct CellRow {
    std::string name, type;
    std::set<std::string> connected_by, read_by, written_by, controls;
    std::set<std::pair<std::string, std::string>> control_tips;  // (gauge, tooltip) of the controls
    std::string units;  // where a table kept by hand gives them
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

// An action area without a tooltip: the control the table kept by hand
// names, else its number and box ("area 9 at 161,38, 19 x 55").
std::string area_text(const GaugeFacts& g, const std::string& area, const std::string& cell) {
    const auto hand = uncarried().find(cell);
    std::string out = hand != uncarried().end() ? std::string(hand->second.control) + ", " + area : area;
    const size_t number = std::strtoul(area.c_str() + area.find_first_of("0123456789"), nullptr, 10);
    if (number >= 1 && number <= g.area_boxes.size()) {
        const auto& b = g.area_boxes[number - 1];
        out += " at " + std::to_string(b[0]) + "," + std::to_string(b[1]) + ", " + std::to_string(b[2]) + " x " +
               std::to_string(b[3]);
    }
    return out;
}

// " placed with `TEXT`" where the gauge reads the cell only with a parameter text.
std::string placed_with(const GaugeFacts& g, const std::string& cell) {
    auto reads = [&](const std::vector<Use>& uses) {
        return std::any_of(uses.begin(), uses.end(),
                           [&](const Use& u) { return u.kind == "cell" && u.name == cell && !u.reads.empty(); });
    };
    if (reads(g.plain_uses)) return "";
    for (const auto& entry : g.by_parameter)
        if (reads(entry.second)) return " placed with `" + entry.first + "`";
    return "";
}

std::map<std::string, CellRow> cell_rows(const std::vector<GaugeFacts>& gauges) {
    // A gauge by its name where no other module has one of that name, else
    // with its module's ("left!Main", "vc!flaps").
    std::map<std::string, int> named;
    for (const GaugeFacts& g : gauges) ++named[g.gauge];
    auto label = [&](const GaugeFacts& g) {
        if (named[g.gauge] == 1) return g.gauge;
        const std::string m = g.module.rfind("korvan_", 0) == 0 ? g.module.substr(7) : g.module;
        return m + "!" + g.gauge;
    };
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
            const bool lighting = kvpanel_tool::is_lighting_cell(u.name);
            if (lighting && !u.reads.empty()) r.shown_by.insert("the night pictures of every gauge that reads it");
            if (!lighting)
                for (const std::string& what : u.shown_by) r.shown_by.insert(label(g) + ": " + what);
            if (!lighting && !u.reads.empty() && u.shown_by.empty()) {
                if (const auto engine = engine_instrument(u.name)) {
                    r.shown_by.insert(label(g) + ": " + engine->first);
                    r.units = engine->second;
                } else if (const char* instrument = instrument_of(g.id())) {
                    r.shown_by.insert(label(g) + ": " + instrument + placed_with(g, u.name));
                }
            }
            if (u.dial) {
                if (!r.dial) r.dial = u.dial;
                r.dial->first = std::min(r.dial->first, u.dial->first);
                r.dial->second = std::max(r.dial->second, u.dial->second);
            }
            for (const CellWrite& w : u.cell_writes) {
                r.rest.push_back({g.id(), w});
                r.written_by.insert(g.id());
                if (w.area.empty()) continue;
                const std::string control = control_of(w.area);
                if (control != w.area) {
                    r.controls.insert(label(g) + ": " + control);
                    r.control_tips.insert({g.gauge, control});
                } else {
                    r.controls.insert(label(g) + ": " + area_text(g, w.area, u.name));
                }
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

// What the named variables stand for, by the forms of their names (kept by
// hand: the modules carry the names and units only).
std::string named_meaning(const std::string& name) {
    const auto number = [&](size_t at, size_t n) { return name.size() >= at + n ? name.substr(at, n) : ""; };
    if (name.rfind("AirStart", 0) == 0)
        return "engine " + name.substr(8) + " air start: -25 while its condition lever is in air start, else 0";
    if (name.find("Cov") != std::string::npos)
        return "guarded-switch cover of the switch its area names, written when that switch is operated";
    if (name.rfind("hs", 0) == 0)
        return "the lamp cell `b" + number(2, 3) + "SwAuxVar` mirrored out for the systems model";
    if (name.rfind("x0", 0) == 0 && name.find("SwRudVar") != std::string::npos)
        return "switch " + number(1, 3) + " moved: 1 up, -1 down (its cell `i" + number(1, 3) + "SwRudVar` steps with it)";
    if (name.rfind("x0", 0) == 0 && name.find("PosRudVar") != std::string::npos)
        return "switch " + number(1, 3) + "'s position as the systems model holds it: copied into `i" + number(1, 3) +
               "SwRudVar` on every update (unpublished, the switch stays at 0)";
    return "";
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
        {"328", "flap lever position (picture): 0 flaps up to 16384 full"},
        {"558", "throttle lever 1 position (picture): 0 to 1, 1 at the top"},
        {"568", "throttle lever 2 position (picture): 0 to 1, 1 at the top"},
        {"578", "throttle lever 3 position (picture): 0 to 1, 1 at the top"},
        {"588", "throttle lever 4 position (picture): 0 to 1, 1 at the top"},
        {"559", "condition lever 1 position (picture): 1 at the top, 0 lower, below 0 lower still"},
        {"569", "condition lever 2 position (picture): 1 at the top, 0 lower, below 0 lower still"},
        {"579", "condition lever 3 position (picture): 1 at the top, 0 lower, below 0 lower still"},
        {"589", "condition lever 4 position (picture): 1 at the top, 0 lower, below 0 lower still"}};
    if (kind == "named") return named_meaning(name);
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
// Every position a switch cell takes with its word: from the table kept by
// hand, else the art manifest's words of its control where there is one
// word for each value written ("0 OFF, 1 TRIP, 2 ON, 3 RESET"), else the
// values alone.
std::string positions_of(const CellRow& r, const std::string& values, const PositionWords& words) {
    const auto hand = uncarried().find(r.name);
    if (hand != uncarried().end() && (hand->second.range || !hand->second.positions.empty())) {
        if (hand->second.range) return hand->second.range;
        std::vector<std::string> out;
        for (const auto& [v, word] : hand->second.positions) out.push_back(text_of(v) + " " + word);
        return "positions " + joined(out, ", ");
    }
    std::vector<std::string> list;
    std::istringstream in(values);
    for (std::string v; in >> v;) list.push_back(v);
    for (const auto& [gauge, tooltip] : r.control_tips) {
        auto it = words.find({gauge, tooltip});
        if (it == words.end()) it = words.find({"*", tooltip});
        if (it == words.end() || it->second.size() != list.size()) continue;
        std::vector<std::string> out;
        for (size_t i = 0; i < list.size(); ++i) out.push_back(list[i] + " " + it->second[i]);
        return "positions " + joined(out, ", ");
    }
    return "positions " + joined(list, ", ");
}

std::string range_of(const CellRow& r, const std::string& kind, const std::string& values,
                     const PositionWords& words) {
    if (kvpanel_tool::is_lighting_cell(r.name))
        return r.name[0] == 'b' ? "0 day, 1 night" : "0 day, 1 night, 2 night (second level)";
    std::vector<std::string> parts;
    if (kind == "switch position" || kind == "toggle" || uncarried().count(r.name)) {
        parts.push_back(positions_of(r, values, words));
    } else if (kind.rfind("press-and-hold", 0) == 0 && r.name[0] != 'b') {
        parts.push_back("values " + values);
    } else if (r.name[0] == 'b') {
        parts.push_back("0 / 1");
    }
    const std::string units = !r.units.empty() ? r.units : units_of(r.shown_by);
    if (r.dial) {
        std::string dial = "dial " + text_of(r.dial->first) + " to " + text_of(r.dial->second);
        parts.push_back(units.empty() ? dial : dial + " " + units);
    } else if (!units.empty() && (parts.empty() || !r.units.empty())) {
        parts.push_back(units);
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

std::map<std::string, std::string> window_titles(const std::string& layout) {
    std::map<std::string, std::string> out;
    std::ifstream in(layout);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, id, title;
        if (!(words >> kind >> id) || kind != "window") continue;
        std::getline(words, title);
        out[id] = trimmed(title);
    }
    return out;
}

void write_contract(const std::vector<GaugeFacts>& gauges, const std::vector<std::string>& modules,
                    const std::string& dir, const std::map<std::string, std::string>& windows) {
    std::filesystem::create_directories(dir);
    const auto rows = cell_rows(gauges);
    const auto others = other_rows(gauges);
    const PositionWords words = manifest_positions(KORVAN_ART_DIR);
    // A panel window by the title the sample configuration gives its id.
    auto meaning = [&](const Other& o) -> std::string {
        if (o.kind != "window") return simulator_meaning(o.kind, o.name);
        const auto it = windows.find(o.name);
        return it == windows.end() ? "" : it->second + " (the sample configuration's window of this id)";
    };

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
        if (all.empty() && instrument_of(g.id())) all.push_back(instrument_of(g.id()));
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
       << "shows), or for gauges without tooltips by the instrument's name; *Controls*: the controls\n"
       << "that write it, by tooltip, or by area number and box in design pixels (x,y, width x height)\n"
       << "where the area has none. *Range*: every position a switch takes, explored from each\n"
       << "position it reaches, with the word the panel's legend gives it (`0 OFF, 1 TRIP, 2 ON,\n"
       << "3 RESET`); 0 / 1 for a flag; the values a press-and-hold control writes; the lowest and\n"
       << "highest value of the dials that show it, with units where the instrument gives them; for a\n"
       << "lighting level, what each level means. Cells a gauge connects but neither reads nor writes\n"
       << "are listed apart below (*Cells connected only*).\n\n"
       << "| Cell | Storage | Connected by | Read by | Written by | Write | Values written | Controls | Shown by | Range |\n"
       << "|---|---|---|---|---|---|---|---|---|---|\n";
    std::ostringstream csv, idle;
    csv << "cell,storage,connected_by,read_by,reads,written_by,write,values_written,controls,shown_by,range\n";
    size_t idle_count = 0;
    for (const auto& [name, r] : rows) {
        const auto [kind, values] = write_kind(r);
        const std::string range = range_of(r, kind, values, words);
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
            md << "| " << code(o.name) << " | " << md_cell(meaning(o)) << " | "
               << md_cell(o.type.empty() ? "-" : o.type) << " | " << code(o.gauge) << " | " << md_cell(o.values)
               << " | " << md_cell(o.reads) << " | " << md_cell(o.writes) << " |\n";
        }
        if (!any) md << "None in the modules built.\n";
    }
    for (const Other& o : others)
        other_csv << csv_field(o.kind) << "," << csv_field(o.name) << "," << csv_field(o.type) << ","
                  << csv_field(o.gauge) << "," << csv_field(o.reads) << "," << csv_field(o.writes) << ","
                  << csv_field(o.values) << "," << csv_field(meaning(o)) << "\n";
    write_file(dir + "/cells.md", md.str());
    write_file(dir + "/cells.csv", csv.str());
    write_file(dir + "/interfaces.csv", other_csv.str());
}

}  // namespace kvcontract
