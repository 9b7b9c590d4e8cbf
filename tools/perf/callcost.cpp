// korvan-callcost: runs every element callback of every gauge, each full
// update and each connect routine between callgrind client requests, so that
// callgrind writes one cost dump per measured piece. costs.sh turns the dumps
// into the table in docs/performance.md. Outside callgrind it runs the same
// work and reports nothing.
//
// The 32-bit build (preset `i386`) runs under qemu-i386, which traces every
// instruction it executes: each measured piece also lies between a call of
// korvan_count_begin and one of korvan_count_end, where the trace's count
// starts and stops. With --labels the program prints each piece's label, one
// a line, in the order measured. With --values it measures nothing but
// prints every callback's value and its element's flags, in the prepared
// state and under hostile cell values, so that the 32-bit code's results can
// be compared with the native code's.
//
//   valgrind --tool=callgrind korvan-callcost MODULE...
//   qemu-i386 -singlestep -d exec,nochain korvan-callcost --labels MODULE...
//   korvan-callcost --values MODULE...
#include <valgrind/callgrind.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/changes.h"
#include "tools/perf/gauge_setup.h"

namespace {

constexpr int kRepeats = 32;

double KV_CALL noop(kv::ElementHeader*) { return 0.0; }

volatile double g_sink;
bool g_labels = false;
bool g_values = false;

}  // namespace

// Out of line, kept apart and never merged with each other: the emulator's
// trace finds them by address.
extern "C" [[gnu::noipa]] void korvan_count_begin() { asm volatile("" ::: "memory"); }
extern "C" [[gnu::noipa]] void korvan_count_end() { asm volatile("nop" ::: "memory"); }

namespace {

void label(const std::string& text) {
    if (g_labels) std::printf("%s\n", text.c_str());
}

// kRepeats calls of one callback between a zero and a dump labelled `label`.
[[gnu::noinline]] void measure(kv::ElementValueCallback cb, kv::ElementHeader* e, const std::string& text) {
    cb(e);  // warm: a first call may connect
    label(text);
    CALLGRIND_ZERO_STATS;
    korvan_count_begin();
    double sum = 0;
    for (int k = 0; k < kRepeats; ++k) sum += cb(e);
    korvan_count_end();
    CALLGRIND_DUMP_STATS_AT(text.c_str());
    g_sink = sum;
}

// --values: every callback's value and flags after one update of its gauge,
// in the prepared state and then with every cell at hostile values (NaN,
// infinities, extremes, denormals; the integer cells at their extremes and
// out-of-range positions).
void print_values(kvhost::Module& module, const std::string& state) {
    for (kvhost::Gauge* g : module.gauges()) {
        g->update();
        int index = 0;
        for (auto [e, depth] : g->elements())
            for (kv::ElementValueCallback cb : kvhost::element_callbacks(e)) {
                const double v = cb(e);
                std::printf("%s %s %s callback %d\t%a\t%#x\n", state.c_str(), module.name().c_str(),
                            g->name(), index++, v, static_cast<unsigned>(e->image_flags));
            }
    }
}
void values(kvhost::Host& host, kvhost::Module& module) {
    print_values(module, "prepared");
    const double reals[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e308, -1e308, 4.9e-324, -0.0, 1e9};
    const double ints[] = {2147483647.0, -2147483648.0, 0, 1, -1, 3, 2, -2};
    for (size_t k = 0; k < std::size(reals); ++k) {
        for (const std::string& n : host.requested_cells())
            host.set_cell(n, kvhost::cell_holds_double(n) ? reals[k] : ints[k]);
        print_values(module, "hostile " + std::to_string(k));
    }
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--labels") {
        g_labels = true;
        first = 2;
    } else if (argc > 1 && std::string(argv[1]) == "--values") {
        g_values = true;
        first = 2;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: valgrind --tool=callgrind korvan-callcost MODULE...\n"
                             "       qemu-i386 -singlestep -d exec,nochain korvan-callcost --labels MODULE...\n"
                             "       korvan-callcost --values MODULE...\n");
        return 2;
    }
    // The loop with a two-instruction callback: what every measure costs beyond
    // the callback itself.
    kv::ElementHeader dummy{};
    measure(noop, &dummy, "baseline");
    kvhost::Host host;
    for (int a = first; a < argc; ++a) {
        kvhost::Module& module = host.load_module(argv[a]);
        kvperf::prepare(host, module);
        if (g_values) {
            values(host, module);
            continue;
        }
        for (kvhost::Gauge* g : module.gauges()) {
            const std::string prefix = module.name() + " " + g->name() + " ";
            int index = 0;
            for (auto [e, depth] : g->elements())
                for (kv::ElementValueCallback cb : kvhost::element_callbacks(e))
                    measure(cb, e, prefix + "callback " + std::to_string(index++));
            const std::string update = prefix + "update", connect = prefix + "connect";
            g->evaluate();
            label(update);
            CALLGRIND_ZERO_STATS;
            korvan_count_begin();
            g->evaluate();
            korvan_count_end();
            CALLGRIND_DUMP_STATS_AT(update.c_str());
            g->service(kv::kServiceConnected);
            label(connect);
            CALLGRIND_ZERO_STATS;
            korvan_count_begin();
            g->service(kv::kServiceConnected);
            korvan_count_end();
            CALLGRIND_DUMP_STATS_AT(connect.c_str());
        }
    }
    return 0;
}
