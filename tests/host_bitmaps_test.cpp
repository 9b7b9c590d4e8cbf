// Bitmap files and drawing of the stand-in host.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>

#include "host/bitmaps.h"
#include "host/host.h"
#include "host/render.h"

namespace {

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A BMP file: `bits` per pixel, a palette of `colours` (0x00RRGGBB) for 4 and 8
// bits, rows given top to bottom as palette indices or RGB values.
std::vector<uint8_t> bmp(int bits, int width, const std::vector<std::vector<uint32_t>>& rows,
                         const std::vector<uint32_t>& palette, bool top_down) {
    const int height = static_cast<int>(rows.size());
    const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    const size_t offset = 14 + 40 + palette.size() * 4;
    std::vector<uint8_t> b(offset + stride * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, static_cast<uint32_t>(offset));
    put32(b, 14, 40);
    put32(b, 18, width);
    put32(b, 22, static_cast<uint32_t>(top_down ? -height : height));
    put16(b, 26, 1);
    put16(b, 28, bits);
    put32(b, 46, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) put32(b, 54 + i * 4, palette[i]);
    for (int r = 0; r < height; ++r) {
        uint8_t* line = b.data() + offset + stride * (top_down ? r : height - 1 - r);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = rows[r][x];
            if (bits == 8) line[x] = static_cast<uint8_t>(v);
            if (bits == 4) line[x / 2] |= static_cast<uint8_t>(x % 2 ? v : v << 4);
            if (bits == 24) line[x * 3] = v & 0xFF, line[x * 3 + 1] = (v >> 8) & 0xFF, line[x * 3 + 2] = v >> 16;
        }
    }
    return b;
}

const std::vector<std::vector<uint32_t>> kIndices = {{0, 1, 2}, {3, 2, 1}};
const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
const std::vector<uint32_t> kExpected = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x00FF00, 0xFF0000};

TEST(Bitmaps, DecodesPalettedAndTrueColourFilesEitherWayUp) {
    const std::vector<std::vector<uint32_t>> rgb = {{0, 0xFF0000, 0x00FF00}, {0x0000FF, 0x00FF00, 0xFF0000}};
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"8-bit bottom-up", bmp(8, 3, kIndices, kPalette, false)},
        {"8-bit top-down", bmp(8, 3, kIndices, kPalette, true)},
        {"4-bit bottom-up", bmp(4, 3, kIndices, kPalette, false)},
        {"24-bit top-down", bmp(24, 3, rgb, {}, true)},
    };
    for (const auto& c : cases) {
        const auto b = kvhost::decode_bmp(c.file.data(), c.file.size());
        ASSERT_TRUE(b) << c.what;
        EXPECT_EQ(b->width, 3) << c.what;
        EXPECT_EQ(b->height, 2) << c.what;
        EXPECT_EQ(b->pixels, kExpected) << c.what;
    }
}

TEST(Bitmaps, BadOrTruncatedFilesCountAsMissing) {
    const std::vector<uint8_t> good = bmp(8, 3, kIndices, kPalette, false);
    auto with = [&](size_t at, uint32_t v, bool word32) {
        std::vector<uint8_t> b = good;
        word32 ? put32(b, at, v) : put16(b, at, v);
        return b;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"last row cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"not BM", with(0, 0x4142, false)},
        {"pixels past the end", with(10, 0xFFFFFFF0u, true)},
        {"pixels inside the palette", with(10, 20, true)},
        {"info header past the end", with(14, 0x7FFFFFFF, true)},
        {"zero width", with(18, 0, true)},
        {"huge width", with(18, 100000, true)},
        {"most negative height", with(22, 0x80000000u, true)},
        {"palette larger than 256", with(46, 1000, true)},
        {"compressed", with(30, 1, true)},
        {"16 bits", with(28, 16, false)},
    };
    for (const auto& c : cases) EXPECT_FALSE(kvhost::decode_bmp(c.file.data(), c.file.size())) << c.what;
    EXPECT_FALSE(kvhost::load_bmp(::testing::TempDir() + "/no-such-file.bmp"));
}

