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

// A rectangle in pixels (gauge or picture coordinates as stated where used).
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    // Interiors overlap (boxes that only touch do not).
    bool intersects(const Box& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    bool contains(const Box& o) const {
        return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    Box grown(double d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
    Box unite(const Box& o) const;
    Box meet(const Box& o) const;  // empty when they do not overlap
};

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
    Box frame;          // the control's box round the pivot, face pixels (empty: none)
    double inner = 0;   // where the needle's picture starts from the pivot (a marker
                        // pivoting outside its bitmap starts away from it)
};

// One engraved legend as the layout placed it, in gauge pixels.
struct Legend {
    std::string control;             // the tooltip of the control it names
    std::string text;
    std::vector<std::string> lines;  // the text wrapped as drawn
    double size = 0;                 // font size
    double cap = 0;                  // cap height of that size
    Box box;                         // the ink of all lines, padded by a pixel
    Box owner;                       // the control's box (several boxes united for a shared legend)
    bool position = false;           // a selector's position word
};

// Where a control's picture can show on its gauge: a rectangle, or a disc for
// parts that turn about a pivot (knobs, valve pointers, dial faces).
struct Obstacle {
    std::string what;
    Box box;             // the rectangle, or the disc's bounding box
    bool round = false;
    double cx = 0, cy = 0, r = 0;
    double hole = 0;     // a ring: clear inside this radius
    // Only the part of the disc (or ring) from angle a0 to a1 (radians,
    // clockwise from 3 o'clock, a0 < a1): a needle's sweep, a scale.
    bool sector = false;
    double a0 = 0, a1 = 0;
    bool hits(const Box& b) const;
};

// A dial numeral on a face, gauge pixels.
struct Numeral {
    std::string text;
    double value = 0;
    Box box;
    Box face;  // the face it must stay on
    double size = 0;
};

struct GaugeLayout {
    std::string gauge;
    Box bounds;                        // the gauge's face: where legends may go
    std::vector<Box> frames;           // every control's box
    std::vector<Obstacle> pictures;    // every control's picture
    std::vector<Legend> legends;       // placed
    std::vector<Legend> unplaced;      // found no room (each also a warning)
    std::vector<Numeral> numerals;
    std::vector<Box> faces;            // dial faces (inside their frames)
    // What a face title standing on a dial keeps clear of: each scale with
    // its numerals, each tabled needle's sweep (hub, pointer and tail).
    std::vector<Obstacle> scales;
};

// The module's one lit colour (manifest `set lit=rrggbb`).
struct LitColour {
    uint8_t r = 250, g = 232, b = 196;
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
    std::string lens;  // the legend every use's control has in the manifest, where they agree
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
    // Faces: the legends the layout placed on it, gauge pixels.
    std::vector<Legend> legends;
    // Faces: the windows of the drums turning over it (moving images), gauge
    // pixels; a plain face's numerals keep clear of them.
    std::vector<Box> windows;
    // Icons: the part of the bitmap that lies inside the control's box at
    // every place the bitmap is used (empty: no box round it).
    Box frame_box;
    // Needles, drums and icons shown self-lit: drawn in the module's lit colour.
    bool lit_colour = false;
    LitColour lit_ink;  // the module's lit colour
};


struct Plan {
    std::string module;
    Manifest manifest;
    std::map<uint32_t, Picture> pictures;
    std::vector<std::string> warnings;
    LitColour lit;
    std::vector<GaugeLayout> layouts;  // one per gauge with a drawn face
};

// Walks every gauge of the module and plans one picture per named id, then
// runs the module in the host to learn what the records leave open (which
// needles are self-lit at night, where each selector points at each
// position) and lays out the engraved legends of every gauge.
// Throws std::runtime_error when a picture's size cannot be found.
Plan plan_module(kvhost::Module& module, const Manifest& manifest);

// The smallest font size (DejaVu Sans Bold) whose capitals are `cap` pixels tall.
double font_size_for_cap(double cap);
// Cap height of the legend font at a size.
double cap_height(double size);
// The smallest cap height a legend may have.
constexpr double kMinLegendCap = 8.0;

// The text of a tooltip without its placeholders ("Airspeed Indicator: %1!1.0f! Kt"
// gives "Airspeed Indicator").
std::string plain_tooltip(const char* text);
// The tooltip whose parent box overlaps the box most, or "" when none does.
std::string tooltip_over(kvhost::Gauge& gauge, int32_t x, int32_t y, int32_t w, int32_t h);

}  // namespace kvart
