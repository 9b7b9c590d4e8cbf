// Paints scenes with cairo.
#pragma once

#include <cstdint>
#include <string>

#include "host/scene.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace kvhost {

class BitmapSet;

struct RenderOptions {
    int32_t width = 0, height = 0;  // 0: the scene's design size
    // Night: self-lit pictures as they are, every other picture dimmed.
    bool night = false;
};

// Paints the scene on a new ARGB32 surface (the caller destroys it), which is
// transparent where no picture covers it. Black (0, 0, 0) in a bitmap is
// transparent; a missing bitmap is drawn as a marked placeholder box with its
// id.
cairo_surface_t* render(const Scene& scene, BitmapSet& bitmaps, const RenderOptions& options = {});
// Paints the scene onto `cr` in the box (0, 0, options' width and height) of
// its current user space, over what is there and clipped to that box: a
// gauge drawn straight into the window that places it.
void render_into(cairo_t* cr, const Scene& scene, BitmapSet& bitmaps, const RenderOptions& options = {});

// Renders to a PNG file; throws std::runtime_error with a one-line reason.
void render_png(const Scene& scene, BitmapSet& bitmaps, const std::string& path,
                const RenderOptions& options = {});

}  // namespace kvhost
