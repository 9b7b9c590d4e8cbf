// korvan-panel: look at and operate a gauge without the simulator.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/render.h"

namespace {

constexpr const char* kHelp = R"(usage: korvan-panel COMMAND MODULE [GAUGE] [ARGS...]

MODULE is a built module, as `wheel` or `korvan_wheel`. Every command loads it
afresh, sets the given values, starts GAUGE and updates it once.

  list MODULE                          the module's gauges: name, size, elements, areas
  render MODULE GAUGE OUT.png [SET...] [--size WxH] [--night]
                                       draw the gauge to a PNG file
  click|press|move|hover MODULE GAUGE X Y [SET...]
                                       (click: the pointer moves to X Y, then
                                       the button goes down and up)
  release MODULE GAUGE X Y [SET...]    press at X Y, then release
  drag MODULE GAUGE X Y X2 Y2 [SET...] press at X Y, then drag to X2 Y2
                                       do one pointer step and print what changed
                                       (hover also prints the tooltip there)
  tooltip MODULE GAUGE X Y [SET...]    print the tooltip at X Y
  run MODULE GAUGE SCRIPT [SET...]     replay a scenario file (below)
  previews OUTDIR MODULE...            render every gauge by day and by night into
                                       OUTDIR/<module>/<gauge>-day.png and -night.png

SET is one of
  NAME=VALUE         a shared cell; the name starts with its type letter b, i, s
                     or f, and the gauge must use it (b/i/s values are integers)
  named:NAME=VALUE   a named variable
  sim:ID=VALUE       a simulator variable (ID decimal or 0x hex)
--size WxH draws at another size; --night dims every picture that is not self-lit
(set the lighting cells too, for example iNightVar=1).

Changes are printed one a line:
  cell NAME OLD -> NEW | named NAME = VALUE UNITS | key ID VALUE | window open|close ID

Scenario files: one step a line, `#` starts a comment.
  set SET...              set values (as on the command line)
  update [N]              N updates (default 1); values set show after an update
  render OUT.png [--size WxH] [--night]
  click X Y | press X Y | drag X Y | move X Y | hover X Y | release | repeat [N] | leave
  tooltip X Y             print the tooltip
  expect NAME=VALUE       a cell (or named:NAME) must hold VALUE
  expect-tooltip X Y TEXT the tooltip at X Y must read TEXT (rest of the line)
  expect-key ID VALUE     the last key event must be ID with VALUE

Exit status: 0 done, 1 an expectation failed, 2 bad input (one line on stderr).
)";

struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct Failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double number(const std::string& text, const std::string& what) {
    if (text.empty()) throw BadInput(what + " has no value");
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) throw BadInput(what + ": '" + text + "' is not a number");
    return v;
}

int32_t coordinate(const std::string& text) {
    const double v = number(text, "coordinate");
    if (v != std::floor(v) || std::fabs(v) > 1e6) throw BadInput("coordinate '" + text + "' is not a pixel");
    return static_cast<int32_t>(v);
}

bool is_cell_name(const std::string& name) {
    if (name.size() < 2 || std::string("bisf").find(name[0]) == std::string::npos) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

struct Setting {
    enum Kind { kCell, kNamed, kSim } kind;
    std::string name;
    int32_t sim_id = 0;
    double value = 0;
};

Setting parse_setting(const std::string& arg) {
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) throw BadInput("expected NAME=VALUE, got '" + arg + "'");
    const std::string name = arg.substr(0, eq), text = arg.substr(eq + 1);
    Setting s{Setting::kCell, name, 0, number(text, name)};
    if (name.rfind("named:", 0) == 0) {
        s.kind = Setting::kNamed;
        s.name = name.substr(6);
        if (s.name.empty()) throw BadInput("named variable without a name in '" + arg + "'");
    } else if (name.rfind("sim:", 0) == 0) {
        s.kind = Setting::kSim;
        const std::string id = name.substr(4);
        char* end = nullptr;
        const long v = id.empty() ? -1 : std::strtol(id.c_str(), &end, 0);
        if (id.empty() || *end != '\0' || v < 0 || v > 0xFFFF) throw BadInput("bad simulator variable id '" + id + "'");
        s.sim_id = static_cast<int32_t>(v);
    } else {
        if (!is_cell_name(name)) throw BadInput("'" + name + "' is not a cell name (b, i, s or f, then letters and digits)");
        if (!kvhost::cell_holds_double(name) && (s.value != std::floor(s.value) || std::fabs(s.value) > 2147483647.0))
            throw BadInput("cell " + name + " holds integers, not " + text);
    }
    return s;
}

