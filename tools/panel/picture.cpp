// Pictures of a gauge: sizes, crops, mouse areas drawn over the art, sweeps.
#include <cairo.h>
#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "tools/panel/panel.h"

namespace kvpanel_tool {

namespace {

namespace fs = std::filesystem;

// Cairo surfaces are reference counted, so this gives back the one reference the pointer holds.
// Errors here are thrown, and the pointer releases the surface on those paths too.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Upper bound of --scale, itself allowed. The lower bound is above 0, because frame_of reads a
// scale of 0 as "none asked".
constexpr double kMaxScale = 16;
// Cairo's surfaces are at most this many pixels on a side.
constexpr int32_t kMaxSide = 32767;

// Reads through double and narrows only after the checks: the 1e6 bound keeps the cast inside
// int32_t, and NaN fails the comparison with its own floor. So -5 passes and 2.5 is refused; the
// sign is left for the caller to judge.
int32_t whole_number(const std::string& text, const std::string& what) {
    const double v = number(text, what);
    if (v != std::floor(v) || std::fabs(v) > 1e6) throw BadInput(what + " '" + text + "' is not a whole number");
    return static_cast<int32_t>(v);
}

// Takes the options by value and hands back a copy with only width and height replaced, so other
// render settings survive. The split is at the first x; anything odd after it is left for number()
// to judge as part of the height.
kvhost::RenderOptions parse_size(const std::string& text, kvhost::RenderOptions o) {
    const size_t x = text.find('x');
    if (x == std::string::npos) throw BadInput("--size takes WxH, not '" + text + "'");
    const double w = number(text.substr(0, x), "width"), h = number(text.substr(x + 1), "height");
    // The range is tested on the doubles, before the casts. NaN slips past the four range tests
    // and is caught by the floor comparison.
    if (w < 1 || h < 1 || w > kvhost::kMaxBitmapSide || h > kvhost::kMaxBitmapSide || w != std::floor(w) ||
        h != std::floor(h))
        throw BadInput("--size " + text + " is out of range (1 to 16384)");
    o.width = static_cast<int32_t>(w);
    o.height = static_cast<int32_t>(h);
    return o;
}

// Checks only the form: four whole numbers, in design pixels. Whether the rectangle lies inside
// the gauge is decided in picture(), where the gauge's size is known.
void parse_crop(const std::string& text, PictureOptions& o) {
    std::vector<std::string> parts;
    size_t from = 0;
    // Each round takes the text before one comma, and the tail is added after the loop. Empty
    // pieces are kept, so "1,2,3,4," counts as five parts and is refused.
    for (size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
        parts.push_back(text.substr(from, comma - from));
    parts.push_back(text.substr(from));
    if (parts.size() != 4) throw BadInput("--crop takes X,Y,W,H, not '" + text + "'");
    o.crop = true;
    o.crop_x = whole_number(parts[0], "crop x");
    o.crop_y = whole_number(parts[1], "crop y");
    o.crop_w = whole_number(parts[2], "crop width");
    o.crop_h = whole_number(parts[3], "crop height");
}

// The picture as drawn: its size and the factors from design pixels to it.
struct Frame {
    // Size in output pixels, before any crop.
    int32_t width, height;
    // One factor for each axis, since --size may stretch them differently: a 200x100 design drawn
    // at 400x100 has sx 2 and sy 1.
    double sx, sy;
};

// An explicit size wins over a scale, and with neither the design size is kept at factor 1.
Frame frame_of(const PictureOptions& o, int32_t design_w, int32_t design_h) {
    Frame f{design_w, design_h, 1, 1};
    if (o.render.width > 0) {
        f.width = o.render.width;
        f.height = o.render.height;
    } else if (o.scale > 0) {
        // A small gauge at a small scale may round to nothing, so a side is at least 1: 3 pixels
        // at 0.1 give 0.3, which rounds to 0 and is raised to 1.
        f.width = std::max(1, static_cast<int32_t>(std::lround(design_w * o.scale)));
        f.height = std::max(1, static_cast<int32_t>(std::lround(design_h * o.scale)));
    }
    // A scale can pass the limit even though --size cannot: a design 2100 pixels wide at 16 would
    // be 33600.
    if (f.width > kMaxSide || f.height > kMaxSide) throw BadInput("the picture would be larger than 32767 pixels");
    // Taken from the rounded size, not from o.scale, so outlines and crops land on the pixels
    // really drawn: 33 at 0.5 becomes 17 wide, and sx is 17/33, not 0.5. The max keeps an empty
    // design from dividing by zero.
    f.sx = double(f.width) / std::max(design_w, 1);
    f.sy = double(f.height) / std::max(design_h, 1);
    return f;
}

// Outlines of the action areas (numbered as `areas` lists them) and, dashed,
// of the tooltip parents.
void draw_areas(cairo_t* cr, kvhost::Gauge& g, const Frame& f) {
    // Line width, dash, font and colour all change below; the matching restore gives the caller
    // its context back.
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    for (const kvhost::TooltipArea& t : g.tooltip_areas()) {
        if (t.width == 0 && t.height == 0) continue;
        // A one-pixel line is centred on its path, so the half-pixel shift fills whole pixels and
        // the -1 keeps the far edge inside. An area at x 10, 20 wide at factor 1, runs from 10.5
        // to 29.5 and covers pixels 10 to 29.
        cairo_rectangle(cr, t.x * f.sx + 0.5, t.y * f.sy + 0.5, t.width * f.sx - 1, t.height * f.sy - 1);
        const double dash[] = {3.0, 3.0};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_source_rgba(cr, 0.2, 0.8, 1.0, 0.9);
        cairo_stroke(cr);
    }
    // Ends the dashing; otherwise the action areas would be dashed like the tooltip parents.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 10);
    const auto& areas = g.areas();
    for (size_t i = 0; i < areas.size(); ++i) {
        const kvhost::MouseArea& a = areas[i];
        // A skipped area still uses up its index, so the labels of the others keep matching their
        // places in the list.
        if (whole(g, a)) continue;
        const double x = a.x * f.sx, y = a.y * f.sy, w = a.width * f.sx, h = a.height * f.sy;
        cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
        cairo_set_source_rgba(cr, 1.0, 0.2, 0.2, 0.18);
        // The path is kept for the outline stroke that follows; a plain fill would clear it.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1.0, 0.2, 0.2, 1.0);
        cairo_stroke(cr);
        const std::string label = area_label(i);
        cairo_move_to(cr, x + 2, y + 11);
        // Laid out as a path rather than shown as text, so it can be stroked wide in black and
        // then filled light. The dark rim keeps the label readable over bright and dark art alike.
        cairo_text_path(cr, label.c_str());
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 0.6);
        cairo_fill(cr);
        // The label's rim left the width at 2.5; the next area's outline needs 1 again.
        cairo_set_line_width(cr, 1.0);
    }
    cairo_restore(cr);
}

// The gauge's picture as the options ask: drawn, areas over it, cropped.
Surface picture(Session& s, const PictureOptions& o) {
    kvhost::Gauge& g = *s.gauge;
    const auto [dw, dh] = g.design_size();
    const Frame f = frame_of(o, dw, dh);
    kvhost::RenderOptions ro = o.render;
    // The renderer gets the very size the factors were worked out from; otherwise the areas would
    // drift from the art. Night follows the session and overrides whatever the options hold.
    ro.width = f.width;
    ro.height = f.height;
    ro.night = s.render_options().night;
    Surface full(kvhost::render(g.scene(), s.module->bitmaps(), ro));
    if (cairo_surface_status(full.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot draw: ") +
                                 cairo_status_to_string(cairo_surface_status(full.get())));
    if (o.areas) {
        cairo_t* cr = cairo_create(full.get());
        draw_areas(cr, g, f);
        cairo_destroy(cr);
    }
    if (!o.crop) return full;
    // The crop is tested in design pixels, so the same numbers work at any scale. It may touch the
    // far edge: in a gauge 200 wide, x 150 with width 50 passes and width 51 does not.
    if (o.crop_w < 1 || o.crop_h < 1 || o.crop_x < 0 || o.crop_y < 0 || int64_t(o.crop_x) + o.crop_w > dw ||
        int64_t(o.crop_y) + o.crop_h > dh)
        throw BadInput("--crop " + std::to_string(o.crop_x) + "," + std::to_string(o.crop_y) + "," +
                       std::to_string(o.crop_w) + "," + std::to_string(o.crop_h) + " is not inside gauge " + g.name() +
                       " (" + std::to_string(dw) + "x" + std::to_string(dh) + ")");
    // Origin and size are scaled and rounded separately: at factor 1.5, x 10 becomes pixel 15 and
    // a width of 20 becomes 30.
    const int32_t x0 = static_cast<int32_t>(std::lround(o.crop_x * f.sx)),
                  y0 = static_cast<int32_t>(std::lround(o.crop_y * f.sy));
    const int32_t w = std::max(1, static_cast<int32_t>(std::lround(o.crop_w * f.sx)));
    const int32_t h = std::max(1, static_cast<int32_t>(std::lround(o.crop_h * f.sy)));
    Surface cut(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(cut.get());
    // The negative offset puts pixel (x0, y0) of the full picture at the corner of the cut one.
    cairo_set_source_surface(cr, full.get(), -x0, -y0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return cut;
}

// check_output names the common causes first; cairo's status then covers a write that fails on the
// way, such as on a full disk.
void write_png(cairo_surface_t* s, const std::string& path) {
    check_output(path);
    const cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) throw BadInput("cannot write " + path + ": " + cairo_status_to_string(st));
}

}  // namespace

// Throws BadInput unless the path can be opened for writing. The error_code forms of the file
// tests keep them from throwing, so a failed lookup counts as "no".
void check_output(const std::string& path) {
    if (path.empty()) throw BadInput("no output file given");
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw BadInput("output '" + path + "' is a directory, not a file");
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent, which means the current directory and needs no test.
    if (!parent.empty() && !fs::is_directory(parent, ec))
        throw BadInput("cannot write " + path + ": there is no directory " + parent.string());
    // Open for appending, which leaves an existing file as it is, to learn
    // whether the file can be written at all.
    const bool existed = fs::exists(path, ec);
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) throw BadInput("cannot write " + path + ": " + std::strerror(errno));
    std::fclose(f);
    if (!existed) fs::remove(path, ec);
}

// Fills in the options and returns the remaining words in order. A null `light` means the caller
// does not offer --light, which then ends up as an unknown option.
std::vector<std::string> picture_options(const std::vector<std::string>& args, size_t from, PictureOptions& o,
                                         std::optional<int>* light) {
    std::vector<std::string> rest;
    // Moves the loop's own index forward, so a value is never looked at as an option itself.
    auto value = [&](size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw BadInput(args[i] + " needs a value");
        return args[++i];
    };
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--size") {
            o.render = parse_size(value(i), o.render);
        } else if (a == "--scale") {
            const std::string& v = value(i);
            o.scale = number(v, "--scale");
            // Written as "not above 0" so that NaN is refused as well.
            if (!(o.scale > 0) || o.scale > kMaxScale)
                throw BadInput("--scale " + v + " is out of range (above 0, up to 16)");
        } else if (a == "--crop") {
            parse_crop(value(i), o);
        } else if (a == "--areas") {
            o.areas = true;
        } else if (a == "--light" && light) {
            const std::string& v = value(i);
            if (v != "0" && v != "1" && v != "2") throw BadInput("--light takes 0, 1 or 2, not '" + v + "'");
            *light = v[0] - '0';
        } else if (a == "--night") {
            throw BadInput("--night is gone: --light 1 (or 2) sets the gauge's lighting cells and draws the night");
        } else if (a.rfind("--", 0) == 0) {
            throw BadInput("unknown option " + a);
        } else {
            rest.push_back(a);
        }
    }
    // Tested after the loop, so the two options clash in either order. A width above 0 is the sign
    // that --size was given.
    if (o.scale > 0 && o.render.width > 0) throw BadInput("give --size or --scale, not both");
    return rest;
}

