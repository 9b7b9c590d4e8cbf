/*
 * Passes the root element of the module's first gauge to the host's element-list operations,
 * through a services table the host must write before any standard routine runs.
 */
#include "module_entry.h"

// The module's import request; the host writes its services table into word 1.
extern "C" {
KV_EXPORT kv::ImportTableRecord ImportTable = {kv::kPanelServicesImport, nullptr, 0, nullptr};
}

namespace kv {

namespace {
ElementHeader* root() { return first_gauge()->elements[0]; }
}  // namespace

void KV_CALL standard_query() { panels()->element_list_query(root()); }
void KV_CALL standard_install(uint32_t value) { panels()->element_list_install(root(), value); }
void KV_CALL standard_initialize() { panels()->element_list_initialize(root()); }
void KV_CALL standard_update() { panels()->element_list_update(root()); }
void KV_CALL standard_generate(uint32_t value) { panels()->element_list_generate(root(), value); }
void KV_CALL standard_draw() { panels()->element_list_plot(root()); }
void KV_CALL standard_kill() { panels()->element_list_kill(root()); }
// Empty but needed: KV_MODULE stores its address in both the init and deinit words of Linkage.
void KV_CALL module_init_deinit() {}

}  // namespace kv
