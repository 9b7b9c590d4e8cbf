// korvan-contract: what the modules promise the systems model and the panel
// configuration, found by running every module through the stand-in host.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/panel/panel.h"

namespace kvcontract {

using kvpanel_tool::BadInput;

// One gauge as the panel configuration and the systems model see it.
struct GaugeFacts {
    std::string module, gauge;
    int32_t width = 0, height = 0;  // design pixels
    uint32_t default_mm = 0;        // the header's default size
    size_t areas = 0;
    // Each action area's box in design pixels (x, y, width, height), in list order.
    std::vector<std::array<int32_t, 4>> area_boxes;
    std::vector<std::string> shows;  // its tooltips' texts, in list order, without repeats
    std::set<std::string> connects;  // cells its callback connects (start, panel open and close)
    std::vector<std::string> on_open, on_close;  // window steps on panel open and close ("close 10030")
    std::vector<kvpanel_tool::Use> uses;         // reads and writes from the rest state
    std::vector<kvpanel_tool::Use> plain_uses;   // the same placed without a parameter text
    std::vector<kvpanel_tool::Use> set_uses;     // writes with every written cell already set
    // What the gauge uses when placed with each parameter text the sample
    // configuration gives it (merged into `uses` too).
    std::map<std::string, std::vector<kvpanel_tool::Use>> by_parameter;
    std::string id() const { return module + "!" + gauge; }
};

// Every gauge of a module, in table order: names, sizes, cells connected and
// windows opened and closed (no operating).
std::vector<GaugeFacts> gauges_of(const std::string& module);
// The same, and what each gauge reads and writes when operated: without a
// parameter text, then once for each parameter text `layout` places it with.
std::vector<GaugeFacts> survey(const std::string& module, const std::string& layout);

// The parameter texts a layout file places gauges with: (MODULE!GAUGE
// pattern, text) in file order.
std::vector<std::pair<std::string, std::string>> placed_parameters(const std::string& layout);

// The window titles a layout file gives, by window id ("10030": "Overhead Panel").
std::map<std::string, std::string> window_titles(const std::string& layout);

// cells.md, cells.csv and interfaces.csv in `dir`; `windows` names the panel
// windows by id.
void write_contract(const std::vector<GaugeFacts>& gauges, const std::vector<std::string>& modules,
                    const std::string& dir, const std::map<std::string, std::string>& windows = {});

// The sample panel configuration from a layout file and the gauges.
void write_panel_config(const std::string& layout, const std::vector<GaugeFacts>& gauges,
                        const std::vector<std::string>& modules, const std::string& out);
// Problems of a panel configuration against the built modules: gauges it
// names that do not exist, gauges of the modules it does not place, windows
// a module opens or closes that it does not define. Empty: all is well.
std::vector<std::string> check_panel_config(const std::string& path, const std::vector<GaugeFacts>& gauges);

// One contact sheet per module: every gauge by day and at night, labelled.
void write_sheets(const std::string& previews, const std::string& out_dir, const std::vector<GaugeFacts>& gauges,
                  const std::vector<std::string>& modules);

// The position words of the controls the art manifests (DIR/*.art) give:
// (gauge or "*", tooltip) to the words of positions 0, 1, ... Rows without
// positions are left out; a missing folder gives none.
std::map<std::pair<std::string, std::string>, std::vector<std::string>> manifest_positions(const std::string& dir);

std::string csv_field(const std::string& s);
std::string md_cell(const std::string& s);

}  // namespace kvcontract