// Turns the draw list into text so that two scenes can be compared cheaply; the workbench raises a
// picture's version only when this text changes. %g keeps six significant digits, so positions of
// 10 and 10.0000001 give the same key.
std::string scene_key(const kvhost::Scene& scene) {
    std::string key;
    for (const kvhost::DrawOp& op : scene.ops) {
        // Large enough: a %g takes at most 13 characters, which puts the longest entry under 100.
        char buf[160];
        std::snprintf(buf, sizeof buf, "%u %d %g %g %g %g %d;", op.bitmap, op.frame, op.x, op.y, op.angle, op.scale,
                      int(op.lit));
        key += buf;
    }
    return key;
}

std::string png_bytes(cairo_surface_t* surface) {
    // Cairo asks for a flush before its pixel memory is read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode a picture");
    }
    // Made before setjmp, like `out`: a jump back out of libpng runs no destructors, so the
    // objects must already stand where the throw below can destroy them.
    std::vector<unsigned char> row(size_t(w) * 4);
    // Returns 0 at first; a libpng error in any later call jumps back here with another value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode a picture");
    }
    // libpng takes a plain function pointer, so the lambda captures nothing and finds the output
    // string through the io pointer.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(bytes), length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The lightest compression and one fixed filter make encoding quick at the price of larger
    // files.
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, which cairo may make longer than the visible pixels.
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA.
            const uint32_t p = px[x];
            const uint32_t a = p >> 24;
            unsigned char* o = &row[size_t(x) * 4];
            // The shift runs 16, 8, 0, picking red, green and blue in the order PNG stores them.
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (p >> (16 - 8 * c)) & 0xff;
                // Undoes the premultiplication, with a / 2 added to round to nearest: v 64 at
                // alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and has
                // no colour to recover.
                o[c] = a == 0 ? 0 : static_cast<unsigned char>(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
            }
            o[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}


