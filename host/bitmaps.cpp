/*
 * Turns BMP file images into top-down arrays of 0x00RRGGBB pixels and keeps a module's pictures by
 * id. The loader reads a whole file into memory and hands it to the decoder, which checks the
 * header, palette and pixel ranges against the size before it reads a pixel. Failures come back as
 * an empty optional, and the picture set caches that result too, so callers of its lookup see a
 * null pointer.
 */
#include "bitmaps.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kvhost {

namespace {

// Built byte by byte, low byte first, so the data needs no alignment and the result does not
// depend on the machine's byte order.
uint32_t u16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t u32(const uint8_t* p) { return u16(p) | u16(p + 2) << 16; }
int32_t s32(const uint8_t* p) { return static_cast<int32_t>(u32(p)); }

constexpr size_t kFileHeader = 14;
constexpr uint32_t kBiRgb = 0;

}  // namespace

std::optional<Bitmap> decode_bmp(const uint8_t* data, size_t size) {
    // The 14 + 40 = 54 bytes required here cover every fixed header field read below.
    if (!data || size < kFileHeader + 40 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    // Offsets and sizes from the file are held in 64 bits, so the sums in the range checks cannot
    // wrap and pass by mistake.
    const uint64_t pixel_offset = u32(data + 10);
    const uint8_t* info = data + kFileHeader;
    const uint64_t info_size = u32(info);
    if (info_size < 40 || kFileHeader + info_size > size) return std::nullopt;
    const int32_t width = s32(info + 4);
    const int32_t raw_height = s32(info + 8);
    const uint32_t planes = u16(info + 12);
    const uint32_t bits = u16(info + 14);
    const uint32_t compression = u32(info + 16);
    uint64_t colours = u32(info + 32);
    if (planes != 1 || compression != kBiRgb) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    // This value has no positive counterpart in 32 bits, so it must be refused before the negation
    // below.
    if (raw_height == INT32_MIN) return std::nullopt;
    const bool top_down = raw_height < 0;
    const int32_t height = top_down ? -raw_height : raw_height;
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return std::nullopt;

    // The palette follows the info header: 4 bytes (blue, green, red, 0) a colour.
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        // A count of zero stands for the full palette of the depth, for example 16 colours at 4
        // bits.
        if (colours == 0) colours = 1u << bits;
        if (colours > 256) return std::nullopt;
        const uint64_t start = kFileHeader + info_size;
        if (start + colours * 4 > size || start + colours * 4 > pixel_offset) return std::nullopt;
        for (uint64_t i = 0; i < colours; ++i) {
            const uint8_t* c = data + start + i * 4;
            palette.push_back(uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0]);
        }
    }

    // Rows are padded to whole 4-byte words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
    if (pixel_offset < kFileHeader + info_size || pixel_offset + stride * uint64_t(height) > size)
        return std::nullopt;

    Bitmap bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.pixels.resize(size_t(width) * height);
    for (int32_t row = 0; row < height; ++row) {
        // In a bottom-up file the first stored row is the lowest: with height 3, row 0 goes to y =
        // 2.
        const int32_t y = top_down ? row : height - 1 - row;
        const uint8_t* line = data + pixel_offset + stride * uint64_t(row);
        uint32_t* out = bmp.pixels.data() + size_t(y) * width;
        for (int32_t x = 0; x < width; ++x) {
            uint32_t index = 0;
            switch (bits) {
                // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by
                // 5.
                case 1: index = (line[x / 8] >> (7 - x % 8)) & 1; break;
                case 4: index = (line[x / 2] >> (x % 2 ? 0 : 4)) & 0xF; break;
                case 8: index = line[x]; break;
                case 24: {
                    const uint8_t* p = line + size_t(x) * 3;
                    out[x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                    // Continues the pixel loop, not the switch, so the palette lookup below cannot
                    // overwrite the colour just stored.
                    continue;
                }
                case 32: {
                    const uint8_t* p = line + size_t(x) * 4;
                    out[x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                    continue;
                }
            }
            // An index past the palette is bad data; it draws as black (clear).
            out[x] = index < palette.size() ? palette[index] : 0;
        }
    }
    return bmp;
}

std::optional<Bitmap> load_bmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    // A failed tellg gives -1, which the length test below turns away along with empty files.
    const std::streamoff length = in.tellg();
    // A legal bitmap of the largest accepted size stays far below this.
    if (length <= 0 || length > (std::streamoff(1) << 31)) return std::nullopt;
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return std::nullopt;
    return decode_bmp(bytes.data(), bytes.size());
}

std::string default_art_dir() {
    if (const char* dir = std::getenv("KORVAN_ART_DIR"); dir && *dir) return dir;
#ifdef KORVAN_DEFAULT_ART_DIR
    return KORVAN_DEFAULT_ART_DIR;
#else
    return "build/native/art";
#endif
}

// A missing or bad file is cached as an empty entry, so it is tried only once. Map nodes do not
// move, so a returned pointer stays valid while other ids are added, but a put under the same id
// changes the picture it points to.
const Bitmap* BitmapSet::find(uint32_t id) {
    auto it = cache_.find(id);
    if (it == cache_.end())
        it = cache_.emplace(id, load_bmp(dir_ + "/" + std::to_string(id) + ".bmp")).first;
    return it->second ? &*it->second : nullptr;
}

void BitmapSet::put(uint32_t id, Bitmap bitmap) {
    cache_[id] = std::move(bitmap);
    // The surface was made from the old pixels and would otherwise go on being drawn.
    surfaces_.erase(id);
}

}  // namespace kvhost
