// korvan-workbench-bench: how fast the workbench answers, as the page asks.
//   first look at a gauge   /api/gauge on a workbench that has not shown it,
//                           and its picture
//   first look at a window  opening it (service 16, the windows it opens) and
//                           its picture; a texture's picture
//   pointer                 a click on a switch, in the gauge view and in a
//                           cockpit window, answered with what it changed
// Each is run several times (--benchmark_repetitions, 5 by default here);
// quote the median. From the repository's top folder, after the build:
//   build/native/tools/panel/korvan-workbench-bench [benchmark options]
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/panel/serve.h"

namespace {

const std::vector<std::string> kModules = {"korvan_wheel", "korvan_panel", "korvan_engine", "korvan_vc",
                                           "korvan_left",  "korvan_right", "korvan_navigator"};

kvpanel_tool::Workbench* g_cockpit = nullptr;

void first_look_at_gauge(benchmark::State& state, const std::string& module, const std::string& gauge) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<kvpanel_tool::Workbench>(std::vector<std::string>{module}, KORVAN_DISCOVERY_CACHE);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench->gauge_json(module, gauge));
        benchmark::DoNotOptimize(bench->picture(module, gauge));
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}

void first_look_at_window(benchmark::State& state, size_t index, bool opens) {
    const std::string key = std::to_string(index);
    for (auto _ : state) {
        if (opens) {
            state.PauseTiming();
            g_cockpit->cockpit_open(key, false);
            state.ResumeTiming();
            benchmark::DoNotOptimize(g_cockpit->cockpit_open(key, true));
        }
        benchmark::DoNotOptimize(g_cockpit->cockpit_picture(key));
    }
}

}  // namespace

int main(int argc, char** argv) {
    kvpanel_tool::Workbench cockpit(kModules, KORVAN_DISCOVERY_CACHE);
    cockpit.open_cockpit(KORVAN_SAMPLE_CONFIG);
    g_cockpit = &cockpit;
    auto tune = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    for (const auto& mg : std::vector<std::pair<std::string, std::string>>{
             {"korvan_panel", "oh_up"}, {"korvan_left", "Main"}, {"korvan_vc", "pgs"}, {"korvan_navigator", "Main"}})
        tune(benchmark::RegisterBenchmark(("first look at gauge " + mg.first + "!" + mg.second).c_str(),
                                          [mg](benchmark::State& s) { first_look_at_gauge(s, mg.first, mg.second); }));
    const kvhost::PanelConfig& config = cockpit.cockpit_config();
    for (size_t i = 0; i < config.windows.size(); ++i)
        tune(benchmark::RegisterBenchmark(("first look at window " + config.windows[i].label()).c_str(),
                                          [i, vc = config.windows[i].vcockpit](benchmark::State& s) {
                                              first_look_at_window(s, i, !vc);
                                          }));
    tune(benchmark::RegisterBenchmark("pointer: click in the gauge view (oh_up generator 1)", [](benchmark::State& s) {
        kvpanel_tool::Workbench bench({"korvan_panel"}, KORVAN_DISCOVERY_CACHE);
        bench.gauge_json("korvan_panel", "oh_up");
        for (auto _ : s) benchmark::DoNotOptimize(bench.pointer("korvan_panel", "oh_up", "click", "404", "714"));
    }));
    tune(benchmark::RegisterBenchmark("pointer: click in a cockpit window (overhead, generator 1)",
                                      [](benchmark::State& s) {
                                          size_t overhead = 0;
                                          const auto& windows = g_cockpit->cockpit_config().windows;
                                          while (overhead < windows.size() && windows[overhead].ident != 10030u) ++overhead;
                                          g_cockpit->cockpit_open(std::to_string(overhead), true);
                                          for (auto _ : s)
                                              benchmark::DoNotOptimize(g_cockpit->cockpit_pointer(
                                                  std::to_string(overhead), "click", "404", "714"));
                                      }));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
