// Contact sheets: every gauge of a module by day and at night on one picture,
// composed from the previews.
#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "tools/contract/contract.h"

namespace kvcontract {

namespace {

// Draws one contact sheet per module by loading each gauge's day and night previews and laying
// them out in a grid of equal tiles. The grid is sized from the gauges' design sizes before a
// preview is opened, so one scale and one tile size hold for the whole sheet. Surfaces are owned
// by a smart pointer and released on leaving scope, also when a preview cannot be read and
// BadInput is thrown.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

constexpr int kLargest = 640;  // the module's largest gauge is drawn at most this large
constexpr int kGap = 16;       // between pictures and tiles
constexpr int kLabel = 22;     // a tile's label line
constexpr int kCaption = 16;   // "day" / "night" under each picture
constexpr int kTitle = 40;     // the sheet's title
constexpr int kColumns = 3;    // tiles a row

Surface read_png(const std::string& path) {
    // Checked apart from the decoding below, so that previews not yet built get their own message.
    if (!std::filesystem::is_regular_file(path)) throw BadInput("no preview " + path + " (build the previews target)");
    Surface s(cairo_image_surface_create_from_png(path.c_str()));
    // Cairo reports failure through a surface in an error state, not a null pointer, so the status
    // has to be asked for.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw BadInput("cannot read " + path + ": " + cairo_status_to_string(cairo_surface_status(s.get())));
    return s;
}

// y is the baseline of the text, not its top, which is why callers add an offset to the top of the
// line.
void text(cairo_t* cr, double x, double y, double size, bool bold, const std::string& s) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// Draws a picture at (x, y) at the sheet's scale, over a chequer that shows
// where the gauge is transparent.
void draw(cairo_t* cr, cairo_surface_t* pic, double x, double y, double scale) {
    const double w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w * scale, h * scale);
    // The chequer's squares are 8 sheet pixels whatever the scale, so the last row and column may
    // overshoot the picture; the clip cuts them off.
    cairo_clip(cr);
    for (int cy = 0; cy * 8 < h * scale; ++cy)
        for (int cx = 0; cx * 8 < w * scale; ++cx) {
            const double v = (cx + cy) % 2 ? 0.36 : 0.30;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + cx * 8, y + cy * 8, 8, 8);
            cairo_fill(cr);
        }
    // The order matters: translating first keeps x and y in sheet pixels, while scaling first
    // would shrink the offset too.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, pic, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    // Undoes the clip and the scale, which would otherwise apply to the labels and the next
    // picture.
    cairo_restore(cr);
}

void sheet(const std::string& previews, const std::string& out_dir, const std::string& module,
           const std::vector<const GaugeFacts*>& gauges) {
    // One scale for the whole sheet, so that the gauges keep their sizes
    // relative to each other.
    int max_w = 1, max_h = 1;
    for (const GaugeFacts* g : gauges) {
        max_w = std::max(max_w, g->width);
        max_h = std::max(max_h, g->height);
    }
    // The 1.0 prevents enlarging. A largest width of 1280 and height of 400 give a scale of 0.5
    // and a box of 640 x 200.
    const double scale = std::min({1.0, double(kLargest) / max_w, double(kLargest) / max_h});
    const int box_w = static_cast<int>(max_w * scale + 0.5), box_h = static_cast<int>(max_h * scale + 0.5);
    // Each tile holds two boxes side by side, and at least 240 pixels to leave room for the label.
    const int tile_w = std::max(2 * box_w + kGap, 240), tile_h = kLabel + box_h + kCaption;
    const int columns = std::max(1, std::min<int>(kColumns, gauges.size()));
    // Rounds up: 5 gauges in 3 columns give (5 + 2) / 3 = 2 rows. The caller passes at least one
    // gauge.
    const int rows = (static_cast<int>(gauges.size()) + columns - 1) / columns;
    const int width = kGap + columns * (tile_w + kGap), height = kTitle + rows * (tile_h + kGap) + kGap;
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_t* cr = cairo_create(out.get());
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    text(cr, kGap, 28, 20, true, module + ": " + std::to_string(gauges.size()) + " gauges, by day and at night");
    for (size_t i = 0; i < gauges.size(); ++i) {
        const GaugeFacts& g = *gauges[i];
        const double x = kGap + (i % columns) * (tile_w + kGap), y = kTitle + (i / columns) * (tile_h + kGap);
        cairo_set_source_rgb(cr, 1, 0.9, 0.5);
        text(cr, x, y + 16, 15, true,
             g.gauge + "   " + std::to_string(g.width) + " x " + std::to_string(g.height) + " px");
        const std::string base = previews + "/" + module + "/" + g.gauge;
        // Captions follow the gauge's own height, not the tile's box, so they sit close under
        // small gauges. This relies on previews being drawn at design size.
        const double night_x = x + box_w + kGap, below = y + kLabel + g.height * scale + 13;
        // The temporary surface lives until the end of the statement, long enough for the drawing.
        draw(cr, read_png(base + "-day.png").get(), x, y + kLabel, scale);
        draw(cr, read_png(base + "-night.png").get(), night_x, y + kLabel, scale);
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        text(cr, x, below, 12, false, "day");
        text(cr, night_x, below, 12, false, "night");
    }
    cairo_destroy(cr);
    std::filesystem::create_directories(out_dir);
    const std::string path = out_dir + "/" + module + ".png";
    // Also catches a sheet surface that could not be created, since cairo returns the surface's
    // own error here.
    if (cairo_surface_write_to_png(out.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw BadInput("cannot write " + path);
}

}  // namespace

// A module without gauges gets no sheet. A preview that cannot be read ends the whole run, but
// sheets of earlier modules are already written.
void write_sheets(const std::string& previews, const std::string& out_dir, const std::vector<GaugeFacts>& gauges,
                  const std::vector<std::string>& modules) {
    for (const std::string& m : modules) {
        std::vector<const GaugeFacts*> mine;
        for (const GaugeFacts& g : gauges)
            if (g.module == m) mine.push_back(&g);
        if (!mine.empty()) sheet(previews, out_dir, m, mine);
    }
}

}  // namespace kvcontract
