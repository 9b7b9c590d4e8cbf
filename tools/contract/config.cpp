// The sample panel configuration: written from a layout file and the gauges
// the modules have, and checked against them.
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/panel_config.h"
#include "tools/contract/contract.h"

namespace kvcontract {

namespace {

// Turns a layout file into a panel configuration: placement rules are read per window, matched
// against the surveyed gauges, and the matches are given positions and written as text. A separate
// check reads such a file back and returns what is wrong or absent as a list. In the writer,
// windows and their contents are parallel lists, so a window added later needs an entry in both.
// Placed entries point into the caller's gauge list, which must not change until the text is
// built. Ordinary windows are packed into one area, virtual cockpit windows are split over
// textures.
struct Rule {
    std::string pattern;    // module!gauge, * and ? as in file names
    std::string parameter;  // the text passed with the gauge, if any
    int line = 0;
    bool matched = false;
};

// Rules keep their file order, which decides the window a gauge lands in when several plain rules
// match it.
struct Window {
    bool vcockpit = false;
    std::string ident;  // window id, or the texture name of a virtual cockpit panel
    std::string title;
    bool visible = false;
    std::vector<Rule> rules;
};

// Carriage return counts as blank, so a layout with Windows line ends reads the same. Without the
// early return, a string of blanks would make substr start at npos and throw.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// `window ID TITLE`, `vcockpit TEXTURE TITLE`, `visible`, `place PATTERN [TEXT]`;
// `#` starts a comment line.
std::vector<Window> read_layout(const std::string& path) {
    // On Linux a directory can be opened as a stream and then yields no lines, which would pass
    // for an empty layout.
    if (std::filesystem::is_directory(path)) throw BadInput(path + " is a directory, not a layout file");
    std::ifstream in(path);
    if (!in) throw BadInput("cannot read layout " + path);
    std::vector<Window> out;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(n) + ": ";
        // Only a space ends a word, not a tab. `window 10030 Overhead Panel` gives word `window`,
        // first `10030` and tail `Overhead Panel`, so titles and parameter texts may hold spaces.
        // With no space sp is npos, and substr(0, npos) takes the whole line.
        const size_t sp = line.find(' ');
        const std::string word = line.substr(0, sp);
        const std::string rest = sp == std::string::npos ? "" : trimmed(line.substr(sp));
        const size_t sp2 = rest.find(' ');
        const std::string first = rest.substr(0, sp2), tail = sp2 == std::string::npos ? "" : trimmed(rest.substr(sp2));
        if (word == "window" || word == "vcockpit") {
            if (first.empty() || tail.empty()) throw BadInput(where + word + " takes an identifier and a title");
            out.push_back({word == "vcockpit", first, tail, false, {}});
        } else if (out.empty()) {
            throw BadInput(where + "'" + word + "' before the first window");
        } else if (word == "visible") {
            out.back().visible = true;
        } else if (word == "place") {
            if (first.find('!') == std::string::npos) throw BadInput(where + "place takes MODULE!GAUGE [TEXT]");
            // The line number travels with the rule because a rule without a match is only noticed
            // after the whole file is read.
            out.back().rules.push_back({first, tail, n, false});
        } else {
            throw BadInput(where + "unknown word '" + word + "'");
        }
    }
    return out;
}

// The position stays 0,0 until pack or spread_over_textures assigns it.
struct Placed {
    const GaugeFacts* gauge;
    std::string parameter;
    int32_t x = 0, y = 0;
};

// Rows left to right, top to bottom, no row wider than `limit` or the widest
// gauge. Returns the extent.
std::pair<int32_t, int32_t> pack(std::vector<Placed>& placed, int32_t limit = 1600) {
    for (const Placed& p : placed) limit = std::max(limit, p.gauge->width);
    int32_t x = 0, y = 0, row = 0, width = 0;
    for (Placed& p : placed) {
        // The x > 0 test keeps an empty row from being closed. With limit 1600, a 1000 x 300 gauge
        // goes to 0,0; a 700 x 200 one after it would reach 1700, so it goes to 0,300, and the
        // extent is 1000 x 500.
        if (x > 0 && x + p.gauge->width > limit) {
            x = 0;
            y += row;
            row = 0;
        }
        p.x = x;
        p.y = y;
        x += p.gauge->width;
        row = std::max(row, p.gauge->height);
        width = std::max(width, x);
    }
    return {width, y + row};
}

// The smallest power of two not below v: 512 stays 512, 513 gives 1024, and 0 gives 1. Values
// above 2^30 would overflow the doubling; the extents passed in are bounded by the largest texture
// side.
int32_t power_of_two_above(int32_t v) {
    int32_t p = 1;
    while (p < v) p *= 2;
    return p;
}

// A virtual cockpit panel's gauges spread over textures a model can map, no
// side above the largest texture side: tallest first, each onto the first row
// of any texture with room for it, else onto a new row, else a new texture.
std::vector<std::vector<Placed>> spread_over_textures(std::vector<Placed> placed, const std::string& title) {
    constexpr int32_t kSide = kvhost::kMaxTextureSize;
    struct Row {
        size_t texture;
        int32_t y, height, used;
    };
    // With falling heights an open row is at least as tall as each gauge still to come, so in
    // effect the free width decides. The stable sort keeps layout order among gauges of equal
    // height.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.gauge->height > b.gauge->height; });
    std::vector<std::vector<Placed>> textures;
    std::vector<int32_t> filled;  // height of each texture's rows
    std::vector<Row> rows;
    for (Placed p : placed) {
        const int32_t w = p.gauge->width, h = p.gauge->height;
        if (w > kSide || h > kSide)
            throw BadInput(p.gauge->id() + " of " + title + " is larger than a texture (" + std::to_string(kSide) + ")");
        // With a side of 1024, take gauges of 600 x 500, 500 x 400 and 400 x 300. The first opens
        // a row at y 0; the second would reach 1100 there and opens a row at y 500; the third fits
        // beside the first at x 600.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.height >= h && r.used + w <= kSide; });
        if (row == rows.end()) {
            size_t t = 0;
            while (t < textures.size() && filled[t] + h > kSide) ++t;
            if (t == textures.size()) {
                textures.emplace_back();
                filled.push_back(0);
            }
            rows.push_back({t, filled[t], h, 0});
            filled[t] += h;
            // push_back may have moved the rows, so the iterator has to be taken again before it
            // is used below.
            row = rows.end() - 1;
        }
        p.x = row->used;
        p.y = row->y;
        row->used += w;
        textures[row->texture].push_back(p);
    }
    return textures;
}

// Pads to two digits without cutting longer numbers: 7 gives 07, 100 gives 100.
std::string two(size_t n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02zu", n);
    return buf;
}

}  // namespace

