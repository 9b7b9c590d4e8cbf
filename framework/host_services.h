// The host's table of panel services and the records it shares with modules.
#pragma once

#include "platform.h"

namespace kv {

struct ElementHeader;

#pragma pack(push, 4)

// The host's variable record (28 bytes). For shared cells the module reads only
// `value_ptr`; for slider bindings the host refreshes `value` from a simulator
// variable whose id the module set.
struct ModuleVar {
    int32_t id;
    void* value_ptr;
    int32_t type;
    double value;
    double previous;
};
KV_ASSERT_SIZE(ModuleVar, 28);
KV_ASSERT_OFFSET(ModuleVar, value_ptr, 4);
KV_ASSERT_OFFSET(ModuleVar, type, 8);
KV_ASSERT_OFFSET(ModuleVar, value, 12);
KV_ASSERT_OFFSET(ModuleVar, previous, 20);

using ElementListFn = void(KV_CALL*)(ElementHeader* root);
using ElementListArgFn = void(KV_CALL*)(ElementHeader* root, uint32_t value);
using ConnectVariableFn = void(KV_CALL*)(ModuleVar* record, const char* name);
using ReadVariableFn = void(KV_CALL*)(ModuleVar* record);
using PanelWindowFn = void(KV_CALL*)(uint32_t window_id);
using NameToIdFn = int32_t(KV_CALL*)(const char* text);
using GetNamedFn = double(KV_CALL*)(int32_t variable_id, int32_t units_id);
using SetNamedFn = void(KV_CALL*)(int32_t variable_id, double value, int32_t units_id);
using KeyEventFn = void(KV_CALL*)(uint32_t event_id, uint32_t value);

// HostPanels: the operations modules use, at their fixed byte slots on 32-bit
// targets. The gaps are operations no module calls.
struct HostPanels {
    void* unused0[24];
    ElementListFn element_list_query;          // 96
    ElementListArgFn element_list_install;     // 100
    ElementListFn element_list_initialize;     // 104
    ElementListFn element_list_update;         // 108
    ElementListArgFn element_list_generate;    // 112
    ElementListFn element_list_plot;           // 116
    void* unused120;
    ElementListFn element_list_kill;           // 124
    void* unused128[7];
    ConnectVariableFn connect_variable_by_name;  // 156
    ReadVariableFn read_module_variable;         // 160
    void* unused164[4];
    PanelWindowFn close_panel_window;          // 180
    PanelWindowFn open_panel_window;           // 184
    void* unused188[4];
    NameToIdFn named_variable_id;              // 204
    void* unused208[2];
    GetNamedFn get_named_variable_typed;       // 216
    void* unused220;
    SetNamedFn set_named_variable_typed;       // 224
    void* unused228[16];
    NameToIdFn units_id;                       // 292
    void* unused296[5];
    KeyEventFn trigger_key_event;              // 316
};
KV_ASSERT_OFFSET(HostPanels, element_list_query, 96);
KV_ASSERT_OFFSET(HostPanels, element_list_install, 100);
KV_ASSERT_OFFSET(HostPanels, element_list_initialize, 104);
KV_ASSERT_OFFSET(HostPanels, element_list_update, 108);
KV_ASSERT_OFFSET(HostPanels, element_list_generate, 112);
KV_ASSERT_OFFSET(HostPanels, element_list_plot, 116);
KV_ASSERT_OFFSET(HostPanels, element_list_kill, 124);
KV_ASSERT_OFFSET(HostPanels, connect_variable_by_name, 156);
KV_ASSERT_OFFSET(HostPanels, read_module_variable, 160);
KV_ASSERT_OFFSET(HostPanels, close_panel_window, 180);
KV_ASSERT_OFFSET(HostPanels, open_panel_window, 184);
KV_ASSERT_OFFSET(HostPanels, named_variable_id, 204);
KV_ASSERT_OFFSET(HostPanels, get_named_variable_typed, 216);
KV_ASSERT_OFFSET(HostPanels, set_named_variable_typed, 224);
KV_ASSERT_OFFSET(HostPanels, units_id, 292);
KV_ASSERT_OFFSET(HostPanels, trigger_key_event, 316);
KV_ASSERT_SIZE(HostPanels, 320);

// The exported import request: word 0 asks for the panel services, word 1
// receives their address, words 2 and 3 end the list.
inline constexpr uint32_t kPanelServicesImport = 0x0000000F;
struct ImportTableRecord {
    uint32_t import_id;
    HostPanels* panels;
    uint32_t end_id;
    void* end_ptr;
};
KV_ASSERT_SIZE(ImportTableRecord, 16);
KV_ASSERT_OFFSET(ImportTableRecord, panels, 4);
KV_ASSERT_OFFSET(ImportTableRecord, end_id, 8);

#pragma pack(pop)

}  // namespace kv

// The module's exported import request (defined once, in module_entry.cpp);
// the host writes its services table into word 1.
extern "C" KV_EXPORT kv::ImportTableRecord ImportTable;

namespace kv {

// The services table the host wrote into this module's ImportTable.
inline HostPanels* panels() { return ImportTable.panels; }

}  // namespace kv
