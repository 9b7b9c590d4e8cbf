// korvan-contract.exe: checks a panel configuration against the gauge modules
// (.gau) of a folder before the simulator is started. The same program is
// built natively (korvan-contract-twin), reading the same .gau files, for the
// tests.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "host/panel_config.h"
#include "tools/checker/gau_catalogue.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHelp = R"(usage: korvan-contract check CONFIG [GAUGES]

Checks the panel configuration CONFIG against the gauge modules (*.gau) in the
folder GAUGES (by default the folder this program is in): it reads well, every
gauge it names exists in its module, and every gauge of those modules is placed.
Prints one line when all is well; otherwise one line per problem, naming the
file and line.

Exit status: 0 all is well, 1 the configuration has problems, 2 bad input.
)";

// Wrong arguments or paths, as opposed to problems in the configuration. `main` turns it, like any
// other std::exception, into exit status 2.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns 0 or 1 as the help text describes and leaves status 2 to exceptions. `self` is argv[0],
// needed only to find the default gauges folder.
int run(const std::vector<std::string>& args, const std::string& self) {
    if (args.empty()) throw BadInput("no command given (korvan-contract --help gives the syntax)");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kHelp;
        return 0;
    }
    if (args[0] != "check") throw BadInput("unknown command '" + args[0] + "' (korvan-contract --help gives the syntax)");
    if (args.size() < 2 || args.size() > 3) throw BadInput("usage: korvan-contract check CONFIG [GAUGES]");
    const std::string config = args[1];
    const std::string given = args.size() == 3 ? args[2] : fs::path(self).parent_path().string();
    // A program started by bare name has no parent path, and an empty path is not a directory, so
    // the current folder stands in.
    const std::string folder = given.empty() ? std::string(".") : given;
    if (fs::is_directory(config)) throw BadInput(config + " is a directory, not a panel configuration file");
    if (!fs::is_regular_file(config)) throw BadInput("cannot read " + config);
    if (!fs::is_directory(folder)) throw BadInput("no gauges folder " + folder);

    std::map<std::string, kvhost::ModuleGauges> modules;
    // Subfolders are not searched. Every module found is parsed, even one the configuration never
    // names, so a single malformed .gau ends the run with status 2.
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        std::string ext = e.path().extension().string();
        // The cast matters: std::tolower is undefined for negative char values other than EOF.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (e.is_regular_file() && ext == ".gau")
            modules[e.path().stem().string()] = kvcheck::read_gau_catalogue(e.path().string());
    }
    if (modules.empty()) throw BadInput("no gauge modules (*.gau) in " + folder);
    // Hands out pointers into `modules`, so the map must stay alive and unchanged while the
    // configuration is read. An unknown module gives null.
    const kvhost::GaugeCatalogue catalogue = [&](const std::string& m) -> const kvhost::ModuleGauges* {
        auto it = modules.find(m);
        return it == modules.end() ? nullptr : &it->second;
    };

    std::vector<std::string> problems;
    const kvhost::PanelConfig read = kvhost::read_panel_config_file(config, catalogue, problems);
    // A set, so a gauge placed in several windows counts once. The ids must have the form
    // module!gauge to match the lookup below.
    std::set<std::string> placed;
    for (const kvhost::PanelWindow& w : read.windows)
        for (const kvhost::PlacedGauge& g : w.gauges) placed.insert(g.id());
    size_t gauges = 0;
    // Placement is checked only when reading found no problems, so reading errors are not followed
    // by reports of unplaced gauges. The success line is reached only after this loop has run in
    // full, so its count covers every gauge.
    if (problems.empty())
        for (const auto& [module, list] : modules)
            for (const auto& [gauge, size] : list) {
                ++gauges;
                if (!placed.count(module + "!" + gauge))
                    problems.push_back(config + ": gauge " + module + "!" + gauge + " is placed nowhere");
            }
    // Problems go to stderr and the success line to stdout, so the two can be redirected
    // separately.
    for (const std::string& p : problems) std::cerr << "korvan-contract: " << p << "\n";
    if (!problems.empty()) return 1;
    std::cout << config << ": every gauge it names exists, all " << gauges << " gauges of " << modules.size()
              << " modules in " << folder << " are placed\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc), argc > 0 ? argv[0] : "");
    } catch (const std::exception& e) {
        std::cerr << "korvan-contract: " << e.what() << "\n";
        return 2;
    }
}
