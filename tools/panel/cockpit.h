// A whole panel configuration live in one host: the `cockpit` command and the
// workbench's cockpit view.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/panel_config.h"
#include "tools/panel/panel.h"

typedef struct _cairo_surface cairo_surface_t;

namespace kvpanel_tool {

// A flight state: the values a scenario file's `set` steps give and the
// lighting level of its `light` step, for every module of a host at once.
struct State {
    std::vector<Setting> settings;
    std::optional<int> light;
};
// Reads the `set` and `light` steps of a scenario file (`update` and comments
// pass); any other step is refused with its line, as a state sets values only.
State read_state(const std::string& path);
// Sets every value of the state in the host (cells, named and simulator
// variables), then its lighting level on every lighting cell the loaded
// modules asked for.
void apply_state(kvhost::Host& host, const State& state);
// Sets every lighting cell any loaded module asked for to the level (0 to 2).
void set_host_light(kvhost::Host& host, int level);

// The gauges of a module with their design sizes, the module loaded into
// `host` and every gauge of it started in table order on first use; null for
// a name that is not a built module. Only plain module names are looked up
// (letters, digits, underscores): a configuration cannot reach a file
// elsewhere.
kvhost::GaugeCatalogue module_catalogue(kvhost::Host& host);

class Cockpit {
public:
    // Reads the configuration, loading and starting every module it names.
    // A configuration with problems is refused whole: BadInput with every
    // problem, one a line.
    Cockpit(kvhost::Host& host, const std::string& config_path);
    // The same with the modules `catalogue` knows (already loaded into `host`).
    Cockpit(kvhost::Host& host, const std::string& config_path, const kvhost::GaugeCatalogue& catalogue);

    const kvhost::PanelConfig& config() const { return config_; }
    kvhost::Host& host() { return host_; }
    kvhost::Gauge& gauge(const kvhost::PlacedGauge& p);
    // The placement's parameter text handed to its gauge, which is updated
    // until its picture rests.
    void refresh(const kvhost::PlacedGauge& p);
    // The window or texture as laid out, at its pixel size, each gauge
    // refreshed and drawn onto its place (transparent where none lies). The
    // caller destroys the surface.
    cairo_surface_t* draw(const kvhost::PanelWindow& w, bool night);
    // The window `--window` names: N for [WindowNN], vcN for [VcockpitNN].
    const kvhost::PanelWindow& window(const std::string& name) const;
    // draw() as PNG file contents.
    std::string png(const kvhost::PanelWindow& w, bool night);

private:
    kvhost::Host& host_;
    kvhost::PanelConfig config_;
};

// korvan-panel cockpit CONFIG [--window N] [--light 0|1|2] [--state FILE] OUT.png
int cockpit_command(const std::vector<std::string>& args);

}  // namespace kvpanel_tool
