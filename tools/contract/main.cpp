// korvan-contract: the cell contract, the sample panel configuration and the
// contact sheets, made from the built modules.
#include <iostream>

#include "tools/contract/contract.h"

namespace {

// Dispatches the command line to the contract, configuration and sheet functions and turns the
// outcome into an exit status. Each command first collects its module names, then gathers gauge
// facts from those modules and hands them on. Findings about a configuration travel as a list and
// end in status 1, while bad input travels as an exception up to main and ends in status 2.
constexpr const char* kHelp = R"(usage: korvan-contract COMMAND ARGS... MODULE...

MODULE is a built module, as `panel` or `korvan_panel`; give every module the
build produces. Modules are loaded from the built modules folder
(KORVAN_MODULES_DIR overrides it).

  generate OUTDIR LAYOUT MODULE...  run every gauge through the host and write
                                    OUTDIR/cells.md, cells.csv, interfaces.csv
                                    (the cell contract) and OUTDIR/panel.cfg (the
                                    sample panel configuration, laid out by LAYOUT)
  check CONFIG MODULE...            check a panel configuration: it reads well (as the
                                    cockpit view reads it: numbers, sequence, idents, every
                                    gauge inside its window, every virtual cockpit texture
                                    a power of two up to 1024 a side), every gauge it names
                                    exists, every gauge of the modules is placed, every
                                    window a module opens or closes is defined
  sheets PREVIEWS OUTDIR MODULE...  one contact sheet per module, OUTDIR/<module>.png,
                                    from the previews in PREVIEWS/<module>/

Exit status: 0 done, 1 the configuration has problems (one a line on stderr),
2 bad input.
)";

// Every gauge of the modules; operated (with the parameter texts `layout`
// places) unless the layout is empty.
std::vector<kvcontract::GaugeFacts> all_gauges(const std::vector<std::string>& modules, const std::string& layout) {
    std::vector<kvcontract::GaugeFacts> out;
    for (const std::string& m : modules) {
        // An empty layout is the signal to skip operating the gauges, which `check` and `sheets`
        // have no use for. Gauges follow the order of the modules on the command line.
        auto gauges = !layout.empty() ? kvcontract::survey(m, layout) : kvcontract::gauges_of(m);
        out.insert(out.end(), gauges.begin(), gauges.end());
    }
    return out;
}

// Problems go to stderr, so stdout carries only the success line of `check`.
int report(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) std::cerr << "korvan-contract: " << p << "\n";
    return problems.empty() ? 0 : 1;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) throw kvcontract::BadInput("no command given (korvan-contract --help gives the syntax)");
    const std::string& cmd = args[0];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::cout << kHelp;
        return 0;
    }
    // Also guards the other arguments: with at = 3 it throws unless args[3] exists, so args[1] and
    // args[2] can be indexed afterwards. Call it before touching them.
    auto modules_from = [&](size_t at) {
        if (args.size() <= at) throw kvcontract::BadInput("usage: korvan-contract " + cmd + " ... MODULE...");
        std::vector<std::string> out;
        for (size_t i = at; i < args.size(); ++i) out.push_back(kvpanel_tool::module_name(args[i]));
        return out;
    };
    if (cmd == "generate") {
        // Module names are resolved first, so a command that lacks them stops before a module is
        // run or a file written.
        const auto modules = modules_from(3);
        const auto gauges = all_gauges(modules, args[2]);
        kvcontract::write_contract(gauges, modules, args[1], kvcontract::window_titles(args[2]));
        const std::string cfg = args[1] + "/panel.cfg";
        kvcontract::write_panel_config(args[2], gauges, modules, cfg);
        // The file just written is read back from disk and checked, so `generate` also returns 1
        // when, for example, a gauge opens a window the layout does not define.
        return report(kvcontract::check_panel_config(cfg, gauges));
    }
    if (cmd == "check") {
        const auto modules = modules_from(2);
        const auto gauges = all_gauges(modules, "");
        const int status = report(kvcontract::check_panel_config(args[1], gauges));
        // The success line restates what an empty problem list means, so it has to change together
        // with check_panel_config.
        if (status == 0)
            std::cout << args[1] << ": every gauge it names exists, all " << gauges.size() << " gauges of "
                      << modules.size() << " modules are placed, every window they open or close is defined\n";
        return status;
    }
    if (cmd == "sheets") {
        const auto modules = modules_from(3);
        kvcontract::write_sheets(args[1], args[2], all_gauges(modules, ""), modules);
        return 0;
    }
    // Reached only when no command above matched, as each of them returns.
    throw kvcontract::BadInput("unknown command '" + cmd + "' (see korvan-contract --help)");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        // Exceptions from loading modules, reading or writing all arrive here; files written
        // before the throw stay on disk.
        std::cerr << "korvan-contract: " << e.what() << "\n";
        return 2;
    }
}
