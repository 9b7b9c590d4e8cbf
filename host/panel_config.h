// The aircraft's panel configuration: which gauges go where.
//
//   [Window Titles]   WindowNN=TITLE
//   [WindowNN]        size_mm=W,H  position=0..8  visible=0|1  ident=N
//   [VcockpitNN]      size_mm=W,H  pixel_size=W,H  texture=NAME
//   gaugeNN=MODULE!GAUGE, X, Y[, W[, H[, PARAMETER]]]   in either kind of panel
//   // starts a comment
//
// A gauge is placed at X, Y of its panel (size_mm units) and drawn W x H;
// without W it keeps its design size, without H its design proportions. A
// configuration comes from outside: the reader bounds every size, names the
// file and line of every problem it finds, and a configuration with a problem
// is not to be drawn at all.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvhost {

struct GaugeSize {
    int32_t width = 0, height = 0;
};
// A module's gauges by name, with their design sizes.
using ModuleGauges = std::map<std::string, GaugeSize>;
// The gauges of a module as the configuration names it (korvan_left); null
// when there is no such module.
using GaugeCatalogue = std::function<const ModuleGauges*(const std::string& module)>;

// Bounds on what a configuration may ask for.
constexpr size_t kMaxConfigBytes = 1 << 20;
constexpr int32_t kMaxPanelSize = 16384;  // size_mm, each side
constexpr int32_t kMaxTextureSize = 1024;  // pixel_size, each side (and a power of two)
constexpr int kMaxSectionNumber = 999;     // NN of WindowNN, VcockpitNN and gaugeNN
constexpr size_t kMaxReportedProblems = 100;

struct PlacedGauge {
    int line = 0;  // of its gaugeNN line
    std::string module, gauge;
    int32_t x = 0, y = 0, width = 0, height = 0;  // in its panel's size_mm units
    GaugeSize design;
    std::optional<std::string> parameter;
    std::string id() const { return module + "!" + gauge; }
    // Panel units per design pixel.
    double scale_x() const { return design.width > 0 ? double(width) / design.width : 1.0; }
    double scale_y() const { return design.height > 0 ? double(height) / design.height : 1.0; }
};

struct PanelWindow {
    bool vcockpit = false;
    int number = 0;  // NN of [WindowNN] or [VcockpitNN]
    int line = 0;    // of the section header
    std::string title;               // [Window Titles]; empty for a virtual cockpit panel
    int32_t width = 0, height = 0;   // size_mm: the units gauges are placed in
    int32_t pixel_width = 0, pixel_height = 0;  // the texture (virtual cockpit), else size_mm
    std::string texture;             // virtual cockpit
    int position = 0;
    bool visible = false;
    std::optional<uint32_t> ident;   // 2D windows
    std::vector<PlacedGauge> gauges;  // drawing order
    // "[Window03] Overhead Panel", "[Vcockpit01] $korvan_vc".
    std::string label() const;
};

struct PanelConfig {
    std::string file;
    std::vector<PanelWindow> windows;  // sections in file order
    const PanelWindow* by_ident(uint32_t ident) const;
};

// Every problem "FILE:LINE: what", one a line.
struct PanelConfigError : std::runtime_error {
    explicit PanelConfigError(std::vector<std::string> problems);
    std::vector<std::string> problems;
};

// Reads a configuration's text; `file` names it in the problems. Problems go
// to `problems` (at most kMaxReportedProblems and a last line saying more were
// found); with any, the result is not to be used.
PanelConfig read_panel_config(std::string_view text, const std::string& file, const GaugeCatalogue& catalogue,
                              std::vector<std::string>& problems);
// The same from a file (an unreadable or oversized file is a problem).
PanelConfig read_panel_config_file(const std::string& path, const GaugeCatalogue& catalogue,
                                   std::vector<std::string>& problems);
// Reads a configuration file; throws PanelConfigError with its problems.
PanelConfig load_panel_config(const std::string& path, const GaugeCatalogue& catalogue);

}  // namespace kvhost
