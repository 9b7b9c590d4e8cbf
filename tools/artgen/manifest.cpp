/*
 * Turns the text of an art manifest into a Manifest and answers lookups on it. The text is read
 * line by line: comments are cut off, the rest is split into words, and the first word decides
 * whether the line is a legend, a caption, settings or a bitmap row. Parsing stops with an
 * exception at the first bad line, so a returned Manifest has passed the checks here. The lookups
 * don't throw for an absent key; they give a fallback, an empty optional or null.
 */
#include "manifest.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kvart {

// The first 'x' splits the text, so "640x480" gives 640 and 480. The lambda answers 0 for a
// malformed part, and the positive test below turns that into nullopt. "12x3x4" fails because
// "3x4" is not all digits.
std::optional<Size> parse_size(const std::string& text) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    auto number = [](const std::string& s) -> int32_t {
        // At most five digits keep stoi clear of overflow: the largest part is 99999.
        if (s.empty() || s.size() > 5 || !std::all_of(s.begin(), s.end(), ::isdigit)) return 0;
        return std::stoi(s);
    };
    const Size s{number(text.substr(0, x)), number(text.substr(x + 1))};
    if (s.width <= 0 || s.height <= 0) return std::nullopt;
    return s;
}

// The fallback stands for an absent key only; a bare word in the row has the value "" and returns
// that.
std::string ArtRow::option(const std::string& key, const std::string& fallback) const {
    auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
}

double ArtRow::number(const std::string& key, double fallback) const {
    auto it = options.find(key);
    if (it == options.end()) return fallback;
    // stod stops at the first character it can't use, so "12px" reads 12 with used = 2. Comparing
    // used with the length of 4 rejects it. Text that is no number, or out of range, throws and
    // also ends at the fallback.
    try {
        size_t used = 0;
        const double v = std::stod(it->second, &used);
        if (used == it->second.size()) return v;
    } catch (const std::exception&) {
    }
    return fallback;
}

// nullopt means either absent or malformed; a caller that must tell them apart asks has() first,
// as parse_manifest does.
std::optional<Size> ArtRow::size_option(const std::string& key) const {
    auto it = options.find(key);
    return it == options.end() ? std::nullopt : parse_size(it->second);
}

const ArtRow* Manifest::find(uint32_t id) const {
    auto it = rows.find(id);
    return it == rows.end() ? nullptr : &it->second;
}

// An exact gauge match wins even when a "*" row for the same tooltip stands earlier. Among "*"
// rows the first one counts.
const LegendRow* Manifest::legend(const std::string& gauge, const std::string& tooltip) const {
    const LegendRow* any = nullptr;
    for (const LegendRow& l : legends) {
        if (l.tooltip != tooltip) continue;
        if (l.gauge == gauge) return &l;
        if (l.gauge == "*" && !any) any = &l;
    }
    return any;
}

std::string Manifest::setting(const std::string& key, const std::string& fallback) const {
    auto it = settings.find(key);
    return it == settings.end() ? fallback : it->second;
}

// One leading '#' is dropped, then exactly six hex digits must remain, so the stoi calls below
// can't fail. "ff8000" gives 255, 128, 0.
std::optional<std::array<uint8_t, 3>> parse_colour(const std::string& text) {
    std::string hex = text.rfind("#", 0) == 0 ? text.substr(1) : text;
    if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), ::isxdigit)) return std::nullopt;
    std::array<uint8_t, 3> c{};
    for (int i = 0; i < 3; ++i) c[size_t(i)] = uint8_t(std::stoi(hex.substr(size_t(2 * i), 2), nullptr, 16));
    return c;
}

const std::vector<std::string>& known_styles() {
    static const std::vector<std::string> styles = {
        "panel",  "panel-lit", "blank",  "wheel", "lamp",   "needle",   "pointer-up", "knob",   "valve",
        "toggle", "guard",     "button", "fire-handle", "drum", "window", "ball",       "card",   "plate",
        "lever",  "bezel",     "bar",   "backdrop", "digit", "dot", "dial"};
    return styles;
}

namespace {

// Splits a row into words; "quoted text" is one word (quotes removed), also
// after key=.
std::vector<std::string> words(const std::string& line, const std::string& where) {
    std::vector<std::string> out;
    std::string cur;
    bool in_word = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') quoted = false;
            else cur += c;
        } else if (c == '"') {
            // Opening a quote already counts as being in a word, so "" yields an empty word
            // instead of vanishing.
            quoted = in_word = true;
        } else if (c == ' ' || c == '\t') {
            if (in_word) out.push_back(cur), cur.clear(), in_word = false;
        } else {
            cur += c;
            in_word = true;
        }
    }
    // Each line is split on its own, so a quoted text can't run on to the next line.
    if (quoted) throw std::runtime_error(where + ": unterminated quote");
    if (in_word) out.push_back(cur);
    return out;
}

}  // namespace