TEST(Bitmaps, PaletteIndexBeyondThePaletteIsBlack) {
    const auto file = bmp(8, 3, {{0, 1, 200}}, {0x000000, 0x123456}, true);
    const auto b = kvhost::decode_bmp(file.data(), file.size());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->pixels, (std::vector<uint32_t>{0, 0x123456, 0}));
}

// Draws the fixture gauges from files in a temporary art folder.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        std::filesystem::create_directories(art + "/korvan_fixture_elements");
        write(300, bmp(24, 200, std::vector<std::vector<uint32_t>>(150, std::vector<uint32_t>(200, 0x404040)), {}, true));
        // A needle 40 x 6 pointing right, pivot 5, 3; its first 5 columns black (clear).
        std::vector<std::vector<uint32_t>> needle(6, std::vector<uint32_t>(40, 0xFFFFFF));
        for (auto& row : needle)
            for (int x = 0; x < 5; ++x) row[x] = 0;
        write(301, bmp(24, 40, needle, {}, true));
        // The other needles but the clock's are all black: invisible.
        for (uint32_t id : {302, 304, 305}) write(id, bmp(24, 2, {{0, 0}, {0, 0}}, {}, true));
        host.art_dir = art;
    }
    ~RenderTest() override { std::filesystem::remove_all(art); }
    // The drum strip 410 (white, 20 x 300) behind its window 411 at 50, 50,
    // over a grey background 400: the window's left half black (closed), its
    // right half grey (open).
    void write_drum_behind_window() {
        write(400, bmp(24, 200, std::vector<std::vector<uint32_t>>(200, std::vector<uint32_t>(200, 0x404040)), {}, true));
        write(410, bmp(24, 20, std::vector<std::vector<uint32_t>>(300, std::vector<uint32_t>(20, 0xFFFFFF)), {}, true));
        std::vector<std::vector<uint32_t>> window(30, std::vector<uint32_t>(20, 0x808080));
        for (auto& row : window)
            for (int x = 0; x < 10; ++x) row[x] = 0;
        write(411, bmp(24, 20, window, {}, true));
    }
    void write(uint32_t id, const std::vector<uint8_t>& file) {
        std::ofstream(art + "/korvan_fixture_elements/" + std::to_string(id) + ".bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    static uint32_t pixel(cairo_surface_t* s, int x, int y) {
        const unsigned char* data = cairo_image_surface_get_data(s);
        return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] & 0xFFFFFF;
    }

    // One folder per test: tests of this fixture may run at once in separate processes.
    std::string art = ::testing::TempDir() + "/render-art-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    kvhost::Host host;
    kvhost::Module& module = host.load(KORVAN_TEST_MODULES_DIR "/korvan_fixture_elements.so");
};

TEST_F(RenderTest, GaugeTakesItsBackgroundSizeAndDrawsTurnedNeedlesAndPlaceholders) {
    kvhost::Gauge& g = module.gauge("needles");
    g.start();
    EXPECT_EQ(g.width(), 200);
    EXPECT_EQ(g.height(), 150);
    host.set_cell("fAirspeedVar", 25);  // 3 o'clock: the needle runs right from 100, 100
    host.set_cell("fClockVar", 30);    // 6 o'clock, a placeholder box reaching down
    g.update();
    const kvhost::Scene scene = g.scene();
    cairo_surface_t* s = kvhost::render(scene, module.bitmaps());
    ASSERT_EQ(cairo_image_surface_get_width(s), 200);
    EXPECT_EQ(pixel(s, 10, 10), 0x404040u);   // background
    EXPECT_EQ(pixel(s, 120, 100), 0xFFFFFFu);  // the needle's white shaft
    // The clock needle has no picture: its marked box runs down from the pivot.
    const uint32_t mark = pixel(s, 100, 130);
    EXPECT_GT(mark >> 16, (mark >> 8 & 0xFF) + 0x20) << std::hex << mark;  // magenta tint
    EXPECT_GT(mark & 0xFF, (mark >> 8 & 0xFF) + 0x20) << std::hex << mark;
    EXPECT_EQ(pixel(s, 130, 130), 0x404040u);
    cairo_surface_destroy(s);

    // At half size and at night the plain background dims; the scene is scaled.
    kvhost::RenderOptions night;
    night.width = 100;
    night.height = 75;
    night.night = true;
    s = kvhost::render(scene, module.bitmaps(), night);
    ASSERT_EQ(cairo_image_surface_get_width(s), 100);
    EXPECT_LT(pixel(s, 5, 5) & 0xFF, 0x40u);
    EXPECT_GT(pixel(s, 5, 5) & 0xFF, 0u);
    cairo_surface_destroy(s);
}

