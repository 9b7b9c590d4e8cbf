/*
 * Paints a scene's draw operations with cairo in list order, so a later picture covers an earlier
 * one. render_png checks the requested size, calls render for a fresh surface and writes it out;
 * render leaves the painting to render_into, which also accepts a caller's own context. Pictures
 * come from BitmapSet::surface, which converts a bitmap on first use and keeps the result, and
 * prepare fills that store ahead of drawing.
 */
#include "render.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/bitmaps.h"

namespace kvhost {

namespace {

constexpr double kNightDim = 0.7;  // share of a plain picture's light taken away at night

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The bitmap as a cairo surface, black made transparent.
SurfacePtr to_surface(const Bitmap& b) {
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.width, b.height));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int32_t y = 0; y < b.height; ++y) {
        // The stride counts bytes and may exceed width * 4, so the row is found on the byte
        // pointer before the cast.
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int32_t x = 0; x < b.width; ++x) {
            const uint32_t rgb = b.at(x, y) & 0xFFFFFF;
            // ARGB32 holds premultiplied colour, so a transparent pixel must be all zero. Only
            // exact black drops out; 0x000001 stays opaque.
            row[x] = rgb == 0 ? 0 : (0xFF000000u | rgb);
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

void draw_placeholder(cairo_t* cr, const DrawOp& op) {
    const double w = op.width, h = op.height;
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source_rgba(cr, 1.0, 0.0, 1.0, op.window ? 0.10 : 0.25);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1.0, 0.0, 1.0);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    if (op.kind != 4 && w >= 16 && h >= 16) {  // a cross marks the box as missing art
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, h);
        cairo_move_to(cr, w, 0);
        cairo_line_to(cr, 0, h);
        cairo_stroke(cr);
    }
    const std::string label = std::to_string(op.bitmap);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // A 48 by 48 box gets min(13.7, 38.4), so 13.7; an 80 by 6 one gets 4.8, raised to 6.
    cairo_set_font_size(cr, std::clamp(std::min(w / 3.5, h * 0.8), 6.0, 24.0));
    cairo_text_extents_t ext;
    cairo_text_extents(cr, label.c_str(), &ext);
    cairo_move_to(cr, (w - ext.width) / 2 - ext.x_bearing, (h - ext.height) / 2 - ext.y_bearing);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_show_text(cr, label.c_str());
}

}  // namespace

cairo_surface_t* BitmapSet::surface(uint32_t id) {
    auto it = surfaces_.find(id);
    if (it == surfaces_.end()) {
        const Bitmap* b = find(id);
        // A missing bitmap is stored as null, so it is not looked up again while its entry stays.
        // The map keeps ownership and callers only borrow the pointer.
        it = surfaces_.emplace(id, std::shared_ptr<cairo_surface_t>(b ? to_surface(*b).release() : nullptr,
                                                                   SurfaceDeleter()))
                 .first;
    }
    return it->second.get();
}

void BitmapSet::prepare() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        const std::string stem = entry.path().stem().string();
        // Nine digits at most keep the id within uint32_t and std::stoul from throwing.
        if (entry.path().extension() != ".bmp" || stem.empty() || stem.size() > 9 ||
            stem.find_first_not_of("0123456789") != std::string::npos)
            continue;
        surface(static_cast<uint32_t>(std::stoul(stem)));
    }
}

cairo_surface_t* render(const Scene& scene, BitmapSet& bitmaps, const RenderOptions& options) {
    RenderOptions o = options;
    o.width = options.width > 0 ? options.width : std::max(scene.width, 1);
    o.height = options.height > 0 ? options.height : std::max(scene.height, 1);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, o.width, o.height);
    // The surface starts transparent: where no picture covers it the gauge
    // lets the panel behind it show.
    cairo_t* cr = cairo_create(target);
    render_into(cr, scene, bitmaps, o);
    // The target holds its own reference and outlives the context.
    cairo_destroy(cr);
    cairo_surface_flush(target);
    return target;
}

void render_into(cairo_t* cr, const Scene& scene, BitmapSet& bitmaps, const RenderOptions& options) {
    const int32_t width = options.width > 0 ? options.width : std::max(scene.width, 1);
    const int32_t height = options.height > 0 ? options.height : std::max(scene.height, 1);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    cairo_matrix_t base;
    // Taken before the scene scale, so the mask step can rebuild the gauge's coordinates after an
    // op has changed them.
    cairo_get_matrix(cr, &base);
    if (scene.width > 0 && scene.height > 0)
        cairo_scale(cr, double(width) / scene.width, double(height) / scene.height);
    auto surface_of = [&](uint32_t id) { return bitmaps.surface(id); };
    for (const DrawOp& op : scene.ops) {
        // A window with art is a mask for its picture, not a picture.
        if (op.window && !op.placeholder) continue;
        cairo_surface_t* mask = op.mask ? surface_of(op.mask) : nullptr;
        cairo_save(cr);
        if (op.clipped) {
            // Set before the op's own transform, so the rectangle stays upright while the picture
            // turns behind it.
            cairo_rectangle(cr, op.clip_x, op.clip_y, op.clip_width, op.clip_height);
            cairo_clip(cr);
        }
        // The group collects the picture and its night dimming, so the mask is applied once to the
        // finished result.
        if (mask) cairo_push_group(cr);
        cairo_translate(cr, op.x, op.y);
        // Cairo applies the last transform first: pivot to the origin, scale, turn, then move to
        // (x, y). With pivot (4, 53) at (842, 345) and 90 degrees, bitmap point (4, 0) lands on
        // (895, 345).
        cairo_rotate(cr, std::fmod(op.angle, 360.0) * (M_PI / 180.0));
        // A zero scale would make the matrix singular and put the context into an error state.
        if (op.scale > 0 && std::isfinite(op.scale)) cairo_scale(cr, op.scale, op.scale);
        cairo_translate(cr, -op.pivot_x, -op.pivot_y);
        if (op.placeholder) {
            draw_placeholder(cr, op);
        } else if (cairo_surface_t* picture = surface_of(op.bitmap)) {
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            if (options.night && !op.lit) {
                // Darken exactly the picture's own pixels.
                cairo_set_source_rgba(cr, 0, 0, 0, kNightDim);
                // The picture's alpha limits the black, so transparent pixels stay clear; a
                // channel of 200 falls to 60.
                cairo_mask_surface(cr, picture, 0, 0);
            }
        }
        if (mask) {
            cairo_pop_group_to_source(cr);
            // The group became the source under the old matrix and keeps its place; only the mask
            // follows the new one.
            cairo_set_matrix(cr, &base);
            if (scene.width > 0 && scene.height > 0)
                cairo_scale(cr, double(width) / scene.width, double(height) / scene.height);
            cairo_mask_surface(cr, mask, op.clip_x, op.clip_y);
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void render_png(const Scene& scene, BitmapSet& bitmaps, const std::string& path, const RenderOptions& options) {
    if (options.width < 0 || options.height < 0 || options.width > kMaxBitmapSide || options.height > kMaxBitmapSide)
        throw std::runtime_error("image size out of range");
    SurfacePtr s(render(scene, bitmaps, options));
    // A failed creation shows up here, as cairo returns an error surface rather than null.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot draw: ") + cairo_status_to_string(cairo_surface_status(s.get())));
    const cairo_status_t st = cairo_surface_write_to_png(s.get(), path.c_str());
    if (st != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(st));
}

}  // namespace kvhost
