// 8-bit palettized bitmaps: the one picture format the gauge modules carry.
//
// Every picture uses one fixed 256-entry palette. Index 0 is pure black, the
// host's transparent colour; nothing visible is ever quantised to it (visible
// black comes out near-black). The palette and the quantiser are fixed so the
// same drawing always gives the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace kvart {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The fixed palette: 0 pure black; 1..216 a 6x6x6 colour cube (its black
// corner lifted to near-black); 217..255 greys.
const std::vector<Rgb>& palette();
// Nearest palette index of a visible colour (never 0).
uint8_t nearest_index(Rgb c);

struct Image8 {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;  // top-down rows, one index per pixel
    std::vector<Rgb> colours;     // the palette (256 entries)

    uint8_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
    Rgb rgb(int32_t x, int32_t y) const { return colours[at(x, y)]; }
    bool transparent(int32_t x, int32_t y) const { return colours[at(x, y)] == Rgb{0, 0, 0}; }
};

// Quantises a cairo ARGB32 surface: pixels less than half covered become index
// 0 (transparent), the rest the nearest visible palette colour.
Image8 quantise(cairo_surface_t* surface);

// BITMAPFILEHEADER + BITMAPINFOHEADER (40 bytes), 8 bpp, 256 colours,
// bottom-up rows padded to 4 bytes.
std::vector<uint8_t> encode_bmp(const Image8& image);
// (Bitmaps are read back by the host's reader, host/bitmaps.h.)

std::optional<std::vector<uint8_t>> read_file(const std::string& path);
// Writes only when the content differs, so unchanged pictures keep their
// timestamps. Throws std::runtime_error on failure.
bool write_file_if_changed(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace kvart
