// Coverage-guided fuzzing of the panel configuration reader: any text, read
// against a fixed catalogue of modules and gauges. A configuration read
// without problems must hold what the reader promises: every gauge inside its
// window or texture at a size of at least one pixel, every texture a power of
// two up to the limit, no two windows with one ident. Built with
// AddressSanitizer and UndefinedBehaviorSanitizer, any stray read or write or
// overflow ends the run.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/panel_config.h"

namespace {

const std::map<std::string, kvhost::ModuleGauges> kModules = {
    {"korvan_left", {{"Main", {1600, 1210}}}},
    {"korvan_right", {{"Main", {1600, 1210}}}},
    {"korvan_wheel", {{"Main", {790, 372}}, {"Right", {790, 372}}}},
    {"korvan_panel", {{"oh_up", {1600, 1200}}, {"flaps", {100, 354}}, {"ap", {457, 372}}}},
    {"korvan_engine", {{"L", {850, 1092}}, {"1", {454, 966}}}},
    {"korvan_vc", {{"pgs", {372, 372}}, {"clock", {345, 345}}, {"29_1", {25, 25}}, {"GearL", {27, 27}},
                   {"nosize", {0, 0}}, {"tall", {1, 16384}}}},
};

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kvhost::GaugeCatalogue catalogue = [](const std::string& m) -> const kvhost::ModuleGauges* {
        auto it = kModules.find(m);
        return it == kModules.end() ? nullptr : &it->second;
    };
    std::vector<std::string> problems;
    const kvhost::PanelConfig c = kvhost::read_panel_config(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.cfg", catalogue, problems);
    check(problems.size() <= kvhost::kMaxReportedProblems + 1);
    for (const std::string& p : problems) check(p.rfind("fuzz.cfg", 0) == 0);
    if (!problems.empty()) return 0;
    std::set<uint32_t> idents;
    for (const kvhost::PanelWindow& w : c.windows) {
        check(w.width > 0 && w.height > 0 && w.width <= kvhost::kMaxPanelSize && w.height <= kvhost::kMaxPanelSize);
        if (w.vcockpit) {
            for (int32_t side : {w.pixel_width, w.pixel_height})
                check(side > 0 && side <= kvhost::kMaxTextureSize && (side & (side - 1)) == 0);
        } else if (w.ident) {
            check(idents.insert(*w.ident).second);
        }
        for (const kvhost::PlacedGauge& g : w.gauges) {
            check(g.width >= 1 && g.height >= 1 && g.x >= 0 && g.y >= 0);
            check(int64_t(g.x) + g.width <= w.width && int64_t(g.y) + g.height <= w.height);
            check(kModules.at(g.module).count(g.gauge) == 1);
        }
    }
    return 0;
}
