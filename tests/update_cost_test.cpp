// Once its cells are connected, one evaluation of a gauge's element tree (every
// element callback of the gauge, with the host's own work for it) calls the
// host for nothing and allocates nothing, in every gauge of every module.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "host/host.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Counts allocations while a window is open; otherwise the usual allocator
// (malloc and free behind every form, which the compiler cannot see as pairs).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Every delete that pairs with the news above frees what malloc gave (a
// sanitizer checks that each allocation is released by its own kind).
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

TEST(UpdateCost, ConnectedGaugesUpdateWithoutHostCallsOrAllocations) {
    std::stringstream list(KORVAN_DELIVERABLES);
    int gauges = 0;
    for (std::string name; std::getline(list, name, ',');) {
        kvhost::Host host;
        host.art_dir = "/nonexistent";
        host.create_named_variables = true;
        kvhost::Module& module = host.load_module(name);
        for (kvhost::Gauge* g : module.gauges()) g->start();
        for (const std::string& cell : host.requested_cells()) host.register_cell(cell);
        for (kvhost::Gauge* g : module.gauges()) {
            g->start();
            g->update();
            g->update();
        }
        for (kvhost::Gauge* g : module.gauges()) {
            SCOPED_TRACE(name + " " + g->name());
            const kvhost::CallCounts before = host.calls;
            host.named_writes.reserve(host.named_writes.size() + 64);  // the host's own log
            g_allocations = 0;
            g_counting = true;
            g->evaluate();
            g_counting = false;
            // Two panels use named variables on every update by design: the
            // mirrored lamps of aux_right write theirs, the condition lever
            // pictures of rud read the air-start ones. Nothing else calls out.
            const std::string gauge = name + " " + g->name();
            const bool named_by_design = gauge == "korvan_panel aux_right" || gauge == "korvan_panel rud";
            const uint64_t named = named_by_design ? (host.calls.get_named - before.get_named) +
                                                         (host.calls.set_named - before.set_named)
                                                   : 0;
            EXPECT_EQ(host.calls.total() - named, before.total()) << "host calls during one update";
            EXPECT_EQ(g_allocations.load(), 0) << "allocations during one update";
            ++gauges;
        }
    }
    EXPECT_GT(gauges, 0);
}

}  // namespace

namespace {

// The measure sees what it is for: a cell that vanished from the registry is
// looked up again on every read.
TEST(UpdateCost, AMissingCellIsLookedUpOnEveryUpdate) {
    kvhost::Host host;
    host.art_dir = "/nonexistent";
    kvhost::Module& module = host.load_module("panel");
    for (const char* cell : {"iNightVar", "b096SwOhUpVar"}) host.register_cell(cell);
    kvhost::Gauge& g = module.gauge("oh_up");
    g.start();
    host.unregister_cell("b096SwOhUpVar");
    g.service(kv::kServiceConnected);
    g.update();
    const uint64_t connects = host.calls.connect;
    g.evaluate();
    EXPECT_GT(host.calls.connect, connects);
}

}  // namespace
