// Reading the panel configuration.
#include "host/panel_config.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace kvhost {

namespace {

// Strips spaces, tabs and the carriage return that a CRLF file leaves before each newline. Text
// made up of nothing else becomes an empty view; the result points into the caller's text and owns
// nothing.
std::string_view trimmed(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which bytes
// above 127 can be.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A decimal integer with an optional sign, within [lo, hi]; nullopt for
// anything else (no digits, other characters, out of range).
std::optional<int64_t> integer(std::string_view s, int64_t lo, int64_t hi) {
    s = trimmed(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // The length limit keeps the accumulation below from overflowing: twelve digits reach at most
    // 999999999999, far inside int64_t, and the largest upper bound used here, UINT32_MAX, has
    // ten. Leading zeros count towards the twelve.
    if (s.empty() || s.size() > 12) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// "gauge07" -> 7 for prefix "gauge"; nullopt when the rest is not a number.
std::optional<int> numbered(std::string_view word, std::string_view prefix) {
    // At least one and at most three characters may follow the prefix, enough for
    // kMaxSectionNumber.
    if (word.size() <= prefix.size() || word.size() > prefix.size() + 3) return std::nullopt;
    const auto n = integer(word.substr(prefix.size()), 0, kMaxSectionNumber);
    // integer() accepts a sign, so "gauge+7" would pass as 7; a section or gauge number has none
    // and is refused here.
    if (!n || word[prefix.size()] == '-' || word[prefix.size()] == '+') return std::nullopt;
    return int(*n);
}

// A power of two has a single bit set, so clearing its lowest bit leaves zero: 8 & 7 is 0, while
// 12 & 11 is 8.
bool power_of_two(int64_t v) { return v > 0 && (v & (v - 1)) == 0; }

// Cuts at most max_fields - 1 times, so the last field keeps any separators left in it. With six
// fields, "M!G,1,2,3,4,a,b" ends in the parameter "a,b". Empty text still gives one empty field,
// so callers may read element 0 without a check.
std::vector<std::string_view> split(std::string_view s, char sep, size_t max_fields) {
    std::vector<std::string_view> out;
    while (out.size() + 1 < max_fields) {
        const size_t at = s.find(sep);
        if (at == std::string_view::npos) break;
        out.push_back(trimmed(s.substr(0, at)));
        s.remove_prefix(at + 1);
    }
    out.push_back(trimmed(s));
    return out;
}

// A gauge line held back until its section ends, because the panel size it is checked against may
// come later in the section.
struct GaugeLine {
    int line;
    int number;
    std::string value;
};

// Parses one text line by line as a small state machine. Headers switch section_, keys fill the
// newest window, and finish_section() places that window's gauges when the next header or the end
// of the text arrives. A problem is recorded and reading goes on, so one pass reports as many as
// it can. It keeps references to its arguments, which must outlive it, and gives its result away,
// so an instance reads one text.
class Reader {
public:
    Reader(const std::string& file, const GaugeCatalogue& catalogue, std::vector<std::string>& problems)
        : file_(file), catalogue_(catalogue), problems_(problems) {}

    PanelConfig read(std::string_view text) {
        config_.file = file_;
        int n = 0;
        while (!text.empty()) {
            ++n;
            const size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // The last line may lack a newline; then the whole remainder is consumed, which ends
            // the loop.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            // The comment is cut before trimming and before any key is looked at, so a // inside a
            // value or title ends it there too.
            if (const size_t c = line.find("//"); c != std::string_view::npos) line = line.substr(0, c);
            line = trimmed(line);
            if (!line.empty()) take(n, line);
        }
        // No header follows the last section, so it has to be closed here for its gauges to be
        // placed.
        finish_section();
        // Titles are given out last because [Window Titles] may stand before or after the windows
        // it names. A title for a window that does not exist is ignored.
        for (PanelWindow& w : config_.windows)
            if (!w.vcockpit)
                if (auto t = titles_.find(w.number); t != titles_.end()) w.title = t->second;
        return std::move(config_);
    }

private:
    enum class Section { kNone, kOther, kTitles, kWindow, kVcockpit, kSkipped };

    void problem(int line, const std::string& what) {
        // Once the limit is reached a single closing line is added; that takes the size past the
        // limit, so later problems match neither branch and are dropped. Entries already in the
        // caller's list count towards the limit.
        if (problems_.size() < kMaxReportedProblems)
            problems_.push_back(file_ + ":" + std::to_string(line) + ": " + what);
        else if (problems_.size() == kMaxReportedProblems)
            problems_.push_back(file_ + ": more problems follow; the first " + std::to_string(kMaxReportedProblems) +
                                " are shown");
    }

    // The window of the open section. Valid in a kWindow or kVcockpit section, since
    // open_section() appends the window before entering either state.
    PanelWindow& current() { return config_.windows.back(); }

    // Takes a trimmed, non-empty line, which is why line[0] and line.back() need no check.
    void take(int n, std::string_view line) {
        if (line[0] == '[') {
            // The previous section is closed before the new header is examined, so its gauges are
            // placed even when this header is malformed.
            finish_section();
            if (line.back() != ']') {
                problem(n, "a section header ends with ]");
                // Skipping keeps the keys under a broken header from landing in the window before
                // it.
                section_ = Section::kSkipped;
                return;
            }
            // A lone "[" has already failed the test for a closing bracket, so the line has at
            // least two characters and size() - 2 cannot wrap.
            open_section(n, trimmed(line.substr(1, line.size() - 2)));
            return;
        }
        if (section_ == Section::kNone || section_ == Section::kOther || section_ == Section::kSkipped) return;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problem(n, "not KEY=VALUE");
            return;
        }
        const std::string key = lower(trimmed(line.substr(0, eq)));
        const std::string_view value = trimmed(line.substr(eq + 1));
        if (section_ == Section::kTitles) {
            // Keys that are not a window number are passed over without a problem, and a repeated
            // number keeps the last title.
            if (const auto w = numbered(key, "window")) titles_[*w] = std::string(value);
            return;
        }
        window_key(n, key, value);
    }

    void open_section(int n, std::string_view name) {
        const std::string l = lower(name);
        // Sections of other names stay kOther, and their lines are ignored without a report.
        section_ = Section::kOther;
        // This has to be tested before the window prefix below, or "titles" would be reported as a
        // malformed number.
        if (l == "window titles") {
            section_ = Section::kTitles;
            return;
        }
        const bool vc = l.rfind("vcockpit", 0) == 0;
        if (!vc && l.rfind("window", 0) != 0) return;
        const auto number = numbered(l, vc ? "vcockpit" : "window");
        if (!number) {
            problem(n, "section [" + std::string(name) + "]: the number after " + (vc ? "Vcockpit" : "Window") +
                           " is malformed");
            section_ = Section::kSkipped;
            return;
        }
        // Kind and number together identify a section, so [Window01] and [Vcockpit01] may both
        // exist. The first one stands and the repeat is skipped whole.
        for (const PanelWindow& w : config_.windows)
            if (w.vcockpit == vc && w.number == *number) {
                problem(n, "section [" + std::string(name) + "] is given twice (first at line " +
                               std::to_string(w.line) + ")");
                section_ = Section::kSkipped;
                return;
            }
        PanelWindow w;
        w.vcockpit = vc;
        w.number = *number;
        w.line = n;
        config_.windows.push_back(std::move(w));
        section_ = vc ? Section::kVcockpit : Section::kWindow;
        // The key and gauge records belong to one section; left over, they would give false
        // repeats and a wrong first gauge number.
        seen_.clear();
        gauge_lines_.clear();
    }

    // Two numbers W,H, each within [lo, hi].
    std::optional<std::pair<int32_t, int32_t>> size_pair(int n, const std::string& key, std::string_view value,
                                                         int32_t lo, int32_t hi) {
        // Three fields are allowed so that surplus numbers show: "10,20,30" yields three and is
        // refused, where a limit of two would leave "20,30" as the second field.
        const auto f = split(value, ',', 3);
        if (f.size() != 2) {
            problem(n, key + " takes WIDTH,HEIGHT");
            return std::nullopt;
        }
        const auto w = integer(f[0], lo, hi), h = integer(f[1], lo, hi);
        if (!w || !h) {
            problem(n, "malformed number in " + key + "=" + std::string(value) + " (each side " + std::to_string(lo) +
                           " to " + std::to_string(hi) + ")");
            return std::nullopt;
        }
        return std::pair{int32_t(*w), int32_t(*h)};
    }

    void window_key(int n, const std::string& key, std::string_view value) {
        PanelWindow& w = current();
        const bool vc = section_ == Section::kVcockpit;
        if (key.rfind("gauge", 0) == 0) {
            const auto number = numbered(key, "gauge");
            if (!number) {
                problem(n, "malformed number in the key " + key);
                return;
            }
            // Gauges count up from 00 without gaps. A refused line is not stored, so the expected
            // number does not advance: after gauge00, a gauge02 is reported and gauge01 is still
            // what comes next. This also catches a repeated gauge number, which seen_ does not
            // track.
            const int expected = gauge_lines_.empty() ? 0 : gauge_lines_.back().number + 1;
            if (*number != expected) {
                problem(n, "gauge line out of sequence: " + key + " where gauge" + (expected < 10 ? "0" : "") +
                               std::to_string(expected) + " comes next");
                return;
            }
            gauge_lines_.push_back({n, *number, std::string(value)});
            return;
        }
        // Some keys count in one kind of panel only: pixel_size in a window, or ident in a virtual
        // cockpit panel, is ignored like an unknown key.
        const bool known = key == "size_mm" || key == "visible" || (vc && (key == "pixel_size" || key == "texture")) ||
                           (!vc && (key == "position" || key == "ident"));
        if (!known) return;  // keys this reader has no use for
        if (auto s = seen_.find(key); s != seen_.end()) {
            problem(n, key + " is given twice in this section (first at line " + std::to_string(s->second) + ")");
            return;
        }
        // Noted before the value is checked, so a malformed size is reported once and
        // finish_section() does not also call it missing.
        seen_[key] = n;
        if (key == "size_mm") {
            if (auto s = size_pair(n, key, value, 1, kMaxPanelSize)) std::tie(w.width, w.height) = *s;
        } else if (key == "pixel_size") {
            // Parsed apart from size_pair() because a texture side has a second rule with its own
            // message: 512,256 passes, while 500,256 is well formed but 500 is not a power of two.
            const auto f = split(value, ',', 3);
            const auto pw = f.size() == 2 ? integer(f[0], 1, kMaxPanelSize) : std::nullopt;
            const auto ph = f.size() == 2 ? integer(f[1], 1, kMaxPanelSize) : std::nullopt;
            if (!pw || !ph)
                problem(n, "malformed number in pixel_size=" + std::string(value));
            else if (!power_of_two(*pw) || !power_of_two(*ph) || *pw > kMaxTextureSize || *ph > kMaxTextureSize)
                problem(n, "pixel_size " + std::to_string(*pw) + "," + std::to_string(*ph) +
                               ": each side of a texture is a power of two up to " + std::to_string(kMaxTextureSize));
            else
                std::tie(w.pixel_width, w.pixel_height) = std::pair{int32_t(*pw), int32_t(*ph)};
        } else if (key == "texture") {
            if (value.empty()) problem(n, "texture names no texture");
            w.texture = std::string(value);
        } else if (key == "position") {
            if (const auto p = integer(value, 0, 8))
                w.position = int(*p);
            else
                problem(n, "malformed number in position=" + std::string(value) + " (0 to 8)");
        } else if (key == "visible") {
            if (const auto v = integer(value, 0, 1))
                w.visible = *v == 1;
            else
                problem(n, "malformed number in visible=" + std::string(value) + " (0 or 1)");
        } else if (key == "ident") {
            if (const auto id = integer(value, 0, UINT32_MAX)) {
                // The current window is already in the list, hence the address test. Windows
                // without an ident do not clash, as an empty optional is unequal to a number.
                for (const PanelWindow& other : config_.windows)
                    if (&other != &w && other.ident == uint32_t(*id)) {
                        problem(n, "ident " + std::to_string(*id) + " is also the ident of " + other.label() +
                                       " (line " + std::to_string(other.line) + ")");
                        return;
                    }
                w.ident = uint32_t(*id);
            } else {
                problem(n, "malformed number in ident=" + std::string(value));
            }
        }
    }

    // Once the section's size is known: its gauges.
    void finish_section() {
        // Also reached at the first header and after skipped or title sections, where there is no
        // window to complete.
        if (section_ != Section::kWindow && section_ != Section::kVcockpit) {
            section_ = Section::kNone;
            return;
        }
        PanelWindow& w = current();
        const char* panel = w.vcockpit ? "texture" : "window";
        if (w.vcockpit) {
            if (!seen_.count("pixel_size")) problem(w.line, w.label() + " has no pixel_size");
            if (!seen_.count("texture")) problem(w.line, w.label() + " has no texture");
            // Without size_mm a virtual cockpit panel places its gauges in texture pixels, one
            // unit per pixel. This has to happen before place() checks gauges against the width
            // and height.
            if (!seen_.count("size_mm")) std::tie(w.width, w.height) = std::pair{w.pixel_width, w.pixel_height};
        } else {
            if (!seen_.count("size_mm")) problem(w.line, w.label() + " has no size_mm");
            w.pixel_width = w.width;
            w.pixel_height = w.height;
        }
        for (const GaugeLine& g : gauge_lines_) place(w, g, panel);
        section_ = Section::kNone;
    }

    // Checks one gauge line in steps and stops at its first problem, so a line gives at most one
    // report. The gauge joins the window after every check has passed, which keeps the list in
    // line order, the drawing order.
    void place(PanelWindow& w, const GaugeLine& g, const char* panel) {
        const int n = g.line;
        const auto f = split(g.value, ',', 6);
        const std::string_view id = f[0];
        // The first ! divides the name; both sides must be non-empty.
        const size_t bang = id.find('!');
        if (f.size() < 3 || bang == std::string_view::npos || bang == 0 || bang + 1 == id.size()) {
            problem(n, "a gauge line reads MODULE!GAUGE, X, Y[, WIDTH[, HEIGHT[, PARAMETER]]]");
            return;
        }
        PlacedGauge p;
        p.line = n;
        p.module = std::string(id.substr(0, bang));
        p.gauge = std::string(id.substr(bang + 1));
        // An empty catalogue function would throw when called, so it is treated as knowing no
        // module.
        const ModuleGauges* gauges = catalogue_ ? catalogue_(p.module) : nullptr;
        if (!gauges) {
            problem(n, "no module " + p.module + " (" + p.id() + ")");
            return;
        }
        const auto known = gauges->find(p.gauge);
        if (known == gauges->end()) {
            problem(n, "module " + p.module + " has no gauge '" + p.gauge + "'");
            return;
        }
        p.design = known->second;
        static const char* const kField[] = {"", "X", "Y", "WIDTH", "HEIGHT"};
        // v, kField and f share their indexes: 1 is X, 2 is Y, 3 is WIDTH, 4 is HEIGHT. Entry 0,
        // the gauge name, is unused in v.
        int64_t v[5] = {0, 0, 0, 0, 0};
        for (size_t i = 1; i < 5 && i < f.size(); ++i) {
            const auto x = i < 3 ? integer(f[i], -kMaxPanelSize, kMaxPanelSize) : integer(f[i], 1, kMaxPanelSize);
            if (!x) {
                problem(n, "malformed number '" + std::string(f[i]) + "' for the " + kField[i] + " of " + p.id() +
                               (i < 3 ? "" : " (1 to " + std::to_string(kMaxPanelSize) + ")"));
                return;
            }
            v[i] = *x;
        }
        const bool has_w = f.size() > 3, has_h = f.size() > 4;
        // The design size is needed just where something is derived from it: both sides when no
        // WIDTH is given, and the design width as the divisor when HEIGHT is missing. With both
        // given, the design size may be zero.
        if ((!has_w && (p.design.width <= 0 || p.design.height <= 0)) || (has_w && !has_h && p.design.width <= 0)) {
            problem(n, p.id() + " has no design size to take; give its WIDTH and HEIGHT");
            return;
        }
        p.x = int32_t(v[1]);
        p.y = int32_t(v[2]);
        const int64_t width = has_w ? v[3] : p.design.width;
        // Without a height the gauge keeps its design proportions.
        const int64_t height = has_h ? v[4]
                               : has_w ? std::max<int64_t>(1, (v[3] * p.design.height + p.design.width / 2) / p.design.width)
                                       : p.design.height;
        // Values from the line are already bounded, but sizes taken or derived from the design are
        // not: a 10x20 design at WIDTH 16384 would be 32768 high.
        if (width > kMaxPanelSize || height > kMaxPanelSize) {
            problem(n, p.id() + " is larger than " + std::to_string(kMaxPanelSize) + " on a side");
            return;
        }
        p.width = int32_t(width);
        p.height = int32_t(height);
        if (f.size() > 5 && !f[5].empty()) p.parameter = std::string(f[5]);
        // Skipped while the panel has no size, since that is already reported and each gauge would
        // repeat it. Touching the far edge is allowed: x 60 with width 40 fits a panel 100 wide.
        if (w.width > 0 && w.height > 0 &&
            (p.x < 0 || p.y < 0 || int64_t(p.x) + p.width > w.width || int64_t(p.y) + p.height > w.height)) {
            problem(n, p.id() + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + " size " +
                           std::to_string(p.width) + "x" + std::to_string(p.height) + " lies outside its " + panel +
                           " (" + std::to_string(w.width) + "x" + std::to_string(w.height) + ")");
            return;
        }
        w.gauges.push_back(std::move(p));
    }

    const std::string& file_;
    const GaugeCatalogue& catalogue_;
    std::vector<std::string>& problems_;
    PanelConfig config_;
    Section section_ = Section::kNone;
    std::map<std::string, int> seen_;  // keys of the current section, with their lines
    std::vector<GaugeLine> gauge_lines_;
    std::map<int, std::string> titles_;
};

}  // namespace

// Pads the number to two digits, so 3 gives "[Window03]". Problems written during reading show a
// window without its title, because titles are assigned at the end.
std::string PanelWindow::label() const {
    char nn[16];
    std::snprintf(nn, sizeof nn, "%02d", number);
    std::string out = std::string(vcockpit ? "[Vcockpit" : "[Window") + nn + "]";
    if (vcockpit && !texture.empty()) out += " " + texture;
    if (!vcockpit && !title.empty()) out += " " + title;
    return out;
}

// Virtual cockpit panels are left out, and a window without an ident does not match, not even for
// 0.
const PanelWindow* PanelConfig::by_ident(uint32_t ident) const {
    for (const PanelWindow& w : windows)
        if (!w.vcockpit && w.ident == ident) return &w;
    return nullptr;
}

namespace {
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}
}  // namespace

// The base class is initialised before the member, so the message is joined from the list before
// the list is moved away.
PanelConfigError::PanelConfigError(std::vector<std::string> problems_)
    : std::runtime_error(joined(problems_)), problems(std::move(problems_)) {}

PanelConfig read_panel_config(std::string_view text, const std::string& file, const GaugeCatalogue& catalogue,
                              std::vector<std::string>& problems) {
    if (text.size() > kMaxConfigBytes) {
        problems.push_back(file + ": larger than " + std::to_string(kMaxConfigBytes) + " bytes");
        return {};
    }
    return Reader(file, catalogue, problems).read(text);
}

PanelConfig read_panel_config_file(const std::string& path, const GaugeCatalogue& catalogue,
                                   std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path + ": cannot be read");
        return {};
    }
    // One byte more than the limit is requested, so an oversized file arrives longer than
    // kMaxConfigBytes and is refused by read_panel_config() without being read whole.
    std::string text(kMaxConfigBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer sets the stream's fail state on reaching its end, so gcount()
    // tells how much arrived rather than the state.
    text.resize(size_t(in.gcount()));
    return read_panel_config(text, path, catalogue, problems);
}

PanelConfig load_panel_config(const std::string& path, const GaugeCatalogue& catalogue) {
    std::vector<std::string> problems;
    PanelConfig config = read_panel_config_file(path, catalogue, problems);
    // One problem is enough to refuse the configuration, so a caller that gets a result has one
    // without reported problems.
    if (!problems.empty()) throw PanelConfigError(std::move(problems));
    return config;
}

}  // namespace kvhost