// The module name as the tool accepts it: letters, digits and underscores.
std::string module_name(const std::string& name) {
    if (name.empty() || name.size() > 64) throw BadInput("bad module name '" + name + "'");
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') throw BadInput("bad module name '" + name + "'");
    return name.rfind("korvan_", 0) == 0 ? name : "korvan_" + name;
}

kvhost::Module& load(kvhost::Host& host, const std::string& name) {
    const std::string file = module_name(name);
    const std::string path = kvhost::Host::modules_dir() + "/" + file + ".so";
    if (!std::filesystem::is_regular_file(path)) throw BadInput("unknown module '" + name + "' (no " + path + ")");
    return host.load(path);
}

kvhost::Gauge& gauge_of(kvhost::Module& m, const std::string& name) {
    if (kvhost::Gauge* g = m.find_gauge(name)) return *g;
    std::string known;
    for (kvhost::Gauge* g : m.gauges()) known += std::string(known.empty() ? "" : ", ") + g->name();
    throw BadInput("module " + m.name() + " has no gauge '" + name + "' (gauges: " + known + ")");
}

// What a step changed: cells, named variables, key events, windows.
class Changes {
public:
    explicit Changes(kvhost::Host& host) : host_(host) { mark(); }
    void mark() {
        cells_.clear();
        for (const std::string& n : host_.cell_names()) cells_[n] = *host_.cell(n);
        named_ = host_.named_writes.size();
        keys_ = host_.key_events.size();
        windows_ = host_.windows.size();
    }
    void print(std::ostream& out) {
        for (const std::string& n : host_.cell_names()) {
            const double now = *host_.cell(n);
            auto it = cells_.find(n);
            const double before = it == cells_.end() ? 0.0 : it->second;
            if (it == cells_.end() || before != now) out << "cell " << n << " " << before << " -> " << now << "\n";
        }
        for (size_t i = named_; i < host_.named_writes.size(); ++i) {
            const auto& w = host_.named_writes[i];
            out << "named " << w.name << " = " << w.value << " " << w.units << "\n";
        }
        for (size_t i = keys_; i < host_.key_events.size(); ++i)
            out << "key 0x" << std::hex << host_.key_events[i].id << std::dec << " " << host_.key_events[i].value << "\n";
        for (size_t i = windows_; i < host_.windows.size(); ++i)
            out << "window " << (host_.windows[i].open ? "open " : "close ") << host_.windows[i].id << "\n";
        mark();
    }

private:
    kvhost::Host& host_;
    std::map<std::string, double> cells_;
    size_t named_ = 0, keys_ = 0, windows_ = 0;
};

// One loaded gauge and the values given for it.
struct Session {
    kvhost::Host host;
    kvhost::Module* module = nullptr;
    kvhost::Gauge* gauge = nullptr;
    bool started = false;

    void apply(const Setting& s) {
        switch (s.kind) {
            case Setting::kCell:
                // Once the gauge has connected its cells, a name it never asked
                // for is a typo, not a value.
                if (started && !host.requested_cells().count(s.name))
                    throw BadInput("gauge " + std::string(gauge->name()) + " does not use cell " + s.name);
                host.set_cell(s.name, s.value);
                break;
            case Setting::kNamed: host.set_named(s.name, s.value); break;
            case Setting::kSim: host.set_sim(s.sim_id, s.value); break;
        }
    }
    // Load the module and start every gauge of it in table order, as the
    // simulator does with the whole panel placed (one gauge may connect the
    // cells of another). The systems model then registers every cell the
    // gauges asked for, the values given are set (a name no gauge asked for is
    // a typo), and the chosen gauge is updated once.
    void open(const std::string& module_arg, const std::string& gauge_arg, const std::vector<Setting>& settings) {
        host.create_named_variables = true;
        module = &load(host, module_arg);
        gauge = &gauge_of(*module, gauge_arg);
        for (const Setting& s : settings) apply(s);
        for (kvhost::Gauge* g : module->gauges()) g->start();
        for (const std::string& name : host.requested_cells()) host.register_cell(name);
        started = true;
        for (const Setting& s : settings) apply(s);
        gauge->update();
    }
    void render(const std::string& path, const kvhost::RenderOptions& options) {
        kvhost::render_png(gauge->scene(), module->bitmaps(), path, options);
    }
};

