// korvan-callcost: runs every element callback of every gauge, each full
// update and each connect routine between callgrind client requests, so that
// callgrind writes one cost dump per measured piece. costs.sh turns the dumps
// into the table in docs/performance.md. Outside callgrind it runs the same
// work and reports nothing.
//
//   valgrind --tool=callgrind korvan-callcost MODULE...
#include <valgrind/callgrind.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/changes.h"
#include "tools/perf/gauge_setup.h"

namespace {

constexpr int kRepeats = 32;

double KV_CALL noop(kv::ElementHeader*) { return 0.0; }

volatile double g_sink;

// kRepeats calls of one callback between a zero and a dump labelled `label`.
[[gnu::noinline]] void measure(kv::ElementValueCallback cb, kv::ElementHeader* e, const std::string& label) {
    cb(e);  // warm: a first call may connect
    CALLGRIND_ZERO_STATS;
    double sum = 0;
    for (int k = 0; k < kRepeats; ++k) sum += cb(e);
    CALLGRIND_DUMP_STATS_AT(label.c_str());
    g_sink = sum;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: valgrind --tool=callgrind korvan-callcost MODULE...\n");
        return 2;
    }
    // The loop with a two-instruction callback: what every measure costs beyond
    // the callback itself.
    kv::ElementHeader dummy{};
    measure(noop, &dummy, "baseline");
    kvhost::Host host;
    for (int a = 1; a < argc; ++a) {
        kvhost::Module& module = host.load_module(argv[a]);
        kvperf::prepare(host, module);
        for (kvhost::Gauge* g : module.gauges()) {
            const std::string prefix = module.name() + " " + g->name() + " ";
            int index = 0;
            for (auto [e, depth] : g->elements())
                for (kv::ElementValueCallback cb : kvhost::element_callbacks(e))
                    measure(cb, e, prefix + "callback " + std::to_string(index++));
            const std::string update = prefix + "update", connect = prefix + "connect";
            g->evaluate();
            CALLGRIND_ZERO_STATS;
            g->evaluate();
            CALLGRIND_DUMP_STATS_AT(update.c_str());
            g->service(kv::kServiceConnected);
            CALLGRIND_ZERO_STATS;
            g->service(kv::kServiceConnected);
            CALLGRIND_DUMP_STATS_AT(connect.c_str());
        }
    }
    return 0;
}
