// The art generator's building blocks: the bitmap format and palette, the
// manifest rows, and the PE resource reader.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "host/bitmaps.h"
#include "tools/artgen/bmp.h"
#include "tools/artgen/manifest.h"
#include "tools/checker/pe_resources.h"

namespace {

kvart::Image8 pattern(int32_t w, int32_t h) {
    kvart::Image8 img;
    img.width = w, img.height = h;
    img.colours = kvart::palette();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) img.pixels.push_back(uint8_t((x * 7 + y * 13) % 256));
    return img;
}

TEST(ArtBitmap, RoundTripsEveryRowPaddingAndStoresRowsBottomUp) {
    for (int32_t w : {1, 2, 3, 4, 5, 17, 790}) {
        const auto img = pattern(w, 3);
        const auto bytes = kvart::encode_bmp(img);
        const size_t row = size_t((w + 3) / 4 * 4);
        EXPECT_EQ(bytes.size(), 14 + 40 + 1024 + row * 3) << w;
        // The first stored row is the picture's bottom row.
        EXPECT_EQ(bytes[14 + 40 + 1024], img.at(0, 2)) << w;
        // The host reads it back to the palette's colours, pixel for pixel.
        const auto back = kvhost::decode_bmp(bytes.data(), bytes.size());
        ASSERT_TRUE(back) << w;
        EXPECT_EQ(back->width, w);
        EXPECT_EQ(back->height, 3);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const kvart::Rgb c = img.rgb(x, y);
                ASSERT_EQ(back->at(x, y), uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b) << w << ": " << x << "," << y;
            }
    }
}

TEST(ArtBitmap, OnlyUncoveredPixelsBecomeTransparentBlack) {
    EXPECT_EQ(kvart::palette().size(), 256u);
    EXPECT_EQ(kvart::palette()[0], (kvart::Rgb{0, 0, 0}));
    // No visible colour, black included, ever lands on the transparent index.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                const uint8_t i = kvart::nearest_index({uint8_t(r), uint8_t(g), uint8_t(b)});
                ASSERT_NE(i, 0) << r << "," << g << "," << b;
                const kvart::Rgb c = kvart::palette()[i];
                EXPECT_LE(std::abs(c.r - r) + std::abs(c.g - g) + std::abs(c.b - b), 3 * 30) << r << "," << g << "," << b;
            }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 1);
    cairo_t* cr = cairo_create(s);
    const struct {
        double r, g, b, a;
        bool clear;
    } px[] = {{0, 0, 0, 0, true}, {0, 0, 0, 1, false}, {1, 1, 1, 0.3, true}, {1, 0.5, 0, 0.8, false}};
    for (int x = 0; x < 4; ++x) {
        cairo_set_source_rgba(cr, px[x].r, px[x].g, px[x].b, px[x].a);
        cairo_rectangle(cr, x, 0, 1, 1);
        cairo_fill(cr);
    }
    const auto img = kvart::quantise(s);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(img.transparent(x, 0), px[x].clear) << x;
    EXPECT_LT(img.rgb(1, 0).r, 16);  // visible black stays dark
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

TEST(ArtManifest, RowsCarryIdStyleSizeAndOptions) {
    const auto m = kvart::parse_manifest(
        "# comment\n"
        "\n"
        "1162 panel 1600x1200   # the upper panel\n"
        "1130 lamp 33x33 color=amber label=\"DC BUS # 1\"\n"
        "1090 knob up\n"
        "1200 drum 12x16 window=12x16\n",
        "t.art");
    ASSERT_EQ(m.rows.size(), 4u);
    const kvart::ArtRow* panel = m.find(1162);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->style, "panel");
    EXPECT_EQ(panel->size, (kvart::Size{1600, 1200}));
    EXPECT_EQ(m.find(1130)->option("label"), "DC BUS # 1");
    EXPECT_EQ(m.find(1130)->option("color"), "amber");
    EXPECT_FALSE(m.find(1090)->size);
    EXPECT_TRUE(m.find(1090)->has("up"));
    EXPECT_EQ(m.find(1200)->size_option("window"), (kvart::Size{12, 16}));
    EXPECT_EQ(m.find(1131), nullptr);
}

TEST(ArtManifest, BadRowsAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"1000 wheel 790x372\n1000 lamp\n", ":2: bitmap 1000 is listed twice"},
        {"\n1000 wheell\n", ":2: unknown style"},
        {"1000 lamp 33y33\n", ":1: bad size"},
        {"1000 lamp 0x33\n", ":1: bad size"},
        {"1000\n", ":1: a row needs"},
        {"x100 lamp\n", ":1: bad bitmap id"},
        {"1000 lamp label=\"open\n", ":1: unterminated quote"},
        {"1000 drum window=12\n", ":1: bad window size"},
        {"legend g \"Tip\"\n", ":1: a legend row needs"},
        {"legend g \"Tip\" \"T\" at=left\n", ":1: unknown legend option"},
        {"legend g \"Tip\" \"T\"\nlegend g \"Tip\" \"U\"\n", ":2: legend of 'Tip' given twice"},
        {"set lit=#ffeedd\n", ":1: bad colour ''"},
        {"set lit=ffeedq\n", ":1: bad colour"},
        {"set lit\n", ":1: set takes key=value"},
        {"caption g 1,2,3,4 \"T\" beside\n", ":1: a caption row needs"},
        {"caption g 1,2,3 \"T\"\n", ":1: bad caption box"},
    };
    for (const auto& c : cases) {
        try {
            kvart::parse_manifest(c.text, "m.art");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("m.art") + c.says), std::string::npos) << e.what();
        }
    }
}

