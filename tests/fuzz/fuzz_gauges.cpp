// Coverage-guided fuzzing of one gauge module through the stand-in host.
//
// The input is a program of small steps: services in any order, installed
// sizes, cells registered, missing or vanishing, hostile cell values, named
// and simulator variables, updates, pointer events with any combination of
// event bits at any point, mouse callbacks called directly, tooltips, the
// gauge parameter text, and drawing. After every update each value a callback
// handed the host must be finite, and each icon frame -1 or one of its frames.
// Built with AddressSanitizer and UndefinedBehaviorSanitizer, any stray read or
// write, undefined conversion or overflow ends the run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/scene.h"

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }
    uint32_t u32() { return u16() | static_cast<uint32_t>(u16()) << 16; }
    double raw_double() {
        uint64_t bits = u32() | static_cast<uint64_t>(u32()) << 32;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kValues[] = {0,       1,        -1,    2,      3,     -2,   0.5,  0.99,       -1.7,  9.5,    10,
                          45,      100,      359.9, 1000,   5000,  65000, 1e9, -1e9,       1e300, -1e300, kInf,
                          -kInf,   NAN,      4.9e-324, -4.9e-324, 2147483647.0, -2147483648.0, 2147483648.0,
                          -2147483649.0, 4294967296.0, 0.0000001};

double value(Input& in) {
    const uint8_t k = in.byte();
    if (k < sizeof kValues / sizeof kValues[0]) return kValues[k];
    if (k < 200) return static_cast<int16_t>(in.u16()) / 8.0;
    return in.raw_double();
}

int32_t coordinate(Input& in, int32_t extent) {
    const uint8_t k = in.byte();
    switch (k % 8) {
        case 0: return -1;
        case 1: return extent;
        case 2: return INT32_MIN;
        case 3: return INT32_MAX;
        default: {
            // Mostly inside the gauge, a few pixels around it.
            const int64_t span = extent > 0 ? int64_t(extent) + 16 : 65536;
            return static_cast<int32_t>(int64_t(in.u16()) % span - 8);
        }
    }
}

const std::string kLongText(5000, 'A');
// Parameter texts: none, empty, the pressure gauge's system names, near
// misses of them (case, a space, a prefix, one longer) and a very long text.
const char* kParameters[] = {nullptr, "", "1", "2", "3", "Main", "main", "Main ", "Aux", "Emergency",
                             "Brake", "Brakes", "Hydraulic", "\xff\xfe", kLongText.c_str(),
                             "Auxiliary", "Booster", "Brakes Emergency", "Brakes Normal", "Rudder Booster",
                             "Rudder Utility", "Utility", "utility", "Utility ", "Utilit", "Brakes Normal2",
                             "Rudder", "Brakes Emergency Brakes Normal"};

struct Fuzzer {
    kvhost::Host host;
    kvhost::Module* module = nullptr;
    std::vector<std::string> cells;
    std::vector<std::string> named;

    explicit Fuzzer(const char* name) {
        host.art_dir = "/nonexistent";
        host.create_named_variables = true;
        module = &host.load_module(name);
        for (kvhost::Gauge* g : module->gauges()) g->start();
        cells.assign(host.requested_cells().begin(), host.requested_cells().end());
        named = host.named_names();
    }

    // What the host was handed must be finite; an icon frame -1 or a frame
    // the icon has.
    static void check(kvhost::Gauge& g) {
        for (auto [e, depth] : g.elements()) {
            const kvhost::ElementState& s = g.state(e);
            if (!s.evaluated) continue;
            for (double v : s.value)
                if (!std::isfinite(v)) {
                    std::fprintf(stderr, "gauge %s element bitmap %u handed the host %g\n", g.name(), e->bitmap, v);
                    std::abort();
                }
            if (e->kind == kv::kIcon) {
                const auto* icon = reinterpret_cast<const kv::IconElement*>(e);
                const double f = s.value[0];
                if (f != -1.0 && !(f >= 0 && f < icon->frames && f == std::floor(f))) {
                    std::fprintf(stderr, "gauge %s icon %u (%u frames) handed the host frame %g\n", g.name(),
                                 e->bitmap, icon->frames, f);
                    std::abort();
                }
            }
        }
    }

    void run(Input& in) {
        const std::vector<kvhost::Gauge*> gauges = module->gauges();
        if (gauges.empty()) return;
        kvhost::Gauge* g = gauges[0];
        kvhost::Scene scene;
        for (int steps = 0; !in.empty() && steps < 400; ++steps) {
            const uint8_t op = in.byte();
            switch (op % 16) {
                case 0: g = gauges[in.byte() % gauges.size()]; break;
                case 1: {
                    static const int32_t kServices[] = {0, 1, 2, 3, 6, 10, 14, 16, 17, 18, -1, 255};
                    g->service(kServices[in.byte() % 12], in.u32());
                    break;
                }
                case 2: {
                    static const int32_t kSizes[] = {0, 1, -1, 2, 100, 372, 1200, 100000, INT32_MAX, INT32_MIN};
                    g->set_size(kSizes[in.byte() % 10], kSizes[in.byte() % 10]);
                    g->start();
                    break;
                }
                case 3:
                    if (!cells.empty()) host.set_cell(cells[in.u16() % cells.size()], value(in));
                    break;
                case 4:
                    if (!cells.empty()) {
                        const std::string& c = cells[in.u16() % cells.size()];
                        if (in.byte() & 1) host.unregister_cell(c); else host.register_cell(c);
                    }
                    break;
                case 5:
                    if (!named.empty()) host.set_named(named[in.u16() % named.size()], value(in));
                    break;
                case 6: host.set_sim(static_cast<int32_t>(in.u16()), value(in)); break;
                case 7:
                case 8:
                    g->update();
                    check(*g);
                    break;
                case 9: {
                    const auto [w, h] = g->design_size();
                    const int32_t x = coordinate(in, w), y = coordinate(in, h);
                    switch (in.byte() % 7) {
                        case 0: g->move(x, y); break;
                        case 1: g->press(x, y); break;
                        case 2: g->drag(x, y); break;
                        case 3: g->repeat(); break;
                        case 4: g->release(); break;
                        case 5: g->leave(); break;
                        default: g->click(x, y); break;
                    }
                    break;
                }
                case 10: {
                    // A mouse callback called as the host may: any point, any bits.
                    const auto& areas = g->areas();
                    if (areas.empty()) break;
                    const kvhost::MouseArea& a = areas[in.u16() % areas.size()];
                    if (!a.rect->handler.callback) break;
                    const kv::MousePoint p{coordinate(in, a.width), coordinate(in, a.height)};
                    host.serving = g;
                    a.rect->handler.callback(&p, in.u32());
                    host.serving = nullptr;
                    break;
                }
                case 11: {
                    const auto [w, h] = g->design_size();
                    (void)g->tooltip(coordinate(in, w), coordinate(in, h));
                    break;
                }
                case 12: g->header()->parameter = kParameters[in.byte() % (sizeof kParameters / sizeof kParameters[0])]; break;
                case 13: kvhost::build_scene(*g, module->bitmaps(), scene); break;
                case 14:
                    for (kvhost::Gauge* each : gauges) {
                        each->update();
                        check(*each);
                    }
                    break;
                default:
                    for (const std::string& c : cells) host.register_cell(c);
                    break;
            }
        }
        // Leave the module at rest for the next input.
        g->header()->parameter = nullptr;
        for (kvhost::Gauge* each : gauges) each->leave();
    }
};

Fuzzer* g_fuzzer = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("KORVAN_FUZZ_MODULE");
    g_fuzzer = new Fuzzer(name ? name : KORVAN_FUZZ_DEFAULT_MODULE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    g_fuzzer->run(in);
    return 0;
}
