// korvan-bench: timings of every gauge of every built module (or those named
// with --modules=a,b): one full update through the host, the element
// callbacks alone, the connect routine (service 14) and a click on the
// gauge's first action area.
//   build/native/tools/perf/korvan-bench [--modules=panel,wheel] [benchmark options]
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/changes.h"
#include "tools/perf/gauge_setup.h"

namespace {

// One host holds every module, as the simulator does.
kvhost::Host* g_host = nullptr;

// The element callbacks of a gauge with the records they serve.
std::vector<std::pair<kv::ElementValueCallback, kv::ElementHeader*>> callbacks(kvhost::Gauge& g) {
    std::vector<std::pair<kv::ElementValueCallback, kv::ElementHeader*>> out;
    for (auto [e, depth] : g.elements())
        for (kv::ElementValueCallback cb : kvhost::element_callbacks(e)) out.emplace_back(cb, e);
    return out;
}

void register_gauge(kvhost::Module& module, kvhost::Gauge* g) {
    const std::string name = module.name() + "/" + g->name();
    benchmark::RegisterBenchmark((name + "/update").c_str(), [g](benchmark::State& state) {
        for (auto _ : state) g->update();
    });
    benchmark::RegisterBenchmark((name + "/callbacks").c_str(), [g](benchmark::State& state) {
        const auto list = callbacks(*g);
        for (auto _ : state)
            for (const auto& [cb, e] : list) benchmark::DoNotOptimize(cb(e));
        state.counters["callbacks"] = static_cast<double>(list.size());
    });
    benchmark::RegisterBenchmark((name + "/connect").c_str(), [g](benchmark::State& state) {
        for (auto _ : state) g->service(kv::kServiceConnected);
    });
    if (!g->areas().empty()) {
        const kvhost::MouseArea* a = &g->areas().front();
        for (const kvhost::MouseArea& each : g->areas())
            if (!each.whole_gauge) {
                a = &each;
                break;
            }
        const int32_t x = a->whole_gauge ? 1 : a->x + a->width / 2, y = a->whole_gauge ? 1 : a->y + a->height / 2;
        benchmark::RegisterBenchmark((name + "/click").c_str(), [g, x, y](benchmark::State& state) {
            for (auto _ : state) g->click(x, y);
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> modules;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--modules=", 10) == 0) {
            std::stringstream list(argv[i] + 10);
            for (std::string m; std::getline(list, m, ',');) modules.push_back(m);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (modules.empty())
        for (const auto& f : std::filesystem::directory_iterator(kvhost::Host::modules_dir()))
            if (f.path().extension() == ".so") modules.push_back(f.path().stem().string());
    g_host = new kvhost::Host;
    for (const std::string& m : modules) {
        kvhost::Module& module = g_host->load_module(m);
        kvperf::prepare(*g_host, module);
        for (kvhost::Gauge* g : module.gauges()) register_gauge(module, g);
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
