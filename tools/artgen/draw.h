// The drawing styles: one planned picture in, one palettized image out.
#pragma once

#include "bmp.h"
#include "plan.h"

namespace kvart {

// Draws the picture in its style at its size and quantises it to the fixed
// palette. Throws std::runtime_error for a style it cannot draw.
Image8 render(const Picture& picture);

// The short text a lens or a plate carries: "Generator 1 Failed Light" gives
// "GENERATOR 1 FAILED"; texts that say what kind of part it is are dropped.
std::string lens_text(const std::string& label);

}  // namespace kvart