std::string png_of(kvhost::Gauge& g, bool night) {
    kvhost::RenderOptions o;
    o.night = night;
    Surface s(kvhost::render(g.scene(), g.module().bitmaps(), o));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot draw: ") + cairo_status_to_string(cairo_surface_status(s.get())));
    return png_bytes(s.get());
}

// Returns the size of the finished picture, after scaling and cropping.
std::pair<int32_t, int32_t> write_picture(Session& s, const PictureOptions& o, const std::string& path) {
    Surface p = picture(s, o);
    write_png(p.get(), path);
    return {cairo_image_surface_get_width(p.get()), cairo_image_surface_get_height(p.get())};
}

// Draws one frame for each value and joins them side by side into one strip. The frames share the
// session, so each starts from where the last one left the gauge.
void sweep(Session& s, const Setting& target, double from, double to, double step, const PictureOptions& o,
           const std::string& path) {
    // Asked before the frames are drawn, so a bad path fails at once rather than after the whole
    // sweep.
    check_output(path);
    if (!(step > 0)) throw BadInput("the sweep's step must be above 0");
    // The small addition makes up for division that falls just short: 0.3 / 0.1 is
    // 2.9999999999999996, and 0 to 0.3 by 0.1 must still give 4 frames. Equal ends give one frame,
    // and 0 to 10 by 4 stops at 8.
    const double frames_d = std::floor(std::fabs(to - from) / step + 1e-9) + 1;
    if (frames_d > 400) throw BadInput("the sweep has " + std::to_string(int64_t(frames_d)) + " frames; at most 400");
    const int frames = static_cast<int>(frames_d);
    // The step is given without a sign; this turns it towards `to`, so 10 to 0 by 5 gives 10, 5,
    // 0.
    const double dir = to >= from ? 1 : -1;
    constexpr int32_t kLabel = 16;  // a band under each frame naming its value
    std::vector<Surface> shots;
    std::vector<std::string> labels;
    for (int i = 0; i < frames; ++i) {
        Setting v = target;
        // Worked out from the index each time, so rounding errors do not add up along the sweep.
        v.value = from + dir * step * i;
        // Checked frame by frame: 0 to 2 by 0.5 is refused at its second value, 0.5.
        if (v.kind == Setting::kCell && !kvhost::cell_holds_double(v.name) && v.value != std::floor(v.value))
            throw BadInput("cell " + v.name + " holds integers: give whole numbers to sweep it");
        s.apply(v);
        settle(*s.gauge, 400);
        shots.push_back(picture(s, o));
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6g", v.value);
        labels.push_back(buf);
    }
    const int32_t w = cairo_image_surface_get_width(shots[0].get()), h = cairo_image_surface_get_height(shots[0].get());
    // The product is taken in 64 bits: 400 frames of 100 pixels make 40000, which is refused.
    if (int64_t(w) * frames > kMaxSide || h + kLabel > kMaxSide)
        throw BadInput("the strip would be wider than 32767 pixels: crop or scale the frames");
    Surface strip(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * frames, h + kLabel));
    cairo_t* cr = cairo_create(strip.get());
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (int i = 0; i < frames; ++i) {
        cairo_set_source_surface(cr, shots[i].get(), double(i) * w, 0);
        cairo_paint(cr);
        cairo_rectangle(cr, double(i) * w, h, w, kLabel);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        cairo_fill(cr);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, labels[i].c_str(), &ext);
        // Centres the ink of the label, not its advance: with a frame 100 wide, text 20 wide and a
        // bearing of 1, it starts 39 pixels in.
        cairo_move_to(cr, i * w + (w - ext.width) / 2 - ext.x_bearing, h + 12);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_show_text(cr, labels[i].c_str());
    }
    cairo_destroy(cr);
    write_png(strip.get(), path);
    std::printf("%d frames of %dx%d\n", frames, w, h);
}

}  // namespace kvpanel_tool
