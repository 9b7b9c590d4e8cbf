/*
 * Recognises lighting cells by name alone; at level 2 the level cell holds 2.0 while a flag cell
 * holds 1.0.
 */
#include "host/lighting.h"

namespace kvhost {

namespace {
constexpr const char* kLevelCell = "iNightVar";
}

bool is_lighting_cell(const std::string& name) {
    return name == kLevelCell || (name.size() > 1 && name[0] == 'b' && name.find("Night") != std::string::npos);
}

double lighting_value(const std::string& name, int level) {
    if (name == kLevelCell) return level;
    return level > 0 ? 1.0 : 0.0;
}

}  // namespace kvhost
