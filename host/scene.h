// What a gauge shows after an update, as a list of draw operations.
//
// Building a scene turns the values the element callbacks returned (kept in
// each ElementState) into pictures placed on the gauge: bitmap and frame,
// where it lands, how it is turned and what window clips it. Tests read
// scenes directly; the renderer paints them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/elements.h"

namespace kvhost {

class Gauge;
class BitmapSet;

struct DrawOp {
    const kv::ElementHeader* element = nullptr;
    uint32_t kind = 0;    // the element's kind
    bool window = false;  // the window bitmap of a moving image or sprite
    uint32_t bitmap = 0;  // resource id drawn (an icon's id + frame, a window's id + 1)
    int32_t frame = 0;    // icon frame; 0 for other kinds

    // The bitmap's own point (pivot_x, pivot_y) is placed on the gauge point
    // (x, y); the picture is then scaled by `scale` and turned `angle` degrees
    // clockwise about that point.
    double x = 0, y = 0;
    double pivot_x = 0, pivot_y = 0;
    double angle = 0;
    double scale = 1;
    int32_t width = 0, height = 0;  // bitmap size (the placeholder's when missing)

    // Gauge rectangle outside which nothing of the picture shows.
    bool clipped = false;
    double clip_x = 0, clip_y = 0, clip_width = 0, clip_height = 0;
    // The window bitmap laid over that rectangle as a mask: the picture shows
    // only where the window is not black (0 when there is none). A window op
    // itself is then not painted.
    uint32_t mask = 0;

    bool lit = false;          // self-lit flag of the element
    bool placeholder = false;  // the module has no such bitmap yet
};

struct Scene {
    int32_t width = 0, height = 0;  // design size of the gauge
    std::vector<DrawOp> ops;        // bottom layer first
};

// Placeholder sizes for pictures that do not exist yet.
struct PlaceholderSize {
    int32_t width, height;
};
PlaceholderSize placeholder_size(uint32_t kind, bool root, bool window);

// The scene of a gauge's last update, pictures taken from `bitmaps`.
Scene build_scene(Gauge& gauge, BitmapSet& bitmaps);
// Appends to `scene` (cleared first), reusing its storage.
void build_scene(Gauge& gauge, BitmapSet& bitmaps, Scene& scene);

// Where a moving image's picture lies along one axis: its offset from the
// window's edge for `value` on the range (start, end), clamped at the ends.
double moving_offset(double value, double start, double end, double window_size, double picture_size);

}  // namespace kvhost