TEST_F(RenderTest, BlackPixelsOfABitmapLetWhatIsBelowShowThrough) {
    kvhost::Gauge& g = module.gauge("needles");
    g.start();
    host.set_cell("fAirspeedVar", 25);
    g.update();
    cairo_surface_t* s = kvhost::render(g.scene(), module.bitmaps());
    // The needle's first columns (black) lie left of the pivot: the background shows.
    EXPECT_EQ(pixel(s, 95, 100), 0x404040u);
    EXPECT_EQ(pixel(s, 106, 100), 0xFFFFFFu);
    cairo_surface_destroy(s);
    EXPECT_THROW(kvhost::render_png(g.scene(), module.bitmaps(), art + "/no/such/dir/x.png"), std::runtime_error);
}

TEST_F(RenderTest, AWindowMasksItsPictureAndIsNotPaintedItself) {
    write_drum_behind_window();
    kvhost::Gauge& g = module.gauge("moving");
    g.start();
    g.update();
    cairo_surface_t* s = kvhost::render(g.scene(), module.bitmaps());
    EXPECT_EQ(pixel(s, 55, 60), 0x404040u);  // closed part: the background, not the picture
    EXPECT_EQ(pixel(s, 65, 60), 0xFFFFFFu);  // open part: the picture, not the window's grey
    EXPECT_EQ(pixel(s, 65, 85), 0x404040u);  // below the window: nothing of the strip
    cairo_surface_destroy(s);
}

// A gauge drawn straight into a larger picture at its place (as a window
// places it, half size) paints what it paints on its own, its window mask
// included, and nothing outside its box.
TEST_F(RenderTest, AGaugeDrawnIntoAWindowAtItsPlaceMatchesItsOwnPicture) {
    write_drum_behind_window();
    kvhost::Gauge& g = module.gauge("moving");
    g.start();
    g.update();
    kvhost::RenderOptions half;
    half.width = 100;
    half.height = 100;
    cairo_surface_t* alone = kvhost::render(g.scene(), module.bitmaps(), half);
    cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
    cairo_t* cr = cairo_create(big);
    cairo_translate(cr, 120, 40);
    kvhost::render_into(cr, g.scene(), module.bitmaps(), half);
    cairo_destroy(cr);
    cairo_surface_flush(big);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(pixel(big, 120 + x, 40 + y), pixel(alone, x, y)) << x << "," << y;
    EXPECT_EQ(pixel(alone, 32, 30), 0xFFFFFFu);  // the strip through the open half of the window
    EXPECT_EQ(pixel(big, 119, 40), 0u);          // left of the box: untouched
    EXPECT_EQ(pixel(big, 220, 140), 0u);         // beyond it
    cairo_surface_destroy(big);
    cairo_surface_destroy(alone);
}

// The picture a renderer paints is made once and kept, and made again when
// another picture is installed under its id.
TEST(Bitmaps, SurfacesAreKeptUntilThePictureIsReplaced) {
    kvhost::BitmapSet set(::testing::TempDir() + "/no-such-art");
    EXPECT_EQ(set.surface(7), nullptr);
    set.put(7, kvhost::Bitmap{2, 1, {0x000000, 0xFF0000}});
    cairo_surface_t* s = set.surface(7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(set.surface(7), s);
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    EXPECT_EQ(row[0], 0u);  // black: transparent
    EXPECT_EQ(row[1], 0xFFFF0000u);
    set.put(7, kvhost::Bitmap{2, 1, {0x00FF00, 0x000000}});
    row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(set.surface(7)));
    EXPECT_EQ(row[0], 0xFF00FF00u);
    EXPECT_EQ(row[1], 0u);
}

}  // namespace