kvhost::RenderOptions parse_size(const std::string& text, kvhost::RenderOptions o) {
    const size_t x = text.find('x');
    if (x == std::string::npos) throw BadInput("--size takes WxH, not '" + text + "'");
    const double w = number(text.substr(0, x), "width"), h = number(text.substr(x + 1), "height");
    if (w < 1 || h < 1 || w > kvhost::kMaxBitmapSide || h > kvhost::kMaxBitmapSide || w != std::floor(w) || h != std::floor(h))
        throw BadInput("--size " + text + " is out of range (1 to 16384)");
    o.width = static_cast<int32_t>(w);
    o.height = static_cast<int32_t>(h);
    return o;
}

// Splits words off `args` from `from`: render options and settings.
void split(const std::vector<std::string>& args, size_t from, std::vector<Setting>& settings,
           kvhost::RenderOptions* options) {
    for (size_t i = from; i < args.size(); ++i) {
        if (options && args[i] == "--night") {
            options->night = true;
        } else if (options && args[i] == "--size") {
            if (i + 1 >= args.size()) throw BadInput("--size needs WxH");
            *options = parse_size(args[++i], *options);
        } else if (args[i].rfind("--", 0) == 0) {
            throw BadInput("unknown option " + args[i]);
        } else {
            settings.push_back(parse_setting(args[i]));
        }
    }
}

void need(const std::vector<std::string>& args, size_t count, const std::string& usage) {
    if (args.size() < count) throw BadInput("usage: korvan-panel " + usage);
}

void print_tooltip(kvhost::Gauge& g, int32_t x, int32_t y) {
    const auto t = g.tooltip(x, y);
    std::cout << "tooltip " << (t ? *t : std::string("(none)")) << "\n";
}

bool pointer_step_word(const std::string& w) {
    return w == "click" || w == "press" || w == "drag" || w == "move" || w == "hover";
}

// A pointer step; returns false if `word` is no pointer step.
bool pointer_step(kvhost::Gauge& g, const std::string& word, const std::vector<int32_t>& p) {
    if (word == "click") {
        // A user's click: the pointer arrives, then the button goes down and up.
        g.move(p.at(0), p.at(1));
        g.click(p.at(0), p.at(1));
    }
    else if (word == "press") g.press(p.at(0), p.at(1));
    else if (word == "drag") g.drag(p.at(0), p.at(1));
    else if (word == "move") g.move(p.at(0), p.at(1));
    else if (word == "hover") g.move(p.at(0), p.at(1));
    else return false;
    return true;
}

// --- scenario files -------------------------------------------------------------

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

