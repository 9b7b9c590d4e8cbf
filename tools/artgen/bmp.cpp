/*
 * Turns a cairo surface into a palette-indexed image, encodes that as a BMP file in memory, and
 * writes byte buffers to disk when they differ from what is there. quantise sends each
 * sufficiently covered pixel through nearest_index, which searches the shared table from
 * palette(). encode_bmp then writes the image's own copy of that table with the indices.
 */
#include "bmp.h"

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kvart {

namespace {

constexpr int kCubeLevels = 6;
constexpr int kCubeStart = 1;
constexpr int kGreyStart = kCubeStart + kCubeLevels * kCubeLevels * kCubeLevels;  // 217
constexpr int kGreys = 256 - kGreyStart;                                          // 39
constexpr uint8_t kNearBlack = 8;

// Six levels from 0 to 5 give 0, 51, 102, 153, 204 and 255, so both ends of the channel are
// reached exactly.
uint8_t cube_level(int i) { return uint8_t(i * 51); }

std::vector<Rgb> make_palette() {
    std::vector<Rgb> p(256, Rgb{0, 0, 0});
    for (int r = 0; r < kCubeLevels; ++r)
        for (int g = 0; g < kCubeLevels; ++g)
            for (int b = 0; b < kCubeLevels; ++b)
                p[kCubeStart + (r * kCubeLevels + g) * kCubeLevels + b] = {cube_level(r), cube_level(g), cube_level(b)};
    // Without this lift the entry would equal index 0, and Image8::transparent, which compares
    // colours rather than indices, would report visible black as transparent.
    p[kCubeStart] = {kNearBlack, kNearBlack, kNearBlack};
    // Greys between the cube's steps, from dark to near-white.
    for (int i = 0; i < kGreys; ++i) {
        // Spreads the greys evenly from 16 to 250: i = 0 gives 16, i = 19 gives 133 and i = 38
        // gives 250.
        const uint8_t v = uint8_t(16 + (i * (250 - 16)) / (kGreys - 1));
        p[kGreyStart + i] = {v, v, v};
    }
    return p;
}

int dist2(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 2 * dr * dr + 4 * dg * dg + db * db;  // green weighs most to the eye
}

void put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
}  // namespace

const std::vector<Rgb>& palette() {
    static const std::vector<Rgb> p = make_palette();
    return p;
}

uint8_t nearest_index(Rgb c) {
    const auto& p = palette();
    // Rounds to the closest cube level: 25 gives 0, 26 gives 1 and 255 gives 5.
    auto level = [](uint8_t v) { return (v + 25) / 51; };
    // The distance is a sum over separate channels, so rounding each one finds the closest regular
    // cube entry without a search. Only the lifted corner breaks this and is checked at the end.
    int best = kCubeStart + (level(c.r) * kCubeLevels + level(c.g)) * kCubeLevels + level(c.b);
    int best_d = dist2(c, p[best]);
    for (int i = kGreyStart; i < 256; ++i) {
        const int d = dist2(c, p[i]);
        // The strict comparison keeps the earlier candidate on a tie, which makes the choice
        // repeatable.
        if (d < best_d) best = i, best_d = d;
    }
    // The near-black corner competes too (it is the cube's 0,0,0 entry).
    const int d = dist2(c, p[kCubeStart]);
    // For (26, 0, 0) red rounds up to 51 at distance 1250, but near-black is at 968 and wins.
    if (d < best_d) best = kCubeStart;
    return uint8_t(best);
}

Image8 quantise(cairo_surface_t* surface) {
    // Cairo may still hold pending drawing; it must be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);
    Image8 img;
    img.width = cairo_image_surface_get_width(surface);
    img.height = cairo_image_surface_get_height(surface);
    img.colours = palette();
    img.pixels.assign(size_t(img.width) * img.height, 0);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < img.height; ++y) {
        // The stride is in bytes and may exceed four times the width, so rows are located by it
        // and not by the width.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < img.width; ++x) {
            const uint32_t px = row[x];
            const uint32_t a = px >> 24;
            // Skipped pixels keep the 0 they were filled with. This also keeps a zero alpha out of
            // the division below.
            if (a < 128) continue;
            // Cairo stores colours premultiplied by alpha; this divides it out with rounding. With
            // a = 200, a stored 100 becomes (25500 + 100) / 200 = 128.
            auto un = [a](uint32_t v) { return uint8_t(std::min<uint32_t>(255, (v * 255 + a / 2) / a)); };
            const Rgb c{un((px >> 16) & 0xff), un((px >> 8) & 0xff), un(px & 0xff)};
            img.pixels[size_t(y) * img.width + x] = nearest_index(c);
        }
    }
    return img;
}

std::vector<uint8_t> encode_bmp(const Image8& image) {
    // Rounds the row up to a multiple of 4 bytes: width 5 takes 8, width 8 stays 8.
    const uint32_t row = (uint32_t(image.width) + 3) & ~3u;
    const uint32_t data_offset = 14 + 40 + 256 * 4;
    const uint32_t data_size = row * uint32_t(image.height);
    std::vector<uint8_t> out;
    out.reserve(data_offset + data_size);
    out.push_back('B');
    out.push_back('M');
    put32(out, data_offset + data_size);
    put32(out, 0);
    put32(out, data_offset);
    put32(out, 40);
    put32(out, uint32_t(image.width));
    put32(out, uint32_t(image.height));  // positive: bottom-up
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);  // BI_RGB
    put32(out, data_size);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 256);
    put32(out, 0);
    for (int i = 0; i < 256; ++i) {
        // A shorter colour table is filled up with black, because the pixel data offset assumes
        // 256 entries.
        const Rgb c = i < int(image.colours.size()) ? image.colours[i] : Rgb{0, 0, 0};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // The index is signed so that the loop can end after row 0.
    for (int32_t y = image.height - 1; y >= 0; --y) {
        const uint8_t* src = image.pixels.data() + size_t(y) * image.width;
        out.insert(out.end(), src, src + image.width);
        out.insert(out.end(), row - uint32_t(image.width), 0);
    }
    return out;
}

// A file that cannot be opened gives nullopt, while an empty one gives an empty vector.
std::optional<std::vector<uint8_t>> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool write_file_if_changed(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (auto old = read_file(path); old && *old == bytes) return false;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The new content goes to a neighbouring file first, so the throw below leaves the old file
    // untouched.
    const std::string tmp = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, path);
    return true;
}

}  // namespace kvart