// Patterns come back unexpanded and repeats are kept; rules without a text are left out.
std::vector<std::pair<std::string, std::string>> placed_parameters(const std::string& layout) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Window& w : read_layout(layout))
        for (const Rule& r : w.rules)
            if (!r.parameter.empty()) out.emplace_back(r.pattern, r.parameter);
    return out;
}

void write_panel_config(const std::string& layout, const std::vector<GaugeFacts>& gauges,
                        const std::vector<std::string>& modules, const std::string& out_path) {
    std::vector<Window> windows = read_layout(layout);
    std::set<std::string> placed_once;
    std::vector<std::vector<Placed>> contents(windows.size());
    for (size_t w = 0; w < windows.size(); ++w)
        for (Rule& r : windows[w].rules)
            for (const GaugeFacts& g : gauges) {
                if (fnmatch(r.pattern.c_str(), g.id().c_str(), 0) != 0) continue;
                // Set before the skip below, so a rule whose gauges were all placed earlier does
                // not count as matching nothing.
                r.matched = true;
                // A parameter text places the gauge once for each text; a plain
                // rule places only what no earlier rule placed.
                if (r.parameter.empty() && placed_once.count(g.id())) continue;
                // Placements with a text are recorded too, so a later plain rule skips that gauge,
                // while a later rule with a text adds it again.
                placed_once.insert(g.id());
                contents[w].push_back({&g, r.parameter});
            }
    for (const Window& w : windows)
        for (const Rule& r : w.rules) {
            const std::string module = r.pattern.substr(0, r.pattern.find('!'));
            // The warning needs the part before `!` to be exactly a given module. Patterns with a
            // wildcard there, or for a module not in the list, stay silent.
            if (!r.matched && std::find(modules.begin(), modules.end(), module) != modules.end())
                std::cerr << "korvan-contract: " << layout << ":" << r.line << ": " << r.pattern
                          << " matches no gauge of " << module << "\n";
        }
    // Gauges no rule places get a window of their module's own.
    int next_ident = 12000;
    for (const GaugeFacts& g : gauges) {
        if (placed_once.count(g.id())) continue;
        // The title serves as the key, so the second unplaced gauge of a module joins the window
        // made for the first.
        auto it = std::find_if(windows.begin(), windows.end(),
                               [&](const Window& w) { return w.title == "Other gauges of " + g.module; });
        if (it == windows.end()) {
            windows.push_back({false, std::to_string(next_ident++), "Other gauges of " + g.module, false, {}});
            contents.emplace_back();
            // Growing the list invalidates the iterator, and its offset is what selects the
            // matching entry of contents.
            it = windows.end() - 1;
        }
        contents[it - windows.begin()].push_back({&g, ""});
        std::cerr << "korvan-contract: no layout rule places " << g.id() << "; it goes to \"" << it->title << "\"\n";
    }

    // The text is completed in memory before the output file is opened, so a gauge too large for a
    // texture throws while an earlier file is still intact.
    std::ostringstream cfg;
    cfg << "// Sample panel configuration of the Korvan cockpit gauges, generated by\n"
        << "// tools/contract/generate.sh from the built modules (" << [&] {
               std::string s;
               for (const std::string& m : modules) s += (s.empty() ? "" : ", ") + m;
               return s;
           }() << ")\n"
        << "// laid out by " << std::filesystem::path(layout).filename().string()
        << ". Every gauge is placed at its design size.\n\n"
        << "[Window Titles]\n";
    // A window a built gauge opens or closes is defined even while the module
    // that fills it is not built yet, so that the panels' window steps land.
    std::set<std::string> named;
    // A step such as `close 10030` yields the id `10030`. With no space, find gives npos, adding 1
    // wraps to 0, and the whole step is taken.
    for (const GaugeFacts& g : gauges)
        for (const auto* list : {&g.on_open, &g.on_close})
            for (const std::string& step : *list) named.insert(step.substr(step.find(' ') + 1));
    size_t number = 0;
    std::vector<size_t> numbered;  // window index of each title, skipping empty windows no gauge names
    for (size_t w = 0; w < windows.size(); ++w)
        if ((!contents[w].empty() || named.count(windows[w].ident)) && !windows[w].vcockpit) {
            cfg << "Window" << two(number++) << "=" << windows[w].title << "\n";
            numbered.push_back(w);
        }
    // Title lines and sections must carry the same number. numbered got one entry per title line,
    // so n repeats that count even where windows were skipped.
    for (size_t n = 0; n < numbered.size(); ++n) {
        const Window& w = windows[numbered[n]];
        // A reference, because pack stores the positions in these entries and the gauge lines
        // below read them.
        auto& placed = contents[numbered[n]];
        const auto [width, height] = pack(placed);
        cfg << "\n[Window" << two(n) << "]\n"
            << "size_mm=" << width << "," << height << "\n"
            << "position=0\n"
            << "visible=" << (w.visible ? 1 : 0) << "\n"
            << "ident=" << w.ident << "\n";
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            cfg << "gauge" << two(i) << "=" << p.gauge->id() << ", " << p.x << "," << p.y << "," << p.gauge->width
                << "," << p.gauge->height << (p.parameter.empty() ? "" : "," + p.parameter) << "\n";
        }
    }
    size_t vc = 0;
    for (size_t w = 0; w < windows.size(); ++w) {
        // An empty virtual cockpit panel is dropped even if a gauge names its identifier; that
        // exception holds for ordinary windows only.
        if (contents[w].empty() || !windows[w].vcockpit) continue;
        const auto textures = spread_over_textures(contents[w], windows[w].title);
        for (size_t t = 0; t < textures.size(); ++t) {
            const auto& placed = textures[t];
            int32_t width = 0, height = 0;
            for (const Placed& p : placed) {
                width = std::max(width, p.x + p.gauge->width);
                height = std::max(height, p.y + p.gauge->height);
            }
            // The gauges keep their places; only the texture grows to the right and below.
            // Contents reaching 600 x 300 give a texture of 1024 x 512.
            width = power_of_two_above(width);
            height = power_of_two_above(height);
            // A panel that fits one texture keeps its plain name; one split in two gets the
            // endings _1 and _2.
            const std::string texture =
                textures.size() == 1 ? windows[w].ident : windows[w].ident + "_" + std::to_string(t + 1);
            cfg << "\n// " << windows[w].title;
            if (textures.size() > 1) cfg << ", texture " << t + 1 << " of " << textures.size();
            // Counts on across all panels and textures and starts at 01, unlike the window
            // sections, which start at 00.
            cfg << "\n[Vcockpit" << two(++vc) << "]\n"
                << "size_mm=" << width << "," << height << "\n"
                << "pixel_size=" << width << "," << height << "\n"
                << "texture=" << texture << "\n"
                << "background_color=0,0,0\n";
            for (size_t i = 0; i < placed.size(); ++i) {
                const Placed& p = placed[i];
                cfg << "gauge" << two(i) << "=" << p.gauge->id() << ", " << p.x << "," << p.y << "," << p.gauge->width
                    << "," << p.gauge->height << (p.parameter.empty() ? "" : "," + p.parameter) << "\n";
            }
        }
    }
    std::ofstream out(out_path, std::ios::binary);
    // Without the flush, a failure such as a full disk could surface only in the destructor, where
    // it would go unnoticed.
    if (!out || !(out << cfg.str()).flush()) throw BadInput("cannot write " + out_path);
}