void run_script(Session& s, const std::string& path) {
    std::ifstream in(path);
    if (!in) throw BadInput("cannot read script " + path);
    Changes changes(s.host);
    std::string line;
    for (int number_of_line = 1; std::getline(in, line); ++number_of_line) {
        const std::string where = path + ":" + std::to_string(number_of_line) + ": ";
        try {
            if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            const std::vector<std::string> w = words(line);
            if (w.empty()) continue;
            const std::string& step = w[0];
            auto points = [&](size_t count) {
                if (w.size() != count + 1) throw BadInput(step + " takes " + std::to_string(count) + " numbers");
                std::vector<int32_t> p;
                for (size_t i = 1; i <= count; ++i) p.push_back(coordinate(w[i]));
                return p;
            };
            auto repeat_count = [&]() {
                if (w.size() > 2) throw BadInput(step + " takes at most one count");
                const double n = w.size() == 2 ? number(w[1], "count") : 1;
                if (n < 0 || n > 100000 || n != std::floor(n)) throw BadInput("bad count '" + w[1] + "'");
                return static_cast<int>(n);
            };
            if (step == "set") {
                if (w.size() < 2) throw BadInput("set needs NAME=VALUE");
                for (size_t i = 1; i < w.size(); ++i) s.apply(parse_setting(w[i]));
            } else if (step == "update") {
                for (int i = repeat_count(); i > 0; --i) s.gauge->update();
            } else if (step == "render") {
                if (w.size() < 2) throw BadInput("render needs a file name");
                kvhost::RenderOptions o;
                std::vector<Setting> none;
                split(w, 2, none, &o);
                if (!none.empty()) throw BadInput("render takes only --size and --night");
                s.render(w[1], o);
            } else if (step == "release") {
                points(0);
                s.gauge->release();
            } else if (step == "leave") {
                points(0);
                s.gauge->leave();
            } else if (step == "repeat") {
                for (int i = repeat_count(); i > 0; --i) s.gauge->repeat();
            } else if (step == "tooltip") {
                const auto p = points(2);
                print_tooltip(*s.gauge, p[0], p[1]);
            } else if (step == "expect") {
                if (w.size() != 2) throw BadInput("expect takes one NAME=VALUE");
                const Setting want = parse_setting(w[1]);
                std::optional<double> have;
                if (want.kind == Setting::kCell) have = s.host.cell(want.name);
                else if (want.kind == Setting::kNamed) have = s.host.named(want.name);
                else throw BadInput("expect checks cells and named variables");
                if (!have) throw BadInput(want.name + " is not known to the host");
                if (std::fabs(*have - want.value) > 1e-9 * std::max(1.0, std::fabs(want.value))) {
                    std::ostringstream msg;
                    msg << "expected " << w[1] << ", found " << *have;
                    throw Failed(msg.str());
                }
            } else if (step == "expect-tooltip") {
                if (w.size() < 3) throw BadInput("expect-tooltip takes X Y TEXT");
                const int32_t x = coordinate(w[1]), y = coordinate(w[2]);
                // The text is the rest of the line after the two numbers.
                std::istringstream rest(line);
                std::string skip;
                rest >> skip >> skip >> skip;
                std::string text;
                std::getline(rest, text);
                text.erase(0, text.find_first_not_of(" \t"));
                text.erase(text.find_last_not_of(" \t\r") + 1);
                const auto have = s.gauge->tooltip(x, y);
                if (have.value_or("(none)") != text) throw Failed("expected tooltip '" + text + "', found '" + have.value_or("(none)") + "'");
            } else if (step == "expect-key") {
                if (w.size() != 3) throw BadInput("expect-key takes ID VALUE");
                const double id = number(w[1], "key id"), value = number(w[2], "key value");
                if (s.host.key_events.empty()) throw Failed("expected a key event, none was sent");
                const auto& k = s.host.key_events.back();
                if (k.id != id || k.value != value) {
                    std::ostringstream msg;
                    msg << "expected key " << w[1] << " " << w[2] << ", last was 0x" << std::hex << k.id << std::dec << " " << k.value;
                    throw Failed(msg.str());
                }
            } else if (pointer_step_word(step)) {
                const auto p = points(2);
                pointer_step(*s.gauge, step, p);
                if (step == "hover") print_tooltip(*s.gauge, p[0], p[1]);
            } else {
                throw BadInput("unknown step '" + step + "'");
            }
            changes.print(std::cout);
        } catch (const Failed& e) {
            throw Failed(where + e.what());
        } catch (const std::exception& e) {
            throw BadInput(where + e.what());
        }
    }
}

// --- commands --------------------------------------------------------------------

// Every lighting cell of the modules: set together they make the night picture.
constexpr const char* kNightCells[] = {"iNightVar", "bWheelNightVar", "bNightSwRudVar", "bNightSwFlaVar",
                                       "bNightSwRadioVar"};

