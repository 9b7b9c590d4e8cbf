// Gauge pictures: device-independent bitmap files read from the art folder.
//
// A module's pictures live in `<art dir>/<module name>/<id>.bmp`. Files are
// decoded defensively: anything short, inconsistent or of an unsupported
// format counts as missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace kvhost {

struct Bitmap {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom

    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Largest side accepted, so a hostile header cannot ask for gigabytes.
inline constexpr int32_t kMaxBitmapSide = 16384;

// Decodes a BMP file image (file header + info header; 1, 4, 8, 24 or 32 bits,
// uncompressed, bottom-up or top-down). nullopt for anything else.
std::optional<Bitmap> decode_bmp(const uint8_t* data, size_t size);
std::optional<Bitmap> load_bmp(const std::string& path);

// The art folder: $KORVAN_ART_DIR, else the build's own art folder.
std::string default_art_dir();

// One module's pictures by resource id, read on first use and kept.
class BitmapSet {
public:
    explicit BitmapSet(std::string dir) : dir_(std::move(dir)) {}

    const std::string& dir() const { return dir_; }
    // The picture, or null when the module has none under that id.
    const Bitmap* find(uint32_t id);
    // Installs a picture in memory (tests, generated art).
    void put(uint32_t id, Bitmap bitmap);
    // The picture as the renderer paints it (render.cpp): an ARGB32 surface,
    // black transparent, made on first use and kept with the set; null when
    // there is no picture under that id.
    cairo_surface_t* surface(uint32_t id);
    // Reads every picture of the folder and makes its surface now (render.cpp,
    // with the surfaces; the 32-bit counting build has neither), so that
    // the first drawing of any gauge of the module finds them ready.
    void prepare();

private:
    std::string dir_;
    std::map<uint32_t, std::optional<Bitmap>> cache_;
    std::map<uint32_t, std::shared_ptr<cairo_surface_t>> surfaces_;
};

}  // namespace kvhost
