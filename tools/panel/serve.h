// korvan-panel serve: the workbench, a local web page on which gauges are
// operated live through one stand-in host with every module loaded.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/panel/cockpit.h"
#include "tools/panel/panel.h"

namespace httplib {
class Server;
}

namespace kvpanel_tool {

// A request the workbench refuses: the HTTP status and one line saying why.
struct Refused : std::runtime_error {
    Refused(int status, const std::string& why) : std::runtime_error(why), status(status) {}
    int status;
};

// Request bodies above this many bytes are refused whole (413).
constexpr size_t kMaxRequestBody = 4096;

// The host and its modules behind the page. Answers are JSON texts (the
// picture a PNG); a request it refuses throws Refused or BadInput before it
// changes anything. Not thread-safe: `lock` serialises requests.
class Workbench {
public:
    // Loads every module (names as korvan-panel takes them) into one host,
    // starts every gauge of each in table order, as the simulator starts a
    // placed panel, and registers every cell they asked for.
    // `discovery`: what the build found each gauge uses (write_discovery),
    // taken instead of finding it again where it holds the gauge.
    explicit Workbench(const std::vector<std::string>& modules, const std::string& discovery = "");
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // [{"module": ..., "gauges": [{"name": ..., "width": ..., "height": ...}]}]
    std::string modules_json();
    // The gauge updated until it rests: its size, extent, picture version,
    // lighting level and table (every cell and named variable it uses, with
    // type, how it reads and writes it and its value).
    std::string gauge_json(const std::string& module, const std::string& gauge);
    // A pointer event (move, press, drag, repeat, release, leave, click) at a
    // point of the gauge (x, y empty: none; move, press, drag and click need
    // one), then updates until the gauge rests. Answers what it changed, the
    // tooltip at the point, the picture version and the table's values.
    std::string pointer(const std::string& module, const std::string& gauge, const std::string& event,
                        const std::string& x, const std::string& y);
    // Sets one cell or named variable (`named:NAME`) of the gauge's table.
    std::string set_value(const std::string& module, const std::string& gauge, const std::string& name,
                          const std::string& value);
    // Lighting level 0 (day), 1 or 2 (night): every lighting cell of every
    // module, and night pictures at 1 and 2.
    std::string set_light(const std::string& level);
    // Places the gauge with a parameter text, as the panel configuration
    // does after its size (`pgs` shows the hydraulic system it names); an
    // empty text places it without one. The gauge is started again and its
    // table found anew; answers as gauge_json.
    std::string set_parameter(const std::string& module, const std::string& gauge, const std::string& text);
    // The gauge's last update as a PNG at its design size.
    std::string picture(const std::string& module, const std::string& gauge);

    // --- the cockpit view: a panel configuration's windows, live -----------------
    // Reads the configuration against the modules loaded (BadInput with its
    // problems), then opens the windows it shows at start, as the simulator
    // does: service 16 to their gauges, and the windows those open or close.
    void open_cockpit(const std::string& config_path);
    bool has_cockpit() const { return cockpit_.has_value(); }
    const kvhost::PanelConfig& cockpit_config() const { return cockpit_->config(); }
    // Every window and texture (index, label, size, placements, open or
    // not, picture version), the lighting level.
    std::string cockpit_json();
    // Opens (service 16 to its gauges) or closes (17) window `window` (an
    // index), then every window its gauges open or close in turn. Answers
    // what changed, which windows are open and the picture versions.
    std::string cockpit_open(const std::string& window, bool open);
    // A pointer event at a point of window `window` (its size_mm units) goes to
    // the placed gauge under it, the point mapped through its scale; a press
    // holds that gauge until the release.
    std::string cockpit_pointer(const std::string& window, const std::string& event, const std::string& x,
                                const std::string& y);
    // Every cell of the host with its type and value.
    std::string cockpit_cells();
    std::string cockpit_set_cell(const std::string& name, const std::string& value);
    // The window as laid out, at its pixel size.
    std::string cockpit_picture(const std::string& window);
    // The flight states the cockpit view offers (scenario files of set and
    // light steps), by name; cockpit_json lists the names.
    void offer_states(const std::map<std::string, std::string>& paths) { states_ = paths; }
    // Puts the whole host in the named state: its values, and its lighting
    // level where it gives one. Answers as cockpit_open, with the level.
    std::string cockpit_set_state(const std::string& name);