Manifest parse_manifest(const std::string& text, const std::string& source) {
    Manifest m;
    m.source = source;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = source + ":" + std::to_string(number);
        // getline leaves the '\r' of a CRLF ending in place; it would otherwise become part of the
        // last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t hash = line.find('#');
        // A '#' inside quotes belongs to the text; only a leading or spaced one starts a comment.
        if (hash != std::string::npos && std::count(line.begin(), line.begin() + hash, '"') % 2 == 0)
            line.erase(hash);
        const auto w = words(line, where);
        if (w.empty()) continue;
        if (w[0] == "legend") {
            // legend GAUGE "Tooltip" "TEXT" [positions=A,B,C]
            if (w.size() < 4) throw std::runtime_error(where + ": a legend row needs a gauge, a tooltip and a text");
            LegendRow l;
            // A "-" still stores a row with empty text, so legend() finds a control that is meant
            // to have no words and doesn't return null for it.
            l.gauge = w[1], l.tooltip = w[2], l.text = w[3] == "-" ? "" : w[3], l.line = number;
            for (size_t i = 4; i < w.size(); ++i) {
                if (w[i].rfind("positions=", 0) != 0)
                    throw std::runtime_error(where + ": unknown legend option '" + w[i] + "'");
                // 10 is the length of "positions=". "A,,C" keeps its empty middle entry, so later
                // words stay at their own position.
                std::string list = w[i].substr(10);
                size_t start = 0;
                for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
                    l.positions.push_back(list.substr(start, comma - start));
                l.positions.push_back(list.substr(start));
            }
            // The names are compared as written, so a "*" row and a row naming one gauge may share
            // a tooltip; legend() then picks between them.
            for (const LegendRow& o : m.legends)
                if (o.gauge == l.gauge && o.tooltip == l.tooltip)
                    throw std::runtime_error(where + ": legend of '" + l.tooltip + "' given twice");
            m.legends.push_back(l);
            continue;
        }
        if (w[0] == "caption") {
            // caption GAUGE X,Y,W,H "TEXT" [inside]
            if (w.size() != 4 && !(w.size() == 5 && w[4] == "inside"))
                throw std::runtime_error(where + ": a caption row needs a gauge, a box X,Y,W,H and a text (and may end in inside)");
            LegendRow l;
            l.caption = true, l.gauge = w[1], l.text = w[3], l.line = number;
            l.inside = w.size() == 5;
            char tail = 0;
            // The trailing %c catches leftovers: "1,2,3,4" converts four fields, while "1,2,3,4z"
            // converts five and is refused.
            if (std::sscanf(w[2].c_str(), "%lf,%lf,%lf,%lf%c", &l.x, &l.y, &l.w, &l.h, &tail) != 4 || l.w <= 0 || l.h <= 0)
                throw std::runtime_error(where + ": bad caption box '" + w[2] + "' (want X,Y,W,H)");
            if (l.text.empty() || l.text == "-") throw std::runtime_error(where + ": a caption needs a text");
            // The "@" key made from the box keeps captions apart from the tooltip texts that
            // legend() is asked for.
            l.tooltip = "@" + w[2];
            m.legends.push_back(l);
            continue;
        }
        if (w[0] == "set") {
            for (size_t i = 1; i < w.size(); ++i) {
                const size_t eq = w[i].find('=');
                if (eq == std::string::npos || eq == 0) throw std::runtime_error(where + ": set takes key=value");
                // The first '=' splits the word, so a value may hold more of them. A key set again
                // replaces the earlier value.
                const std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
                if (key == "lit" && !parse_colour(value))
                    throw std::runtime_error(where + ": bad colour '" + value + "' (want rrggbb)");
                m.settings[key] = value;
            }
            continue;
        }
        if (w.size() < 2) throw std::runtime_error(where + ": a row needs an id and a style");
        ArtRow row;
        row.line = number;
        // Nine digits at most, so the largest id is 999999999 and fits uint32_t.
        if (!std::all_of(w[0].begin(), w[0].end(), ::isdigit) || w[0].size() > 9)
            throw std::runtime_error(where + ": bad bitmap id '" + w[0] + "'");
        row.id = uint32_t(std::stoul(w[0]));
        row.style = w[1];
        const auto& styles = known_styles();
        if (std::find(styles.begin(), styles.end(), row.style) == styles.end())
            throw std::runtime_error(where + ": unknown style '" + row.style + "'");
        size_t i = 2;
        // The size column is optional: a third word that starts with a digit and has no '=' is
        // taken as one, and a word such as "lit" falls through to the options.
        if (i < w.size() && w[i].find('=') == std::string::npos && std::isdigit(static_cast<unsigned char>(w[i][0]))) {
            row.size = parse_size(w[i]);
            if (!row.size) throw std::runtime_error(where + ": bad size '" + w[i] + "' (want WxH)");
            ++i;
        }
        for (; i < w.size(); ++i) {
            const size_t eq = w[i].find('=');
            // For a bare word eq is npos, and substr then takes the whole word as the key.
            const std::string key = w[i].substr(0, eq);
            if (key.empty()) throw std::runtime_error(where + ": option without a name");
            row.options[key] = eq == std::string::npos ? "" : w[i].substr(eq + 1);
        }
        // Checking these two here lets the planner read an empty size_option() as "not given".
        for (const char* key : {"window", "strip"})
            if (row.has(key) && !row.size_option(key))
                throw std::runtime_error(where + ": bad " + std::string(key) + " size '" + row.option(key) + "'");
        // emplace leaves an existing row alone and reports false, which is how a repeated id
        // shows.
        if (!m.rows.emplace(row.id, row).second)
            throw std::runtime_error(where + ": bitmap " + w[0] + " is listed twice");
    }
    return m;
}

Manifest load_manifest(const std::string& dir, const std::string& module) {
    const std::string path = dir + "/" + module + ".art";
    std::ifstream in(path);
    // A file that can't be opened gives no error; the path is kept as the source, and the planner
    // derives what it can.
    if (!in) return Manifest{path, {}, {}, {}};
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_manifest(ss.str(), path);
}

}  // namespace kvart
