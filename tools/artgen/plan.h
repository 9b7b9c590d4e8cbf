// What pictures a module needs: every bitmap id its element records name,
// with the role, size, style and drawing context of each.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"
#include "manifest.h"

namespace kvart {

enum class Role {
    Background,     // a static image (the root, or a face lying on it)
    Overlay,        // a one-frame self-lit icon covering a static: its lit face
    Needle,
    Icon,           // one frame of an icon
    Slider,
    MovingPicture,  // the picture seen through a moving image's window
    MovingWindow,   // id + 1 of a moving image
    SpriteTexture,
    SpriteWindow,   // id + 1 of a sprite
};
const char* role_name(Role r);

// One place in a gauge's tree where an id is drawn.
struct Use {
    kvhost::Gauge* gauge = nullptr;
    kv::ElementHeader* element = nullptr;
    kv::ElementHeader* parent = nullptr;  // null for a root
};

// One dial point as the face under a needle carries it.
struct DialMark {
    double x, y;        // gauge pixels (the table point)
    double pivot_x, pivot_y;
    double value;
    double reach;       // the needle's drawn length: the tick runs out to here
};

struct Picture {
    uint32_t id = 0;
    uint32_t base = 0;  // the element's bitmap id (frame 0, or the moving picture)
    Role role = Role::Background;
    std::string style;
    Size size;
    uint32_t frame = 0, frames = 1;
    bool lit = false;  // the self-lit variant of a day/lit pair, or a lit overlay
    std::string label;
    const ArtRow* row = nullptr;
    std::vector<Use> uses;
    // Needles: pivot inside the bitmap and the length the tip reaches.
    int32_t pivot_x = 0, pivot_y = 0;
    double length = 0;
    bool tabled = false;
    // Faces: the dial points of the needles drawn over them, in face pixels.
    std::vector<DialMark> dials;
    // Faces: gauge position of the face (dial marks and labels are placed relative to it).
    int32_t origin_x = 0, origin_y = 0;
};

struct Plan {
    std::string module;
    Manifest manifest;
    std::map<uint32_t, Picture> pictures;
    std::vector<std::string> warnings;
};

// Walks every gauge of the module and plans one picture per named id.
// Throws std::runtime_error when a picture's size cannot be found.
Plan plan_module(kvhost::Module& module, const Manifest& manifest);

// The text of a tooltip without its placeholders ("Airspeed Indicator: %1!1.0f! Kt"
// gives "Airspeed Indicator").
std::string plain_tooltip(const char* text);
// The tooltip whose parent box overlaps the box most, or "" when none does.
std::string tooltip_over(kvhost::Gauge& gauge, int32_t x, int32_t y, int32_t w, int32_t h);

}  // namespace kvart
