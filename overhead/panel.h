// korvan_panel's gauge headers, defined with their gauges.
#pragma once

#include "framework/module_entry.h"

namespace kvpanel {

extern kv::GaugeHeader g_oh_dn;  // lower overhead panel: fuel, start, boosters, fire
extern kv::GaugeHeader g_oh_up;  // upper overhead panel: electrics, auxiliary power

}  // namespace kvpanel