TEST(ArtManifest, LegendRowsNameAControlItsWordsAndPositions) {
    const auto m = kvart::parse_manifest(
        "legend oh_up \"Generator 1 Switch\" \"GEN 1\" positions=OFF,\"TRIP NOW\",,ON  # four positions\n"
        "legend oh_up \"Booster Off Light\" -\n"
        "legend * \"Crossfeed Primer Button\" \"PRIME\"\n"
        "legend oh_dn \"Crossfeed Primer Button\" \"PRIMER\"\n"
        "set lit=FAE8C4 night=iNightVar\n"
        "1000 lamp 33x33\n"
        "caption 1 174,548,116,22 \"FUEL FLOW\" inside\n"
        "caption 1 110,98,60,26 \"TORQUE\"\n",
        "m.art");
    ASSERT_EQ(m.legends.size(), 6u);
    // Captions: a box no control marks, named beside it or (inside) in it.
    EXPECT_TRUE(m.legends[4].caption && m.legends[4].inside);
    EXPECT_EQ(m.legends[4].text, "FUEL FLOW");
    EXPECT_EQ(m.legends[4].w, 116);
    EXPECT_TRUE(m.legends[5].caption && !m.legends[5].inside);
    const kvart::LegendRow* gen = m.legend("oh_up", "Generator 1 Switch");
    ASSERT_TRUE(gen);
    EXPECT_EQ(gen->text, "GEN 1");
    EXPECT_EQ(gen->positions, (std::vector<std::string>{"OFF", "TRIP NOW", "", "ON"}));
    EXPECT_EQ(m.legend("oh_dn", "Generator 1 Switch"), nullptr);  // the row names its gauge
    ASSERT_TRUE(m.legend("oh_up", "Booster Off Light"));
    EXPECT_EQ(m.legend("oh_up", "Booster Off Light")->text, "");  // - : no legend
    // A row for the gauge itself wins over one for every gauge.
    EXPECT_EQ(m.legend("oh_up", "Crossfeed Primer Button")->text, "PRIME");
    EXPECT_EQ(m.legend("oh_dn", "Crossfeed Primer Button")->text, "PRIMER");
    EXPECT_EQ(m.setting("lit"), "FAE8C4");
    EXPECT_EQ(m.setting("night"), "iNightVar");
    EXPECT_EQ(kvart::parse_colour(m.setting("lit")), (std::array<uint8_t, 3>{0xfa, 0xe8, 0xc4}));
    EXPECT_TRUE(m.find(1000));
}

TEST(ArtManifest, EveryCheckedInManifestParses) {
    for (const auto& e : std::filesystem::directory_iterator(KORVAN_ART_MANIFESTS)) {
        if (e.path().extension() != ".art") continue;
        EXPECT_NO_THROW(kvart::load_manifest(KORVAN_ART_MANIFESTS, e.path().stem().string())) << e.path();
    }
}

TEST(ArtPeReader, MalformedImagesAreRefusedNotFollowed) {
    // A minimal PE32 header whose resource directory points past the file.
    std::vector<uint8_t> pe(512, 0);
    pe[0] = 'M', pe[1] = 'Z', pe[0x3c] = 0x80;
    pe[0x80] = 'P', pe[0x81] = 'E';
    pe[0x84 + 2] = 1;     // one section
    pe[0x84 + 16] = 224;  // optional header size
    const size_t opt = 0x84 + 20;
    pe[opt] = 0x0b, pe[opt + 1] = 0x01;
    pe[opt + 92] = 16;                              // data directories
    pe[opt + 96 + 17] = 0x10;                       // resource RVA 0x1000
    pe[opt + 96 + 20] = 0x40;                       // size 0x40
    const size_t sec = opt + 224;
    pe[sec + 9] = 0x10, pe[sec + 13] = 0x10;        // virtual size 0x1000 at RVA 0x1000
    pe[sec + 17] = 0x10, pe[sec + 21] = 0x10;       // 0x1000 raw bytes at file offset 0x1000: beyond the file
    std::string why;
    EXPECT_FALSE(kvpe::read_pe_resources(pe, &why));
    EXPECT_FALSE(why.empty());
    // The same image with its section inside the file and a directory that
    // points to itself as a subdirectory: a loop, refused.
    pe[sec + 17] = 0x01, pe[sec + 21] = 0x01;       // 0x100 raw bytes at 0x100
    pe[sec + 16] = 0, pe[sec + 20] = 0;
    pe.resize(0x200);
    pe[0x100 + 14] = 1;                             // one id entry
    pe[0x100 + 16] = 2;                             // type 2
    pe[0x100 + 23] = 0x80;                          // subdirectory at offset 0: itself
    EXPECT_FALSE(kvpe::read_pe_resources(pe, &why));
    std::vector<uint8_t> not_pe = {'M', 'Z'};
    EXPECT_FALSE(kvpe::read_pe_resources(not_pe));
}

}  // namespace
