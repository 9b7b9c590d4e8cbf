#include "manifest.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kvart {

std::optional<Size> parse_size(const std::string& text) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    auto number = [](const std::string& s) -> int32_t {
        if (s.empty() || s.size() > 5 || !std::all_of(s.begin(), s.end(), ::isdigit)) return 0;
        return std::stoi(s);
    };
    const Size s{number(text.substr(0, x)), number(text.substr(x + 1))};
    if (s.width <= 0 || s.height <= 0) return std::nullopt;
    return s;
}

std::string ArtRow::option(const std::string& key, const std::string& fallback) const {
    auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
}

double ArtRow::number(const std::string& key, double fallback) const {
    auto it = options.find(key);
    if (it == options.end()) return fallback;
    try {
        size_t used = 0;
        const double v = std::stod(it->second, &used);
        if (used == it->second.size()) return v;
    } catch (const std::exception&) {
    }
    return fallback;
}

std::optional<Size> ArtRow::size_option(const std::string& key) const {
    auto it = options.find(key);
    return it == options.end() ? std::nullopt : parse_size(it->second);
}

const ArtRow* Manifest::find(uint32_t id) const {
    auto it = rows.find(id);
    return it == rows.end() ? nullptr : &it->second;
}

const std::vector<std::string>& known_styles() {
    static const std::vector<std::string> styles = {
        "panel",  "panel-lit", "blank",  "wheel", "lamp",   "needle",   "pointer-up", "knob",   "valve",
        "toggle", "guard",     "button", "fire-handle", "drum", "window", "ball",       "card",   "plate",
        "lever"};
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
            quoted = in_word = true;
        } else if (c == ' ' || c == '\t') {
            if (in_word) out.push_back(cur), cur.clear(), in_word = false;
        } else {
            cur += c;
            in_word = true;
        }
    }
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
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t hash = line.find('#');
        // A '#' inside quotes belongs to the text; only a leading or spaced one starts a comment.
        if (hash != std::string::npos && std::count(line.begin(), line.begin() + hash, '"') % 2 == 0)
            line.erase(hash);
        const auto w = words(line, where);
        if (w.empty()) continue;
        if (w.size() < 2) throw std::runtime_error(where + ": a row needs an id and a style");
        ArtRow row;
        row.line = number;
        if (!std::all_of(w[0].begin(), w[0].end(), ::isdigit) || w[0].size() > 9)
            throw std::runtime_error(where + ": bad bitmap id '" + w[0] + "'");
        row.id = uint32_t(std::stoul(w[0]));
        row.style = w[1];
        const auto& styles = known_styles();
        if (std::find(styles.begin(), styles.end(), row.style) == styles.end())
            throw std::runtime_error(where + ": unknown style '" + row.style + "'");
        size_t i = 2;
        if (i < w.size() && w[i].find('=') == std::string::npos && std::isdigit(static_cast<unsigned char>(w[i][0]))) {
            row.size = parse_size(w[i]);
            if (!row.size) throw std::runtime_error(where + ": bad size '" + w[i] + "' (want WxH)");
            ++i;
        }
        for (; i < w.size(); ++i) {
            const size_t eq = w[i].find('=');
            const std::string key = w[i].substr(0, eq);
            if (key.empty()) throw std::runtime_error(where + ": option without a name");
            row.options[key] = eq == std::string::npos ? "" : w[i].substr(eq + 1);
        }
        for (const char* key : {"window", "strip"})
            if (row.has(key) && !row.size_option(key))
                throw std::runtime_error(where + ": bad " + std::string(key) + " size '" + row.option(key) + "'");
        if (!m.rows.emplace(row.id, row).second)
            throw std::runtime_error(where + ": bitmap " + w[0] + " is listed twice");
    }
    return m;
}

Manifest load_manifest(const std::string& dir, const std::string& module) {
    const std::string path = dir + "/" + module + ".art";
    std::ifstream in(path);
    if (!in) return Manifest{path, {}};
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_manifest(ss.str(), path);
}

}  // namespace kvart
