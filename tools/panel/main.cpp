// korvan-panel: look at and operate a gauge without the simulator.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/panel/cockpit.h"
#include "tools/panel/panel.h"
#include "tools/panel/serve.h"

namespace kvpanel_tool {
namespace {

// Command line front end: main turns the arguments into a vector, run picks the branch for the
// command word, and exceptions become the exit status. Most single-gauge commands follow one path:
// count the words, parse the options, open a Session, act on its gauge and print or draw the
// result. Checks that need no module come before the session is opened, so a mistyped number or
// option is refused without loading anything. Changes are found by comparing a snapshot of the
// host taken before a step with the host after it, so the snapshot has to come first. The text
// below is printed as it stands by the help command.
constexpr const char* kHelp = R"(usage: korvan-panel COMMAND MODULE [GAUGE] [ARGS...]

MODULE is a built module, as `wheel` or `korvan_wheel`. Every command loads it
afresh, starts its gauges as the simulator does, sets the values given and
updates GAUGE once. Points X Y are design pixels of the gauge, origin top-left;
a point outside the gauge is refused.

  list MODULE                          the module's gauges: name, size, elements, areas
  cells MODULE GAUGE [--json]          every cell, named variable, simulator variable,
                                       key event and panel window the gauge uses: type,
                                       whether it reads or writes it and how (reads:
                                       what changes when the cell alone changes from
                                       rest; writes: what each action area does when
                                       operated from rest), and the lighting cells
  areas MODULE GAUGE [--json]          every action area (numbered) with box, cursor,
                                       events and tooltip, then every tooltip parent
  render MODULE GAUGE OUT.png [SET...] [PICTURE...]
                                       draw the gauge to a PNG file (with alpha where
                                       the gauge is transparent)
  sweep MODULE GAUGE TARGET=FROM:TO:STEP OUT.png [SET...] [PICTURE...]
                                       one strip of frames, TARGET (a cell, named:NAME
                                       or sim:ID) set to FROM, FROM+STEP, ... TO, each
                                       frame labelled with its value
  click|press|move|hover MODULE GAUGE X Y [SET...]
                                       (click: the pointer moves to X Y, then
                                       the button goes down and up; what the
                                       release changes is printed after
                                       "release: ", and then what the press
                                       changed after "press: ")
  release MODULE GAUGE X Y [SET...]    press at X Y, then release
  drag MODULE GAUGE X Y X2 Y2 [SET...] press at X Y, then drag to X2 Y2
                                       do one pointer step and print what changed
                                       (hover also prints the tooltip there)
  tooltip MODULE GAUGE X Y [SET...]    print the tooltip at X Y
  run MODULE GAUGE SCRIPT [SET...]     replay a scenario file (below)
  serve [--port N] [--config FILE] [--states DIR] [MODULE...]
                                       the workbench: a web page on 127.0.0.1 (a free
                                       port unless given; the address is printed) on
                                       which the gauges of MODULE (default: every
                                       module built) are operated live, one by one or
                                       in the cockpit view: the windows of the panel
                                       configuration FILE (default with every module:
                                       the sample configuration, docs/contract/panel.cfg),
                                       with the flight states DIR/*.scenario to choose
                                       from (default: the repository's scenarios/)
  cockpit CONFIG [--window N|vcN] [--light 0|1|2] [--state FILE] [--outline] OUT.png
                                       draw a panel configuration as it lays out its
                                       gauges: every window and virtual cockpit texture
                                       on one sheet, labelled, or only [WindowN] or
                                       [VcockpitN]; each gauge with its parameter text,
                                       scaled to its place; the cells from a state file
                                       (a scenario file of set and light steps); with
                                       --outline each gauge outlined and named; a
                                       configuration with a problem draws nothing
  discover OUT.json MODULE...          what `cells` finds for every gauge of the modules, as
                                       JSON; the build writes it once for the workbench
  previews OUTDIR MODULE... [--state FILE]
                                       render every gauge at lighting levels 0 and 1 into
                                       OUTDIR/<module>/<gauge>-day.png and -night.png
                                       (and at level 2 into -night2.png for panels
                                       lit by iNightVar); with a state, every gauge in
                                       that state (its light step left to the levels)

SET is one of
  NAME=VALUE         a shared cell; the name starts with its type letter b, i, s
                     or f, and the gauge must use it (b/i/s values are integers)
  named:NAME=VALUE   a named variable the gauge uses
  sim:ID=VALUE       a simulator variable the gauge uses (ID decimal or 0x hex)
  installed=H        the height in pixels the gauge is installed at (service 3)
  --parameter TEXT   the parameter text the panel configuration places the gauge
                     with (pgs shows the hydraulic system it names: --parameter
                     "Brakes Normal"); every command on one gauge takes it
  --light 0|1|2      the lighting level: every lighting cell the module connects
                     (iNightVar takes the level; flag cells named ...Night... take
                     1 at levels 1 and 2) and, at 1 and 2, the night picture: what
                     is not self-lit is drawn dimmed (all commands but previews);
                     a lighting cell set by hand changes that cell alone
PICTURE options
  --size WxH         draw at another size
  --scale F          draw at F times the design size (up to 16)
  --crop X,Y,W,H     only this box of the gauge (design pixels)
  --areas            outline the action areas (red, numbered as `areas` lists
                     them) and the tooltip parents (dashed blue)

Changes are printed one a line:
  cell NAME OLD -> NEW | named NAME = VALUE UNITS | key ID VALUE | window open|close ID

  --state FILE       (render, previews) a flight state first: a scenario file of
                     set and light steps for the cells of every module
                     (scenarios/*.scenario); the module takes the values it uses

Scenario files: one step a line; `#` starts a comment, except in the text of
expect-tooltip, which runs to the end of the line.
  set SET...              set values (as on the command line)
  light 0|1|2             set the lighting level (as --light)
  update [N]              N updates (default 1); values set show after an update
  render OUT.png [PICTURE...]
  click X Y | press X Y | drag X Y | move X Y | hover X Y | release | repeat [N] | leave
  tooltip X Y             print the tooltip
  expect NAME=VALUE       a cell (or named:NAME) must hold VALUE
  expect-tooltip X Y TEXT the tooltip at X Y must read TEXT; (none) for no tooltip
  expect-key ID VALUE     the last key event must be ID with VALUE

Exit status: 0 done, 1 an expectation failed, 2 bad input (one line on stderr).
)";

// Settings and --light off `args` from `from`; any other option is refused.
std::vector<Setting> settings_of(const std::vector<std::string>& args, size_t from, std::optional<int>* light) {
    // The picture parser is borrowed for its --light handling and its splitting of words; what it
    // writes into this throwaway object only serves to detect options that do not belong here.
    PictureOptions none;
    std::vector<Setting> out;
    // Words that picture_options does not take as options come back and must each parse as a
    // setting, in the order given.
    for (const std::string& w : picture_options(args, from, none, light)) out.push_back(parse_setting(w));
    // Each default means "not given": false for areas and crop, 0 for scale and width. --light is
    // not tested, as it goes out through its own pointer and is welcome here.
    if (none.areas || none.crop || none.scale > 0 || none.render.width > 0)
        throw BadInput("--size, --scale, --crop and --areas are for pictures (render, sweep)");
    return out;
}

// Refuses a command with too few words. The count includes the command word itself, so "list
// MODULE" needs 2. Surplus words are not its concern; callers that take no more check for that
// themselves.
void need(const std::vector<std::string>& args, size_t count, const std::string& usage) {
    if (args.size() < count) throw BadInput("usage: korvan-panel " + usage);
}

// --- commands --------------------------------------------------------------------

// Puts the session's module in a flight state (read_state, apply_state), at
// the lighting level given or else the state's, and updates every gauge of it
// until its needles have swung round to their values.
void enter_state(Session& s, const std::string& path, std::optional<int> level) {
    State state = read_state(path);
    // A level from the caller replaces the one in the file before anything is applied, so the two
    // never compete.
    if (level) state.light = level;
    apply_state(s.host, state);
    // Done after apply_state, so where there is a level it has the last word on the lighting
    // cells, even on one the state has just set.
    if (state.light) s.set_light(*state.light);
    // A fixed number of rounds, with no test for rest. Each round updates every gauge once, rather
    // than finishing one gauge before the next, so that the gauges of the module advance together.
    for (int i = 0; i < 120; ++i)
        for (kvhost::Gauge* g : s.module->gauges()) g->update();
}

// Works in two passes for each module: a short-lived host gives the gauge names and the number of
// lighting levels, then each picture gets a session of its own. A failure throws and ends the
// whole run, leaving the pictures already written in place.
void previews(const std::string& out_dir, const std::vector<std::string>& modules, const std::string& state) {
    for (const std::string& name : modules) {
        const std::string file = module_name(name);
        std::vector<std::string> gauges;
        bool levelled = false;  // lit by iNightVar: level 2 is a picture of its own
        {
            // This host lives only to the end of the block. The names are copied into strings
            // because the gauges belong to the module loaded in it and must not be used
            // afterwards.
            kvhost::Host host;
            for (kvhost::Gauge* g : load(host, name).gauges()) {
                gauges.push_back(g->name());
                g->start();
            }
            // Asked after the loop, since the gauges request their cells when they start and any
            // one of them may be the one that wants iNightVar. The answer holds for the whole
            // module.
            levelled = host.requested_cells().count("iNightVar") > 0;
        }
        std::error_code ec;
        // Tested apart from the creation below to give a plainer message when the output path
        // names an ordinary file.
        if (std::filesystem::exists(out_dir, ec) && !std::filesystem::is_directory(out_dir, ec))
            throw BadInput("cannot write previews into " + out_dir + ": it is a file, not a directory");
        // Makes missing parent directories too. With the error code passed in, a failure is
        // reported through ec and turned into BadInput on the next line; a directory that is
        // already there is no error.
        std::filesystem::create_directories(out_dir + "/" + file, ec);
        if (ec) throw BadInput("cannot make the directory " + out_dir + "/" + file + ": " + ec.message());
        // Indexed by lighting level, so the order matters and the loop below may not go past level
        // 2.
        const char* const suffix[] = {"-day.png", "-night.png", "-night2.png"};
        for (const std::string& gauge : gauges) {
            // Two pictures for each gauge, levels 0 and 1, or three when the module is levelled.
            for (int level = 0; level <= (levelled ? 2 : 1); ++level) {
                Session s;  // a fresh module for each picture: nothing carries over
                s.open(name, gauge, {}, level);
                // The level is passed on so that it wins over a light step in the state; otherwise
                // the day and night files could show the same lighting.
                if (!state.empty()) enter_state(s, state, level);
                write_picture(s, {}, out_dir + "/" + file + "/" + gauge + suffix[level]);
            }
        }
        std::cout << file << ": " << gauges.size() << " gauges\n";
    }
}

// TARGET=FROM:TO:STEP
void parse_sweep(const std::string& arg, Setting& target, double& from, double& to, double& step) {
    // The first '=' splits the argument, so the colon in a target such as named:NAME stays on the
    // left and is not taken for a range separator. An empty target is refused.
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) throw BadInput("sweep takes TARGET=FROM:TO:STEP, not '" + arg + "'");
    const std::string range = arg.substr(eq + 1);
    // When there is no first colon, c2 becomes npos as well, so the test below covers both missing
    // colons at once; it also refuses a third one.
    const size_t c1 = range.find(':'), c2 = c1 == std::string::npos ? c1 : range.find(':', c1 + 1);
    if (c2 == std::string::npos || range.find(':', c2 + 1) != std::string::npos)
        throw BadInput("sweep takes TARGET=FROM:TO:STEP, not '" + arg + "'");
    // For 0:10:2 the colons are at 1 and 4, so the pieces are "0", then two characters from
    // position 2, "10", and the rest from position 5, "2".
    from = number(range.substr(0, c1), "sweep start");
    to = number(range.substr(c1 + 1, c2 - c1 - 1), "sweep end");
    step = number(range.substr(c2 + 1), "sweep step");
    // The target carries the start value as its own, since parse_target needs some value to go
    // with the name.
    target = parse_target(arg.substr(0, eq), from);
}

// Runs one command and answers the exit status for success, 0 in the branches here; serve and
// cockpit_command supply their own. Failures leave as exceptions for main to sort.
int run(const std::vector<std::string>& all) {
    if (all.empty()) throw BadInput("no command given (korvan-panel --help gives the syntax)");
    // --parameter TEXT, anywhere after the command: the gauge's parameter text.
    std::vector<std::string> args;
    std::optional<std::string> parameter;
    for (size_t i = 0; i < all.size(); ++i) {
        // The first word is always kept as the command, even if it reads --parameter. Everything
        // after this loop works on args, where the option no longer shifts the positions of the
        // other words.
        if (i == 0 || all[i] != "--parameter") {
            args.push_back(all[i]);
            continue;
        }
        if (i + 1 >= all.size()) throw BadInput("--parameter needs a text");
        if (parameter) throw BadInput("--parameter is given twice");
        // Takes the next word whatever it looks like, so a text that begins with dashes is
        // accepted, and steps over it so that it does not land in args.
        parameter = all[++i];
    }
    // The option has already been taken out of args, so a command's own argument checks cannot
    // notice it; this refuses it by name.
    auto one_gauge = [&](const std::string& cmd) {
        if (parameter) throw BadInput("--parameter is for commands on one gauge, not " + cmd);
    };
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kHelp;
        return 0;
    }
    // A reference into args. The branches that take --state out work on a copy, rest, which leaves
    // args and this reference untouched.
    const std::string& cmd = args[0];
    if (cmd == "list" || cmd == "serve" || cmd == "previews") one_gauge(cmd);
    if (cmd == "list") {
        need(args, 2, "list MODULE");
        if (args.size() > 2) throw BadInput("list takes only a module");
        // A bare host is enough here: no gauge is chosen, no values are set and nothing is
        // updated, so there is no need for a Session.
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
    if (cmd == "serve") {
        std::vector<std::string> declared;
        std::string list = KORVAN_DECLARED_MODULES;
        // Splits at commas. For "a,b" from goes 0, 2, 4 and the loop stops beyond the length 3;
        // the min turns "no further comma" into the end of the text. An empty list gives no names,
        // and a comma at the end adds none.
        for (size_t from = 0; from < list.size();) {
            const size_t comma = std::min(list.find(',', from), list.size());
            declared.push_back(list.substr(from, comma - from));
            from = comma + 1;
        }
        // serve gets the words after the command, whereas cockpit_command below gets them all, the
        // command word included.
        return serve(std::vector<std::string>(args.begin() + 1, args.end()), declared, KORVAN_SAMPLE_CONFIG,
                     KORVAN_DISCOVERY_CACHE, KORVAN_SAMPLE_STATES);
    }
    if (cmd == "cockpit") return cockpit_command(args);
    if (cmd == "discover") {
        need(args, 3, "discover OUT.json MODULE...");
        // The order turns round here: the output file comes first on the command line but last in
        // the call.
        write_discovery(std::vector<std::string>(args.begin() + 2, args.end()), args[1]);
        return 0;
    }
    if (cmd == "previews") {
        std::vector<std::string> rest = args;
        // Must come before the count: "previews OUT --state FILE" has four words, but only two are
        // left once the option is out, and it is then refused for lack of a module.
        const std::string state = take_state(rest, 1);
        need(rest, 3, "previews OUTDIR MODULE... [--state FILE]");
        previews(rest[1], std::vector<std::string>(rest.begin() + 2, rest.end()), state);
        return 0;
    }
    if (cmd == "cells" || cmd == "areas") {
        need(args, 3, cmd + " MODULE GAUGE [--json]");
        // --json counts only as the single word after the gauge; any other fourth word, or a
        // fifth, is refused.
        const bool json = args.size() == 4 && args[3] == "--json";
        if (args.size() > 4 || (args.size() == 4 && !json)) throw BadInput(cmd + " takes only --json after the gauge");
        Session s;
        s.parameter = parameter;
        // areas reads this session directly. cells hands only the names and the parameter text to
        // discover, not the session.
        s.open(args[1], args[2], {});
        if (cmd == "areas")
            print_areas(s, json);
        else
            print_cells(discover(args[1], args[2], parameter), json);
        return 0;
    }
    // Shared by the remaining commands, each of which opens it once its arguments have been
    // parsed. The parameter has to be set before open, which starts the gauge.
    Session s;
    s.parameter = parameter;
    // Empty means that no --light was given, which differs from level 0: in render an empty one
    // lets the level in the state file stand.
    std::optional<int> light;
    if (cmd == "render") {
        need(args, 4,
             "render MODULE GAUGE OUT.png [SET...] [--state FILE] [--light N] [--size WxH | --scale F] [--crop X,Y,W,H] [--areas]");
        std::vector<std::string> rest = args;
        // Searching from word 4 leaves the module, gauge and output file at the same positions in
        // rest as in args.
        const std::string state = take_state(rest, 4);
        PictureOptions o;
        std::vector<Setting> settings;
        for (const std::string& w : picture_options(rest, 4, o, &light)) settings.push_back(parse_setting(w));
        // Asked before the module is loaded, so a path that cannot be written fails early.
        check_output(rest[3]);
        s.open(rest[1], rest[2], settings, light);
        if (!state.empty()) {
            // The state first, then what the command line gives on top of it.
            enter_state(s, state, light);
            // The settings were applied once by open, but the state may have overwritten the same
            // cells since, and its level the lighting cells. Applying them again lets the command
            // line win.
            for (const Setting& v : settings) s.apply(v);
            // Values set show only after an update. All gauges take part, as they do in
            // enter_state.
            for (kvhost::Gauge* g : s.module->gauges()) g->update();
        }
        const auto [w, h] = write_picture(s, o, rest[3]);
        std::cout << "wrote " << rest[3] << " (" << w << "x" << h << ")\n";
        return 0;
    }
    if (cmd == "sweep") {
        need(args, 5, "sweep MODULE GAUGE TARGET=FROM:TO:STEP OUT.png [SET...] [PICTURE...]");
        Setting target;
        double from = 0, to = 0, step = 0;
        parse_sweep(args[3], target, from, to, step);
        PictureOptions o;
        std::vector<Setting> settings;
        for (const std::string& w : picture_options(args, 5, o, &light)) settings.push_back(parse_setting(w));
        check_output(args[4]);
        s.open(args[1], args[2], settings, light);
        // Needs the opened session. A cell is looked up among those requested in the host, which
        // covers every gauge of the module started there; the other kinds of target ask the
        // session about the chosen gauge.
        if (target.kind != Setting::kCell ? !s.uses(target) : !s.host.requested_cells().count(target.name))
            throw BadInput("gauge " + args[2] + " does not use " + describe(target));
        sweep(s, target, from, to, step, o, args[4]);
        return 0;
    }
    if (cmd == "run") {
        need(args, 4, "run MODULE GAUGE SCRIPT [SET...] [--light N]");
        const std::vector<Setting> settings = settings_of(args, 4, &light);
        // A missing script is refused as bad input before the module is loaded.
        if (!std::filesystem::is_regular_file(args[3])) throw BadInput("no script file " + args[3]);
        s.open(args[1], args[2], settings, light);
        // Returns nothing, so reaching the next line means success; an expectation that does not
        // hold has to arrive as an exception.
        run_script(s, args[3]);
        return 0;
    }
    if (cmd == "tooltip" || cmd == "release" || pointer_step_word(cmd)) {
        const bool two_points = cmd == "drag";
        // Counts the command, module and gauge too: 3 words and 2 coordinates make 5, and a drag
        // adds 2 more. Settings start at this index.
        const size_t n = two_points ? 7 : 5;
        need(args, n, cmd + " MODULE GAUGE X Y" + (two_points ? " X2 Y2" : "") + " [SET...] [--light N]");
        // Run only for its refusal of text that is not a number; the result is dropped. Odd
        // positions are x, even ones y. gauge_point takes the same words again below, when the
        // gauge is there to check them against its bounds.
        for (size_t i = 3; i < n; ++i) number(args[i], i % 2 ? "x" : "y");
        const std::vector<Setting> settings = settings_of(args, n, &light);
        s.open(args[1], args[2], settings, light);
        kvhost::Gauge& g = *s.gauge;
        const Point p = gauge_point(g, args[3], args[4]);
        // Without a second point p2 repeats p; only the drag branch reads it.
        const Point p2 = two_points ? gauge_point(g, args[5], args[6]) : p;
        if (cmd == "tooltip") {
            print_tooltip(g, p);
            return 0;
        }
        // Handled apart from pointer_step, because the snapshot between press and release is
        // needed to tell their changes apart.
        if (cmd == "click") {
            // The pointer's arrival and press, then the release: the
            // release's changes say so, and when both change something the
            // press's do too.
            const Snapshot before = snapshot(s.host);
            g.move(p.x, p.y);
            g.press(p.x, p.y);
            const std::vector<Change> pressed = changes_since(s.host, before);
            // A second starting point, taken with the button held. A cell that goes to 1 on the
            // press and back to 0 on the release then prints as "press: cell NAME 0 -> 1" and
            // "release: cell NAME 1 -> 0"; compared with the first snapshot alone, its value would
            // look unchanged.
            const Snapshot held = snapshot(s.host);
            g.release();
            const std::vector<Change> released = changes_since(s.host, held);
            const bool both = !pressed.empty() && !released.empty();
            for (const Change& c : pressed) std::cout << (both ? "press: " : "") << change_text(c) << "\n";
            for (const Change& c : released) std::cout << "release: " << change_text(c) << "\n";
            return 0;
        }
        // One snapshot for the whole step, taken before the press, so for release and drag the
        // changes printed are those of both actions together.
        const Snapshot before = snapshot(s.host);
        if (cmd == "release") {
            g.press(p.x, p.y);
            g.release();
        } else if (cmd == "drag") {
            // The press at the first point comes first, so that the drag starts from there. No
            // release follows: the changes are printed with the button still held.
            g.press(p.x, p.y);
            g.drag(p2.x, p2.y);
        } else {
            pointer_step(g, cmd, p);
        }
        // The tooltip is printed ahead of the changes and after the pointer has moved, so it
        // reflects the gauge as the hover left it.
        if (cmd == "hover") print_tooltip(g, p);
        print_changes(s.host, before, std::cout);
        return 0;
    }
    // Reached only when no branch above matched, since each of them returns or throws.
    throw BadInput("unknown command '" + cmd + "' (see korvan-panel --help)");
}

}  // namespace
}  // namespace kvpanel_tool

int main(int argc, char** argv) {
    // Leaves out the program's name, so args[0] in run is the command word.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Failed must be caught first: it derives from std::runtime_error, so the general handler
    // would otherwise take it and answer 2 instead of 1. The general handler takes BadInput and
    // also errors from the standard library, such as a failed allocation.
    try {
        return kvpanel_tool::run(args);
    } catch (const kvpanel_tool::Failed& e) {
        std::cerr << "korvan-panel: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "korvan-panel: " << e.what() << "\n";
        return 2;
    }
}
