// Writing a module's pictures: the bitmaps and the resource script that puts
// them into the Windows module.
#pragma once

#include <string>
#include <vector>

#include "plan.h"

namespace kvart {

struct WriteResult {
    size_t written = 0;    // files whose content changed
    size_t unchanged = 0;
    size_t removed = 0;    // stale bitmaps of ids no record names any more
};

// Renders every planned picture to <dir>/<id>.bmp, removes other <n>.bmp files
// there, and writes <dir>/<module>.rc naming each as an RT_BITMAP resource
// under its id (with a digest of the pictures, so the script changes whenever
// a picture does).
WriteResult write_module_art(const Plan& plan, const std::string& dir);

// The layout as text, one placed word per line, for module authors and tools:
//   GAUGE KIND X Y W H SIZE "TEXT" "CONTROL"
// KIND is legend, position (a selector's position word), unplaced (no room;
// the box is the control's) or numeral (a dial figure; CONTROL is empty).
// Written by write_module_art as <dir>/layout.txt.
std::string layout_text(const Plan& plan);

// The resource script text for the given ids.
std::string resource_script(const std::string& module, const std::vector<uint32_t>& ids, uint64_t digest);

}  // namespace kvart
