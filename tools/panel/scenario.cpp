// korvan-panel's pointer steps and scenario files (`run`): one step a line,
// replayed against a session, with what each step changed printed after it.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/panel/panel.h"

namespace kvpanel_tool {

// Writes "(none)" where there is no tooltip, the same word an expect-tooltip line uses for that
// case.
void print_tooltip(kvhost::Gauge& g, Point p) {
    const auto t = g.tooltip(p.x, p.y);
    std::cout << "tooltip " << (t ? *t : std::string("(none)")) << "\n";
}

// Keep this list in step with pointer_step, which does not check its word and treats one it does
// not know as a move.
bool pointer_step_word(const std::string& w) {
    return w == "click" || w == "press" || w == "drag" || w == "move" || w == "hover";
}

// Expects a word that pointer_step_word accepts. "move" and "hover" both end in the last branch;
// the tooltip that hover prints is up to the caller.
void pointer_step(kvhost::Gauge& g, const std::string& word, Point p) {
    if (word == "click") {
        // A user's click: the pointer arrives, then the button goes down and up.
        g.move(p.x, p.y);
        g.click(p.x, p.y);
    } else if (word == "press") {
        g.press(p.x, p.y);
    } else if (word == "drag") {
        g.drag(p.x, p.y);
    } else {
        g.move(p.x, p.y);
    }
}

namespace {

// The stream splits on all white space, carriage returns included, so a file with Windows line
// ends gives the same words.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The text of an expect-tooltip line: everything after the step and its two
// numbers, `#` included.
std::string tooltip_text(const std::string& line) {
    size_t i = 0;
    for (int word = 0; word < 3; ++word) {
        // If no further word is found, i is npos and the next search from there gives npos too, so
        // the one test below covers a line that ends early.
        i = line.find_first_not_of(" \t", i);
        i = line.find_first_of(" \t", i);
        if (i == std::string::npos) return "";
    }
    std::string text = line.substr(i);
    // For "expect-tooltip 10 20  Fuel # 1 " this leaves "Fuel # 1": blanks go from both ends, and
    // a carriage return from the back. Text of blanks alone becomes empty, which run_step refuses.
    text.erase(0, text.find_first_not_of(" \t"));
    const size_t last = text.find_last_not_of(" \t\r");
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

// Runs one line against the session. A step that is badly written throws BadInput and an
// expectation that does not hold throws Failed; run_script keeps the two apart.
void run_step(Session& s, const std::string& raw) {
    const std::vector<std::string> all = words(raw);
    if (all.empty() || all[0][0] == '#') return;
    const std::string step = all[0];
    std::string line = raw;
    // Elsewhere a # starts a comment wherever it stands, even inside a word, while a tooltip's
    // text may contain one.
    if (step != "expect-tooltip")
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const std::vector<std::string> w = words(line);
    kvhost::Gauge& g = *s.gauge;
    // Reads two words without a length check, so the count of words must be tested before it is
    // called.
    auto point = [&](size_t at) { return gauge_point(g, w[at], w[at + 1]); };
    // The count leaves out the step word itself, hence the + 1.
    auto takes = [&](size_t count, const std::string& what) {
        if (w.size() != count + 1) throw BadInput(step + " takes " + what);
    };
    // No count means 1, and 0 is allowed and does nothing. The error can quote w[1] because the
    // default of 1 passes the test.
    auto repeat_count = [&]() {
        if (w.size() > 2) throw BadInput(step + " takes at most one count");
        const double n = w.size() == 2 ? number(w[1], "count") : 1;
        if (n < 0 || n > 100000 || n != std::floor(n)) throw BadInput("bad count '" + w[1] + "'");
        return static_cast<int>(n);
    };
    if (step == "set") {
        if (w.size() < 2) throw BadInput("set needs NAME=VALUE");
        // Settings are parsed and applied one at a time from left to right, so a bad one leaves
        // those before it in force.
        for (size_t i = 1; i < w.size(); ++i) s.apply(parse_setting(w[i]));
    } else if (step == "light") {
        takes(1, "0, 1 or 2");
        if (w[1] != "0" && w[1] != "1" && w[1] != "2") throw BadInput("light takes 0, 1 or 2, not '" + w[1] + "'");
        s.set_light(w[1][0] - '0');
    } else if (step == "update") {
        for (int i = repeat_count(); i > 0; --i) g.update();
    } else if (step == "render") {
        if (w.size() < 2) throw BadInput("render needs a file name");
        PictureOptions o;
        // Options start at word 2, after the step and the file name. The null pointer rules out
        // --light here, as light is a step of its own.
        if (!picture_options(w, 2, o, nullptr).empty()) throw BadInput("render takes only picture options");
        write_picture(s, o, w[1]);
    } else if (step == "release") {
        takes(0, "nothing");
        g.release();
    } else if (step == "leave") {
        takes(0, "nothing");
        g.leave();
    } else if (step == "repeat") {
        for (int i = repeat_count(); i > 0; --i) g.repeat();
    } else if (step == "tooltip") {
        takes(2, "X Y");
        print_tooltip(g, point(1));
    } else if (step == "expect") {
        takes(1, "one NAME=VALUE");
        const Setting want = parse_setting(w[1]);
        std::optional<double> have;
        if (want.kind == Setting::kCell)
            have = s.host.cell(want.name);
        else if (want.kind == Setting::kNamed)
            have = s.host.named(want.name);
        else
            throw BadInput("expect checks cells and named variables");
        if (!have) throw BadInput(want.name + " is not known to the host");
        // The tolerance is relative for large values and absolute for small ones: 1e-6 when 1000
        // is expected, 1e-9 for 0.5 or 0.
        if (std::fabs(*have - want.value) > 1e-9 * std::max(1.0, std::fabs(want.value))) {
            std::ostringstream msg;
            msg << "expected " << w[1] << ", found " << text_of(*have);
            throw Failed(msg.str());
        }
    } else if (step == "expect-tooltip") {
        const std::string text = tooltip_text(line);
        // Four words are the step, X, Y and at least one word of text.
        if (w.size() < 4 || text.empty()) throw BadInput("expect-tooltip takes X Y TEXT (TEXT (none) for no tooltip)");
        const Point p = point(1);
        const std::string have = g.tooltip(p.x, p.y).value_or("(none)");
        if (have != text) throw Failed("expected tooltip '" + text + "', found '" + have + "'");
    } else if (step == "expect-key") {
        takes(2, "ID VALUE");
        const double id = number(w[1], "key id"), value = number(w[2], "key value");
        if (s.host.key_events.empty()) throw Failed("expected a key event, none was sent");
        // Only the latest key event is compared; earlier ones may be anything.
        const auto& k = s.host.key_events.back();
        if (k.id != id || k.value != value) {
            std::ostringstream msg;
            msg << "expected key " << w[1] << " " << w[2] << ", last was 0x" << std::hex << k.id << std::dec << " "
                << k.value;
            throw Failed(msg.str());
        }
    } else if (pointer_step_word(step)) {
        takes(2, "X Y");
        const Point p = point(1);
        pointer_step(g, step, p);
        if (step == "hover") print_tooltip(g, p);
    } else {
        throw BadInput("unknown step '" + step + "'");
    }
}

}  // namespace

// Removes the option and its file from the arguments, so later parsing does not meet them. Returns
// an empty path when the option is absent.
std::string take_state(std::vector<std::string>& args, size_t from) {
    std::string path;
    for (size_t i = from; i < args.size();) {
        if (args[i] != "--state") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) throw BadInput("--state needs a file");
        if (!path.empty()) throw BadInput("--state given twice");
        path = args[i + 1];
        if (!std::filesystem::is_regular_file(path)) throw BadInput("no state file " + path);
        // The index stays put, because the argument after the pair has just moved into this place.
        args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
    }
    return path;
}

// Stops at the first line that throws; what earlier lines did to the session stays done.
void run_script(Session& s, const std::string& path) {
    std::ifstream in(path);
    if (!in) throw BadInput("cannot read script " + path);
    Snapshot before = snapshot(s.host);
    std::string line;
    for (int number_of_line = 1; std::getline(in, line); ++number_of_line) {
        const std::string where = path + ":" + std::to_string(number_of_line) + ": ";
        try {
            run_step(s, line);
            print_changes(s.host, before, std::cout);
            // A fresh snapshot after each line, so the next one prints only its own changes.
            before = snapshot(s.host);
        } catch (const Failed& e) {
            // Rethrown as Failed, so a failed expectation is still told from a faulty script,
            // which the handler below reports as BadInput. Both gain the file and line number.
            throw Failed(where + e.what());
        } catch (const std::exception& e) {
            throw BadInput(where + e.what());
        }
    }
}

}  // namespace kvpanel_tool
