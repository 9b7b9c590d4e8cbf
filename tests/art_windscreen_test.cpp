// The main panels cover the screen, so above their glare shields they are the
// windscreen: the drawn backgrounds (the day face and every frame of the night
// overlay) are clear there, and no part of the gauge, no mouse or tooltip box
// and no legend lies on the glass or the coaming but on a mount (the compass
// on its plate).
#include <gtest/gtest.h>

#include <set>

#include "tests/art_support.h"
#include "tools/artgen/layout.h"
#include "tools/artgen/manifest.h"

namespace {

using kvart::Box;

std::string where(const Box& b) {
    return "(" + std::to_string(int(b.x)) + "," + std::to_string(int(b.y)) + " " + std::to_string(int(b.w)) + "x" +
           std::to_string(int(b.h)) + ")";
}

TEST(ArtWindscreen, TheMainPanelsAreClearAboveTheGlareShieldByDayAndAtNight) {
    const auto modules = kvtest::built_modules();
    std::set<std::string> with_windscreen;
    for (const std::string& name : modules) {
        SCOPED_TRACE(name);
        const kvart::Manifest manifest = kvart::load_manifest(kvtest::manifest_dir(), name);
        kvhost::Host host;
        kvhost::Module& module = host.load(kvhost::Host::modules_dir() + "/" + name + ".so");
        for (kvhost::Gauge* g : module.gauges()) {
            const kv::ElementHeader* root = g->root();
            if (!root) continue;
            const auto face = kvtest::drawn_picture(name, root->bitmap);
            if (!face) continue;
            const kvart::Windscreen screen = kvart::windscreen_of(manifest.find(root->bitmap), face->width);
            if (!screen.present()) continue;
            SCOPED_TRACE(std::string("gauge ") + g->name());
            ASSERT_EQ(root->x, 0);
            ASSERT_EQ(root->y, 0);
            with_windscreen.insert(name + "!" + g->name());
            // The day face and every frame of a lit overlay covering it.
            std::vector<std::pair<uint32_t, kvart::Image8>> faces{{root->bitmap, *face}};
            for (auto [e, depth] : g->elements()) {
                if (e->kind != kv::kIcon || e->x != 0 || e->y != 0) continue;
                const uint32_t frames = std::max(1u, reinterpret_cast<const kv::IconElement*>(e)->frames);
                for (uint32_t k = 0; k < frames; ++k)
                    if (auto img = kvtest::drawn_picture(name, e->bitmap + k);
                        img && img->width == face->width && img->height == face->height)
                        faces.push_back({e->bitmap + k, *img});
            }
            EXPECT_GE(faces.size(), 2u) << "no night overlay found";
            for (const auto& [id, img] : faces) {
                size_t glass = 0, opaque = 0;
                for (int32_t y = 0; y < img.height; ++y)
                    for (int32_t x = 0; x < img.width; ++x)
                        if (screen.glass(x, y)) ++glass, opaque += !img.transparent(x, y);
                EXPECT_EQ(opaque, 0u) << "bitmap " << id << ": opaque pixels on the windscreen's glass";
                // Most of what lies above the glare shield is glass.
                EXPECT_GT(double(glass), 0.8 * img.width * screen.glare) << "bitmap " << id;
            }
            for (const kvtest::Shape& s : kvtest::pictures_of(*g, name))
                EXPECT_FALSE(screen.blocks(s.box)) << s.what << " " << where(s.box) << " lies on the windscreen";
            for (const auto& a : g->areas()) {
                const Box b{double(a.x), double(a.y), double(a.width), double(a.height)};
                if (a.width == 0 && a.height == 0) continue;
                EXPECT_FALSE(screen.blocks(b)) << "mouse area " << where(b) << " lies on the windscreen";
            }
            for (const auto& t : g->tooltip_areas()) {
                const Box b{double(t.x), double(t.y), double(t.width), double(t.height)};
                if (t.width == 0 && t.height == 0) continue;
                EXPECT_FALSE(screen.blocks(b)) << "tooltip box " << where(b) << " lies on the windscreen";
            }
        }
        // The legends and dial faces the layout placed.
        const kvart::Plan plan = kvart::plan_module(module, manifest);
        for (const kvart::GaugeLayout& l : plan.layouts) {
            kvhost::Gauge& g = module.gauge(l.gauge);
            auto face = plan.pictures.find(g.root()->bitmap);
            if (face == plan.pictures.end()) continue;
            const kvart::Windscreen screen = kvart::windscreen_of(face->second.row, face->second.size.width);
            if (!screen.present()) continue;
            for (const kvart::Legend& legend : l.legends)
                EXPECT_FALSE(screen.blocks(legend.box)) << "legend " << legend.text << " lies on the windscreen";
            for (const kvart::Numeral& n : l.numerals)
                EXPECT_FALSE(screen.blocks(n.box)) << "numeral " << n.text << " lies on the windscreen";
            for (const Box& f : l.faces) EXPECT_FALSE(screen.blocks(f)) << "dial face " << where(f) << " lies on the windscreen";
        }
    }
    // Both pilots' main panels have one.
    EXPECT_TRUE(with_windscreen.count("korvan_left!Main"));
    EXPECT_TRUE(with_windscreen.count("korvan_right!Main"));
}

// The geometry the generator and this test share: glass between the posts,
// under the header rail, beside the mount and its stem; the coaming blocks
// words too.
TEST(ArtWindscreen, GlassLiesBetweenTheFrameAndBlocksAllButTheMounts) {
    const kvart::Manifest m = kvart::parse_manifest(
        "1000 panel 400x300 windscreen=100 posts=\"0,10 200,10\" mount=250,30,40,30\n", "t.art");
    const kvart::Windscreen s = kvart::windscreen_of(m.find(1000), 400);
    ASSERT_TRUE(s.present());
    EXPECT_TRUE(s.glass(100, 50));
    EXPECT_FALSE(s.glass(100, 5)) << "header rail";
    EXPECT_FALSE(s.glass(5, 50)) << "post";
    EXPECT_FALSE(s.glass(205, 50)) << "post";
    EXPECT_FALSE(s.glass(260, 40)) << "mount";
    EXPECT_FALSE(s.glass(270, 20)) << "the mount's stem";
    EXPECT_TRUE(s.glass(255, 20)) << "beside the stem";
    EXPECT_FALSE(s.glass(100, 100)) << "below the glare shield's edge";
    EXPECT_TRUE(s.blocks({100, 102, 10, 5})) << "on the coaming";
    EXPECT_FALSE(s.blocks({100, 120, 10, 5}));
    EXPECT_FALSE(s.blocks({255, 35, 20, 10})) << "on the mount";
    EXPECT_TRUE(s.blocks({255, 55, 20, 10})) << "half off the mount";
    // No windscreen without the option; a malformed one is refused.
    EXPECT_FALSE(kvart::windscreen_of(kvart::parse_manifest("1000 panel 400x300\n", "t.art").find(1000), 400).present());
    EXPECT_THROW(kvart::windscreen_of(kvart::parse_manifest("1000 panel 400x300 windscreen=100 posts=\"0\"\n", "t.art").find(1000), 400),
                 std::runtime_error);
    EXPECT_THROW(kvart::windscreen_of(kvart::parse_manifest("1000 panel 400x300 windscreen=0\n", "t.art").find(1000), 400),
                 std::runtime_error);
}

}  // namespace
