// The gauges a built .gau module holds, read from its file without loading it:
// the exported Linkage record's gauge table (names) and the bitmap resource of
// each gauge's background (design size). Nothing of the module runs.
#pragma once

#include <string>

#include "host/panel_config.h"

namespace kvcheck {

// The module's gauges by name with their design sizes. Throws
// std::runtime_error naming the file when it is not a well-formed 32-bit
// gauge module.
kvhost::ModuleGauges read_gau_catalogue(const std::string& path);

}  // namespace kvcheck