std::vector<std::string> check_panel_config(const std::string& path, const std::vector<GaugeFacts>& gauges) {
    if (std::filesystem::is_directory(path)) throw BadInput(path + " is a directory, not a panel configuration file");
    if (!std::ifstream(path)) throw BadInput("cannot read " + path);
    std::map<std::string, kvhost::ModuleGauges> modules;
    for (const GaugeFacts& g : gauges) modules[g.module][g.gauge] = {g.width, g.height};
    // Answers the reader's question about a module with its gauge sizes, or null for a module
    // outside the gauge list. The pointer leads into the local map, so it is valid only during
    // this call.
    const kvhost::GaugeCatalogue catalogue = [&](const std::string& m) -> const kvhost::ModuleGauges* {
        auto it = modules.find(m);
        return it == modules.end() ? nullptr : &it->second;
    };
    // What the reader refuses, and what a configuration that reads well
    // still leaves out.
    std::vector<std::string> problems;
    const kvhost::PanelConfig config = kvhost::read_panel_config_file(path, catalogue, problems);
    // Window identifiers are compared as decimal text, since the gauges' steps carry them as text
    // while the configuration holds numbers.
    std::set<std::string> placed, idents;
    for (const kvhost::PanelWindow& w : config.windows) {
        if (w.ident) idents.insert(std::to_string(*w.ident));
        for (const kvhost::PlacedGauge& g : w.gauges) placed.insert(g.id());
    }
    for (const GaugeFacts& g : gauges) {
        if (!placed.count(g.id())) problems.push_back(path + ": gauge " + g.id() + " is placed nowhere");
        for (const auto* list : {&g.on_open, &g.on_close})
            for (const std::string& step : *list) {
                const std::string id = step.substr(step.find(' ') + 1);
                if (!idents.count(id)) {
                    problems.push_back(path + ": " + g.id() + " opens or closes window " + id + ", which it does not define");
                    // Adding the undefined id to the known ones means only the first gauge that
                    // uses it is reported.
                    idents.insert(id);  // once
                }
            }
    }
    return problems;
}

}  // namespace kvcontract
