// korvan-artgen: draws every picture the gauge modules' element records name.
//
//   korvan-artgen --out DIR --manifests DIR [--modules-dir DIR] [--stamp FILE]
//                 [--quiet] MODULE...
//
// MODULE is a module name (korvan_wheel, found in the modules directory) or a
// path to a module shared library. For each it writes DIR/<module>/<id>.bmp
// and DIR/<module>/<module>.rc.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "artgen.h"

namespace {

// Returns 2 so that main can hand it straight back as the exit status, distinct from the 1 that
// means a module failed.
int usage() {
    std::fprintf(stderr,
                 "usage: korvan-artgen --out DIR --manifests DIR [--modules-dir DIR] [--stamp FILE] [--quiet] "
                 "MODULE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, manifests, modules_dir = kvhost::Host::modules_dir(), stamp;
    bool quiet = false;
    std::vector<std::string> modules;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. The next
        // argument is taken whatever it looks like: `--out --quiet` sets out to "--quiet" and
        // leaves quiet false.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--out") out = value();
            else if (a == "--manifests") manifests = value();
            else if (a == "--modules-dir") modules_dir = value();
            else if (a == "--stamp") stamp = value();
            else if (a == "--quiet") quiet = true;
            else if (a.rfind("--", 0) == 0) return usage();
            else modules.push_back(a);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "korvan-artgen: %s\n", e.what());
            return usage();
        }
    }
    // An empty value counts as a missing option here, since only the strings are tested.
    if (out.empty() || manifests.empty() || modules.empty()) return usage();
    int failures = 0;
    for (const std::string& m : modules) {
        try {
            // Each module gets its own host, destroyed at the end of the iteration after the plan
            // built from it.
            kvhost::Host host;
            // A slash anywhere or a ".so" ending makes the argument a path, used as it stands:
            // "x.so" stays "x.so", while "korvan_wheel" becomes modules_dir + "/korvan_wheel.so".
            const bool is_path = m.find('/') != std::string::npos || (m.size() > 3 && m.substr(m.size() - 3) == ".so");
            kvhost::Module& module = host.load(is_path ? m : modules_dir + "/" + m + ".so");
            const kvart::Plan plan = kvart::plan_module(module, kvart::load_manifest(manifests, module.name()));
            for (const auto& w : plan.warnings) std::fprintf(stderr, "korvan-artgen: warning: %s\n", w.c_str());
            const auto r = kvart::write_module_art(plan, out + "/" + module.name());
            if (!quiet)
                std::printf("%s: %zu pictures (%zu written, %zu unchanged, %zu removed)\n", module.name().c_str(),
                            plan.pictures.size(), r.written, r.unchanged, r.removed);
        } catch (const std::exception& e) {
            // The message names the argument as typed, because the exception may come before the
            // module is loaded. The loop then goes on to the remaining modules.
            std::fprintf(stderr, "korvan-artgen: %s: %s\n", m.c_str(), e.what());
            ++failures;
        }
    }
    if (failures) return 1;
    // Reached only when no module failed; after a failure an existing stamp keeps its old content
    // and time.
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "art\n";
    return 0;
}
