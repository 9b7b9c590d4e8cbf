// korvan_panel's overhead gauges under the stand-in host: a fixture with the
// systems model's cells registered and small helpers to find what is drawn.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/host.h"

namespace overhead_test {

// oh_up's connect order, spelled out from the panel documentation's runs.
inline std::vector<std::string> connect_order() {
    std::vector<std::string> out;
    auto name = [](char letter, int n, const char* role, const char* tag) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%c%03d%s%sVar", letter, n, role, tag);
        return std::string(buf);
    };
    auto dn = [&](char l, int a, int b, const char* role = "Sw") {
        for (int n = a; n <= b; ++n) out.push_back(name(l, n, role, "OhDn"));
    };
    auto up = [&](char l, int a, int b) {
        for (int n = a; n <= b; ++n) out.push_back(name(l, n, "Sw", "OhUp"));
    };
    auto triples = [&](int a, int b) {
        for (int n = a; n <= b; ++n) {
            out.push_back(name('b', n, "Sw1", "OhUp"));
            out.push_back(name('b', n, "Sw2", "OhUp"));
            out.push_back(name('i', n, "Sw", "OhUp"));
        }
    };
    out.push_back("iNightVar");
    dn('b', 1, 4, ""), dn('b', 1, 16), dn('b', 17, 22, ""), dn('b', 17, 28), dn('s', 29, 32);
    dn('i', 33, 34), dn('b', 35, 35), dn('s', 36, 36), dn('b', 37, 74), dn('f', 75, 84), dn('b', 85, 95);
    up('b', 96, 107), triples(108, 111), up('f', 112, 115), triples(116, 116), up('f', 117, 117);
    triples(118, 119), up('b', 120, 123), up('s', 124, 125), up('b', 126, 126), triples(127, 127);
    up('b', 128, 132), up('f', 133, 137), triples(138, 141), up('b', 142, 154), up('f', 155, 158);
    up('b', 159, 159), up('s', 160, 160), up('b', 161, 161), triples(162, 163), up('b', 164, 169);
    up('f', 170, 172), up('b', 173, 178), up('f', 179, 183), up('s', 184, 185), up('b', 186, 196);
    triples(197, 197), up('b', 198, 219), up('f', 220, 221), triples(222, 222), up('b', 223, 226);
    triples(227, 227);
    for (int n = 228; n <= 232; ++n) {
        out.push_back(name('b', n, "Sw", "OhDn"));
        out.push_back(name('b', n, "HorSw", "OhDn"));
        out.push_back(name('b', n, "LitSw", "OhDn"));
    }
    out.push_back("bCoverOpenSwOhVar");
    return out;
}

inline const char* const kCovers[] = {"b023CovVar", "b024CovVar", "b025CovVar", "b026CovVar", "b027CovVar",
                                      "b028CovVar", "b086OhDnVar_Cov", "b095OhDnVar_Cov", "b128OhUpVar_Cov;",
                                      "b129OhUpVar_Cov", "b130OhUpVar_Cov", "b131OhUpVar_Cov", "b107CovVar"};

// Clockwise screen angle from a pivot to a point, in degrees, 0 at 3 o'clock.
inline double angle_to(int px, int py, int x, int y) {
    double a = std::atan2(double(y - py), double(x - px)) * 180.0 / M_PI;
    return a < 0 ? a + 360.0 : a;
}

class Overhead : public ::testing::Test {
protected:
    kvhost::Host host;
    kvhost::Module& module = host.load_module("panel");
    kvhost::Gauge& up = module.gauge("oh_up");
    kvhost::Gauge& dn = module.gauge("oh_dn");

    // The systems model publishes every cell and cover; oh_up then connects.
    void register_all() {
        for (const std::string& n : connect_order()) host.register_cell(n);
        for (const char* n : kCovers) host.register_named(n, 0.0);
    }
    void start_both() {
        register_all();
        up.start();
        dn.start();
    }

    kv::ElementHeader* element(kvhost::Gauge& g, uint32_t bitmap, int x, int y) {
        for (auto [e, depth] : g.elements())
            if (e->bitmap == bitmap && e->x == x && e->y == y) return e;
        ADD_FAILURE() << g.name() << " has no element of bitmap " << bitmap << " at " << x << ", " << y;
        static kv::ElementHeader none{};
        return &none;
    }
    // The value an element's callback gave on a fresh update.
    double shown(kvhost::Gauge& g, uint32_t bitmap, int x, int y) {
        g.update();
        return g.state(element(g, bitmap, x, y)).value[0];
    }
    static bool self_lit(const kv::ElementHeader* e) { return (e->image_flags & kv::kSelfLit) != 0; }
    static bool hidden(const kv::ElementHeader* e) { return (e->image_flags & kv::kHidden) != 0; }

    static void click_box(kvhost::Gauge& g, int x, int y, int w, int h) { g.click(x + w / 2, y + h / 2); }
};

// Records each SetNamedVariableTyped with the value a watched cell held at that
// moment, so a test sees whether the named variable was written before the cell.
struct NamedWriteWatch {
    static inline NamedWriteWatch* current = nullptr;
    kvhost::Host& host;
    std::string cell;
    kv::SetNamedFn original;
    std::vector<std::pair<double, double>> writes;  // value written, cell at the time

    NamedWriteWatch(kvhost::Host& h, std::string watched)
        : host(h), cell(std::move(watched)), original(h.panels()->set_named_variable_typed) {
        current = this;
        h.panels()->set_named_variable_typed = &hook;
    }
    ~NamedWriteWatch() {
        host.panels()->set_named_variable_typed = original;
        current = nullptr;
    }
    static void KV_CALL hook(int32_t id, double value, int32_t units) {
        current->writes.emplace_back(value, current->host.cell_or(current->cell, -99));
        current->original(id, value, units);
    }
};

}  // namespace overhead_test
