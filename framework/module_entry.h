// The module's exported records, the gauge header and the standard routines.
#pragma once

#include "elements.h"
#include "mouse_areas.h"

namespace kv {

// Gauge services the host sends to a gauge callback.
enum Service : int32_t {
    kServiceBeforeQuery = 0,
    kServiceInstalled = 3,
    kServiceBeforeUpdate = 6,
    kServiceBeforeDraw = 10,
    kServiceConnected = 14,
    kServicePanelOpen = 16,
    kServicePanelClose = 17,
};

using ModuleRoutine = void(KV_CALL*)();
using StandardRoutine = void(KV_CALL*)();
using StandardArgRoutine = void(KV_CALL*)(uint32_t value);
using GaugeCallback = void(KV_CALL*)(GaugeHeader* gauge, int32_t service, uint32_t extra);

inline constexpr uint32_t kGaugeHeaderVersion = 0x320;
inline constexpr uint32_t kModuleId = 0x13;
inline constexpr uint32_t kLinkageVersion = 0x900;

#pragma pack(push, 4)

struct GaugeHeader {
    uint32_t version;
    const char* name;
    ElementHeader** elements;
    StandardRoutine query;
    StandardArgRoutine install;
    StandardRoutine initialize;
    StandardRoutine update;
    StandardArgRoutine generate;
    StandardRoutine draw;
    StandardRoutine kill;
    void* reserved;
    uint32_t default_size;
    uint32_t host12[8];
    const MouseRect* mouse;
    GaugeCallback callback;
    uint32_t host22;
    const char* parameter;  // written by the host
    uint32_t host24[27];
};
KV_ASSERT_SIZE(GaugeHeader, 204);
KV_ASSERT_OFFSET(GaugeHeader, name, 4);
KV_ASSERT_OFFSET(GaugeHeader, elements, 8);
KV_ASSERT_OFFSET(GaugeHeader, query, 12);
KV_ASSERT_OFFSET(GaugeHeader, install, 16);
KV_ASSERT_OFFSET(GaugeHeader, initialize, 20);
KV_ASSERT_OFFSET(GaugeHeader, update, 24);
KV_ASSERT_OFFSET(GaugeHeader, generate, 28);
KV_ASSERT_OFFSET(GaugeHeader, draw, 32);
KV_ASSERT_OFFSET(GaugeHeader, kill, 36);
KV_ASSERT_OFFSET(GaugeHeader, reserved, 40);
KV_ASSERT_OFFSET(GaugeHeader, default_size, 44);
KV_ASSERT_OFFSET(GaugeHeader, mouse, 80);
KV_ASSERT_OFFSET(GaugeHeader, callback, 84);
KV_ASSERT_OFFSET(GaugeHeader, parameter, 92);

// `Linkage` with a gauge table of N gauges and its null end.
template <size_t N>
struct LinkageRecord {
    uint32_t module_id;
    ModuleRoutine init;
    ModuleRoutine deinit;
    uint32_t flags;
    uint32_t status;
    uint32_t version;
    GaugeHeader* gauges[N + 1];
};
KV_ASSERT_OFFSET(LinkageRecord<1>, init, 4);
KV_ASSERT_OFFSET(LinkageRecord<1>, deinit, 8);
KV_ASSERT_OFFSET(LinkageRecord<1>, version, 20);
KV_ASSERT_OFFSET(LinkageRecord<1>, gauges, 24);
KV_ASSERT_SIZE(LinkageRecord<6>, 52);

#pragma pack(pop)

// The standard routines every gauge header points to. Each forwards the root
// element of the module's first gauge to the matching host operation.
void KV_CALL standard_query();
void KV_CALL standard_install(uint32_t value);
void KV_CALL standard_initialize();
void KV_CALL standard_update();
void KV_CALL standard_generate(uint32_t value);
void KV_CALL standard_draw();
void KV_CALL standard_kill();
void KV_CALL module_init_deinit();

// Word 6 of the module's Linkage: its first gauge. Defined by KV_MODULE.
GaugeHeader* first_gauge();

// Root list of a gauge: its background element, then the end of the list.
using RootList = ElementHeader* [2];

constexpr GaugeHeader gauge_header(const char* name, ElementHeader** root_list, uint32_t default_size,
                                   const MouseRect* mouse, GaugeCallback callback) {
    return GaugeHeader{kGaugeHeaderVersion, name, root_list, standard_query, standard_install,
                       standard_initialize, standard_update, standard_generate, standard_draw,
                       standard_kill, nullptr, default_size, {}, mouse, callback, 0, nullptr, {}};
}

}  // namespace kv

namespace kv {
template <class... G>
constexpr size_t gauge_count(G*...) {
    return sizeof...(G);
}
}  // namespace kv

// Defines the module's exported `Linkage` with its gauge table in order.
#define KV_MODULE(...)                                                                             \
    extern "C" {                                                                                   \
    KV_EXPORT kv::LinkageRecord<kv::gauge_count(__VA_ARGS__)> Linkage = {                          \
        kv::kModuleId, kv::module_init_deinit, kv::module_init_deinit, 0, 0, kv::kLinkageVersion,  \
        {__VA_ARGS__, nullptr}};                                                                   \
    }                                                                                              \
    kv::GaugeHeader* kv::first_gauge() { return Linkage.gauges[0]; }