void previews(const std::string& out_dir, const std::vector<std::string>& modules) {
    for (const std::string& name : modules) {
        const std::string file = module_name(name);
        // The module's gauges and the lighting cells it uses (setting one it
        // does not use would be refused as a typo).
        std::vector<std::string> gauges;
        std::vector<Setting> night;
        {
            kvhost::Host host;
            for (kvhost::Gauge* g : load(host, name).gauges()) {
                gauges.push_back(g->name());
                g->start();
            }
            for (const char* c : kNightCells)
                if (host.requested_cells().count(c)) night.push_back({Setting::kCell, c, 0, 1.0});
        }
        std::filesystem::create_directories(out_dir + "/" + file);
        for (const std::string& gauge : gauges) {
            for (bool at_night : {false, true}) {
                Session s;  // a fresh module for each picture: nothing carries over
                s.open(name, gauge, at_night ? night : std::vector<Setting>{});
                kvhost::RenderOptions o;
                o.night = at_night;
                s.render(out_dir + "/" + file + "/" + gauge + (at_night ? "-night.png" : "-day.png"), o);
            }
        }
        std::cout << file << ": " << gauges.size() << " gauges\n";
    }
}

int run(const std::vector<std::string>& args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kHelp;
        return args.empty() ? 2 : 0;
    }
    const std::string& cmd = args[0];
    if (cmd == "list") {
        need(args, 2, "list MODULE");
        if (args.size() > 2) throw BadInput("list takes only a module");
        kvhost::Host host;
        kvhost::Module& m = load(host, args[1]);
        for (kvhost::Gauge* g : m.gauges()) {
            g->start();
            const auto [w, h] = g->design_size();
            std::cout << g->name() << "\t" << w << "x" << h << "\t" << g->elements().size() << " elements\t"
                      << g->areas().size() << " areas\n";
        }
        return 0;
    }
    if (cmd == "previews") {
        need(args, 3, "previews OUTDIR MODULE...");
        previews(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
        return 0;
    }
    Session s;
    std::vector<Setting> settings;
    if (cmd == "render") {
        need(args, 4, "render MODULE GAUGE OUT.png [SET...] [--size WxH] [--night]");
        kvhost::RenderOptions o;
        split(args, 4, settings, &o);
        s.open(args[1], args[2], settings);
        s.render(args[3], o);
        return 0;
    }
    if (cmd == "run") {
        need(args, 4, "run MODULE GAUGE SCRIPT [SET...]");
        split(args, 4, settings, nullptr);
        if (!std::filesystem::is_regular_file(args[3])) throw BadInput("no script file " + args[3]);
        s.open(args[1], args[2], settings);
        run_script(s, args[3]);
        return 0;
    }
    const bool two_points = cmd == "drag";
    if (cmd == "tooltip" || cmd == "release" || pointer_step_word(cmd)) {
        const size_t n = two_points ? 7 : 5;
        need(args, n, cmd + " MODULE GAUGE X Y" + (two_points ? " X2 Y2" : "") + " [SET...]");
        std::vector<int32_t> p;
        for (size_t i = 3; i < n; ++i) p.push_back(coordinate(args[i]));
        split(args, n, settings, nullptr);
        s.open(args[1], args[2], settings);
        kvhost::Gauge& g = *s.gauge;
        if (cmd == "tooltip") {
            print_tooltip(g, p[0], p[1]);
            return 0;
        }
        Changes changes(s.host);
        if (cmd == "release") {
            g.press(p[0], p[1]);
            g.release();
        } else if (cmd == "drag") {
            g.press(p[0], p[1]);
            g.drag(p[2], p[3]);
        } else {
            pointer_step(g, cmd, p);
        }
        if (cmd == "hover") print_tooltip(g, p[0], p[1]);
        changes.print(std::cout);
        return 0;
    }
    throw BadInput("unknown command '" + cmd + "' (see korvan-panel --help)");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return run(args);
    } catch (const Failed& e) {
        std::cerr << "korvan-panel: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "korvan-panel: " << e.what() << "\n";
        return 2;
    }
}
