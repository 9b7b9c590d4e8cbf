// Compiled for 32-bit Windows only, as a check of the calling convention: a
// callback written without KV_CALL must not fit the host's function-pointer
// types. Built once with the callbacks right (must compile) and once with
// KV_WRONG_CONVENTION (must not).
#include "framework/elements.h"
#include "framework/module_entry.h"

#ifdef KV_WRONG_CONVENTION
#define CONVENTION
#else
#define CONVENTION KV_CALL
#endif

double CONVENTION needle_value(kv::ElementHeader*) { return 0.0; }
int32_t CONVENTION mouse(const kv::MousePoint*, uint32_t) { return 1; }
void CONVENTION gauge_callback(kv::GaugeHeader*, int32_t, uint32_t) {}

kv::ElementValueCallback value_cb = needle_value;
kv::MouseCallback mouse_cb = mouse;
kv::GaugeCallback gauge_cb = gauge_callback;