    kvhost::Host& host() { return host_; }
    int light() const { return light_; }
    std::mutex lock;

private:
    struct Shown {
        std::optional<std::vector<Use>> found;  // everything `cells` lists
        bool tabled = false;
        std::vector<Use> uses;  // the table: cells and named variables
        std::string key;        // what the picture showed when `version` was counted
        int64_t version = 0;
        std::optional<std::string> parameter;  // the parameter text it is placed with
    };
    kvhost::Gauge& find(const std::string& module, const std::string& gauge);
    const std::vector<Use>& found(kvhost::Gauge& g);
    // The gauge's table, made on first use.
    Shown& shown(kvhost::Gauge& g);
    // Updates the gauge until it rests and counts a new picture version when
    // it shows something else.
    void refresh(kvhost::Gauge& g);
    Json values_json(kvhost::Gauge& g);
    // What the host holds before an action, and what the action changed.
    struct Before {
        Snapshot snapshot;
        std::map<std::string, double> named;
    };
    Before mark();
    std::vector<Change> news(const Before& before);
    std::string outcome_json(kvhost::Gauge& g, const std::string& action, const Before& before,
                             std::optional<Point> at, const std::vector<Change>& first = {});

    const kvhost::PanelWindow& cockpit_window(const std::string& index);
    // Refreshes every placement of every window and counts new picture
    // versions; then the cockpit's state as JSON with `changes`.
    Json cockpit_state(const std::vector<Change>& changes);
    // Opens or closes windows from `queue` on, and those the gauges command
    // as they are told, up to a bound.
    void cockpit_follow(std::vector<std::pair<size_t, bool>> queue);
    void cockpit_follow_log(size_t from);  // window steps the host logged since `from`

    kvhost::Host host_;
    kvhost::Tracer tracer_{host_};
    std::string discovery_;
    std::optional<Cockpit> cockpit_;
    std::vector<bool> open_;                   // by window index
    std::vector<std::string> window_keys_;     // what each window showed at its last version
    std::vector<int64_t> window_versions_;
    const kvhost::PlacedGauge* held_ = nullptr;     // took the press
    const kvhost::PlacedGauge* hovered_ = nullptr;  // under the pointer
    std::map<std::string, kvhost::Module*> modules_;  // by file name, korvan_...
    std::vector<std::string> order_;                  // as given
    std::map<const kvhost::Gauge*, Shown> shown_;
    std::map<std::string, std::string> states_;  // flight states offered: name, file
    std::string state_;                          // the last one chosen
    int light_ = 0;
};

// Routes the page and the workbench's requests on `server`, one request at
// a time reaching the workbench. Refuses requests addressed to another host
// name than the loopback's (403), changing requests without the page's
// X-Korvan-Workbench header (403) and bodies above kMaxRequestBody (413).
void mount(httplib::Server& server, Workbench& bench);

// korvan-panel serve [--port N] [--config FILE] [--states DIR] [MODULE...]:
// serves the workbench on 127.0.0.1 (a free port unless given) until
// stopped; `declared` are the modules the build declares, served when none
// are named, `sample_config` the configuration of the cockpit view unless
// one is given (none when empty or missing) and `sample_states` the folder of
// flight states (*.scenario) it offers unless one is given.
int serve(const std::vector<std::string>& args, const std::vector<std::string>& declared,
          const std::string& sample_config = "", const std::string& discovery = "",
          const std::string& sample_states = "");

}  // namespace kvpanel_tool
