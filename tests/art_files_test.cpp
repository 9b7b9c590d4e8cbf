// The drawn pictures of every built module: each bitmap id the records name is
// a valid 8-bit BMP of the size the manifest gives, and each Windows module
// carries them all as bitmap resources.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "host/host.h"
#include "tests/art_support.h"
#include "tools/artgen/bmp.h"
#include "tools/artgen/layout.h"
#include "tools/artgen/manifest.h"
#include "tools/checker/pe_resources.h"

namespace {

namespace fs = std::filesystem;

using kvtest::art_dir;
using kvtest::built_modules;
using kvtest::manifest_dir;

// Every id the records name, with the size the manifest fixes for it (0x0
// where it fixes none), read straight from the records: element bitmaps, icon
// frames, moving-image and sprite windows.
std::map<uint32_t, kvart::Size> named_ids(kvhost::Module& module, const kvart::Manifest& m) {
    // emplace keeps the first size stored under an id, so when two elements share a picture the
    // one met first decides which size is checked.
    std::map<uint32_t, kvart::Size> ids;
    // Looks up the row of the base id only. Extra icon frames and the window picture have no
    // lookup of their own, so their callers pass the base id too.
    auto fixed = [&](uint32_t base, bool window) -> kvart::Size {
        const kvart::ArtRow* row = m.find(base);
        if (!row) return {};
        // An explicit window option wins. Without one, a drum's own size stands for its window,
        // and any other style leaves the size open as 0x0.
        if (window) return row->size_option("window").value_or(row->style == "drum" && row->size ? *row->size : kvart::Size{});
        if (row->style == "drum") return {};  // the strip's height follows the range
        return row->size.value_or(kvart::Size{});
    };
    for (kvhost::Gauge* g : module.gauges())
        for (auto [e, depth] : g->elements()) {
            const uint32_t b = e->bitmap;
            switch (e->kind) {
                case kv::kIcon: {
                    // Frames use consecutive ids, and a count of 0 still names one picture. With
                    // base 1130 and 3 frames the ids are 1130, 1131 and 1132, all held to the size
                    // in row 1130.
                    const uint32_t n = reinterpret_cast<kv::IconElement*>(e)->frames;
                    for (uint32_t k = 0; k < std::max(n, 1u); ++k) ids.emplace(b + k, fixed(b, false));
                    break;
                }
                case kv::kMovingImage:
                case kv::kSprite:
                    // These kinds name two pictures: the moving one at b and its window at b + 1.
                    // Both sizes come from row b, so a drum's strip stays unchecked while its
                    // window is held to a size.
                    ids.emplace(b, fixed(b, false));
                    ids.emplace(b + 1, fixed(b, true));
                    break;
                default:
                    // An invisible sizing background may share its id with an icon frame: either size holds.
                    ids.emplace(b, fixed(b, false));
            }
        }
    return ids;
}

// Works from the loaded module's records towards the files on disk. A missing or undecodable
// picture ends the whole test, while a wrong size or header is recorded and the loop goes on.
TEST(ArtFiles, EveryNamedBitmapOfEveryBuiltModuleIsAValidPictureOfItsSize) {
    const auto modules = built_modules();
    ASSERT_FALSE(modules.empty()) << "no module in " << kvhost::Host::modules_dir();
    for (const std::string& name : modules) {
        SCOPED_TRACE(name);
        kvhost::Host host;
        kvhost::Module& module = host.load(kvhost::Host::modules_dir() + "/" + name + ".so");
        const kvart::Manifest manifest = kvart::load_manifest(manifest_dir(), name);
        const auto ids = named_ids(module, manifest);
        // Without any id the loop below would pass without checking a thing.
        EXPECT_FALSE(ids.empty());
        for (const auto& [id, size] : ids) {
            const std::string path = art_dir() + "/" + name + "/" + std::to_string(id) + ".bmp";
            const auto bytes = kvart::read_file(path);
            ASSERT_TRUE(bytes) << "missing " << path;
            std::string why;
            const auto image = kvtest::decode_bmp(*bytes, &why);
            ASSERT_TRUE(image) << path << ": " << why;
            // 8 bits, 256 colours, the 40-byte info header, bottom-up rows.
            EXPECT_EQ((*bytes)[14], 40) << path;
            // Bytes 22 to 25 hold the height as a signed little-endian number, and a positive
            // value means bottom-up rows. A height of 372 is stored as 0x74, 0x01, 0, 0.
            EXPECT_GT(int32_t((*bytes)[22] | (*bytes)[23] << 8 | (*bytes)[24] << 16 | (*bytes)[25] << 24), 0) << path;
            // A width of 0 means the manifest fixes no size, so only the format has been checked.
            if (size.width > 0) {
                EXPECT_EQ(image->width, size.width) << path;
                EXPECT_EQ(image->height, size.height) << path;
            }
        }
        // The resource script names exactly these pictures.
        const auto rc = kvart::read_file(art_dir() + "/" + name + "/" + name + ".rc");
        ASSERT_TRUE(rc);
        const std::string text(rc->begin(), rc->end());
        // The leading line break ties the match to the start of a line, so id 130 cannot be found
        // inside the entry for 1130.
        for (const auto& [id, size] : ids)
            EXPECT_NE(text.find("\n" + std::to_string(id) + " BITMAP \"" + std::to_string(id) + ".bmp\""),
                      std::string::npos)
                << id;
    }
}

// Where a tabled needle of a gauge sweeps: its pivot and the radii its
// picture covers, from where the picture starts to its tip.
struct Sweep {
    // The pivot is in gauge coordinates and both radii are in pixels from it.
    double x, y, inner, outer;
};
std::vector<Sweep> sweeps(kvhost::Gauge& g, const std::string& dir) {
    std::vector<Sweep> out;
    for (auto [e, depth] : g.elements()) {
        // The cast by itself reads nothing. The kind is tested before the table on the next line,
        // so needle fields are read only from real needles.
        const auto* n = reinterpret_cast<const kv::NeedleElement*>(e);
        if (e->kind != kv::kNeedle || !n->table) continue;
        const auto bytes = kvart::read_file(dir + "/" + std::to_string(e->bitmap) + ".bmp");
        const auto img = bytes ? kvtest::decode_bmp(*bytes) : std::nullopt;
        // offset_x is the pivot's column within the picture. At width 60 and offset 6 the pivot
        // lies inside, giving radii 0 to 54; at offset -10 the picture starts away from the pivot,
        // giving 10 to 70.
        if (img) out.push_back({double(e->x), double(e->y), std::max(0.0, -double(e->offset_x)),
                                double(img->width - e->offset_x)});
    }
    return out;
}

// Needles and icons show the panel through everything outside their shape;
// faces cover their whole rectangle (but a windscreen's glass), except that a face drawn over the
// needles (manifest option `over`) is open exactly where they sweep.
TEST(ArtFiles, TransparencyFollowsTheKindOfPicture) {
    for (const std::string& name : built_modules()) {
        SCOPED_TRACE(name);
        kvhost::Host host;
        kvhost::Module& module = host.load(kvhost::Host::modules_dir() + "/" + name + ".so");
        const kvart::Manifest manifest = kvart::load_manifest(manifest_dir(), name);
        std::set<uint32_t> checked;
        for (kvhost::Gauge* g : module.gauges())
            for (auto [e, depth] : g->elements()) {
                // Each id is judged once per module, by the first element that names it.
                if (!checked.insert(e->bitmap).second) continue;
                const bool needle = e->kind == kv::kNeedle;
                // A hidden static image is not a face, so nothing is asked of its pixels.
                const bool face = e->kind == kv::kStaticImage && !(e->image_flags & kv::kHidden);
                if (!needle && !face) continue;
                const auto bytes = kvart::read_file(art_dir() + "/" + name + "/" + std::to_string(e->bitmap) + ".bmp");
                ASSERT_TRUE(bytes);
                const auto img = kvtest::decode_bmp(*bytes);
                ASSERT_TRUE(img);
                const kvart::ArtRow* row = manifest.find(e->bitmap);
                if (face && row && row->has("over")) {
                    // Only needles of the gauge that holds this face count. If none could be read,
                    // no opening could be justified, so an empty list is itself a failure.
                    const auto open = sweeps(*g, art_dir() + "/" + name);
                    EXPECT_FALSE(open.empty()) << "face " << e->bitmap << " lies over no needle";
                    size_t clear = 0, stray = 0;
                    for (int32_t y = 0; y < img->height; ++y)
                        for (int32_t x = 0; x < img->width; ++x) {
                            if (!img->transparent(x, y)) continue;
                            ++clear;
                            bool swept = false;
                            for (const Sweep& s : open) {
                                // Adding the face's position turns picture pixels into gauge
                                // coordinates. Pixel (45, 5) of a face at (200, 160) is gauge
                                // point (245, 165), which is 30 from a pivot at (245, 195).
                                const double r = std::hypot(x + e->x - s.x, y + e->y - s.y);
                                // One needle reaching the pixel is enough, with 2 pixels of slack
                                // at either end. Only the distance is tested, not the angle, so
                                // the whole ring around the pivot counts as swept.
                                swept = swept || (r >= s.inner - 2 && r <= s.outer + 2);
                            }
                            stray += !swept;
                        }
                    EXPECT_GT(clear, 0u) << "face " << e->bitmap << " hides the needles under it";
                    EXPECT_EQ(stray, 0u) << "face " << e->bitmap << " is open outside the needles' sweep";
                    // An open face must not reach the check below, which demands a face without
                    // clear pixels.
                    continue;
                }
                // A main panel's windscreen is clear glass.
                const kvart::Windscreen screen = kvart::windscreen_of(manifest.find(e->bitmap), img->width);
                // Glass pixels are left out of the count, so a windscreen does not make its panel
                // fail as see-through.
                size_t clear = 0;
                for (int32_t y = 0; y < img->height; ++y)
                    for (int32_t x = 0; x < img->width; ++x) clear += img->transparent(x, y) && !screen.glass(x, y);
                if (face) {
                    EXPECT_EQ(clear, 0u) << "face " << e->bitmap << " has see-through pixels";
                } else {
                    EXPECT_GT(clear, 0u) << "needle " << e->bitmap << " fills its whole rectangle";
                    // The tip points to the right edge, as the radii in sweeps assume, so both
                    // corners on that side must lie outside the needle's shape.
                    EXPECT_TRUE(img->transparent(img->width - 1, 0)) << "needle " << e->bitmap;
                    EXPECT_TRUE(img->transparent(img->width - 1, img->height - 1)) << "needle " << e->bitmap;
                }
            }
    }
}

// Each unlit picture is paired with the lit one at the next id: 1000 with 1001, and 1002 with
// 1003.
TEST(ArtFiles, WheelPicturesAreMostlyClearAroundTheYokesAndLitDiffers) {
    const std::string dir = art_dir() + "/korvan_wheel/";
    for (uint32_t unlit : {1000u, 1002u}) {
        const auto day = kvtest::decode_bmp(kvart::read_file(dir + std::to_string(unlit) + ".bmp").value());
        const auto lit = kvtest::decode_bmp(kvart::read_file(dir + std::to_string(unlit + 1) + ".bmp").value());
        ASSERT_TRUE(day && lit);
        // The loops below run over these literal numbers, so a picture of another size has to stop
        // the test here.
        ASSERT_EQ(day->width, 790);
        ASSERT_EQ(day->height, 372);
        size_t clear = 0, differ = 0, shape_moved = 0;
        for (int32_t y = 0; y < 372; ++y)
            for (int32_t x = 0; x < 790; ++x) {
                clear += day->transparent(x, y);
                differ += !(day->rgb(x, y) == lit->rgb(x, y));
                // Counts pixels clear in one picture and covered in the other, which shows a
                // change of outline apart from a change of colour.
                shape_moved += day->transparent(x, y) != lit->transparent(x, y);
            }
        // That is 293880 pixels. More than 146940 but fewer than 279186 must be clear, more than
        // 5877 must change colour, and fewer than 2938 may change between clear and covered.
        const size_t all = 790 * 372;
        EXPECT_GT(clear, all / 2) << unlit << ": the panel must show around the wheels";
        EXPECT_LT(clear, all * 95 / 100) << unlit << ": the wheels must be there";
        EXPECT_GT(differ, all / 50) << unlit << ": the lit picture must look lit";
        EXPECT_LT(shape_moved, all / 100) << unlit << ": lit and unlit show the same wheels";
    }
    // Each seat sees its own wheel: the two gauges' pictures differ.
    const auto main = kvart::read_file(dir + "1000.bmp"), right = kvart::read_file(dir + "1002.bmp");
    EXPECT_NE(main, right);
}

// --- Windows modules ----------------------------------------------------------

std::string gau_dir() { return KORVAN_GAU_DIR; }

TEST(ArtResources, EachGauHoldsEveryPictureAsABitmapResource) {
    if (!fs::exists(gau_dir())) {
        // The variable only has to be set, whatever its value, to turn a missing Windows build
        // from a skip into a failure.
        if (std::getenv("KORVAN_REQUIRE_GAU")) FAIL() << "no Windows build in " << gau_dir();
        GTEST_SKIP() << "the Windows build (" << gau_dir()
                     << ") is absent: build the windows preset to check the .gau resources";
    }
    size_t modules = 0;
    for (const std::string& name : built_modules()) {
        const std::string gau = gau_dir() + "/" + name + ".gau";
        if (!fs::exists(gau)) {
            // Records the failure without leaving the test, so the remaining modules are still
            // compared.
            ADD_FAILURE() << name << " is built natively but " << gau << " is missing";
            continue;
        }
        SCOPED_TRACE(gau);
        ++modules;
        std::string why;
        const auto resources = kvpe::read_pe_resources(kvart::read_file(gau).value(), &why);
        ASSERT_TRUE(resources) << why;
        // The pointers refer into the resources vector, which must stay alive and unchanged while
        // this map is used.
        std::map<uint32_t, const kvpe::PeResource*> bitmaps;
        for (const auto& r : *resources)
            if (r.type == kvpe::kResourceBitmap) bitmaps[r.id] = &r;
        size_t pictures = 0;
        for (const auto& e : fs::directory_iterator(art_dir() + "/" + name)) {
            if (e.path().extension() != ".bmp") continue;
            ++pictures;
            // The file name is the id, so every .bmp here must have a numeric stem; stoul throws
            // on a name that does not start with a number.
            const uint32_t id = uint32_t(std::stoul(e.path().stem().string()));
            auto it = bitmaps.find(id);
            // Must be fatal, since the iterator is dereferenced below.
            ASSERT_NE(it, bitmaps.end()) << "bitmap " << id << " is not a resource";
            // A bitmap resource is the file without its 14-byte file header.
            const auto file = kvart::read_file(e.path().string()).value();
            // Giving both end iterators makes a difference in length count as a mismatch. A 17x3
            // picture is a file of 1138 bytes, so its resource must hold 1124.
            EXPECT_TRUE(std::equal(file.begin() + 14, file.end(), it->second->data.begin(), it->second->data.end()))
                << "bitmap " << id << " differs from " << e.path();
        }
        // Every picture has been found among the resources by now, so equal counts also rule out a
        // bitmap resource that has no file.
        EXPECT_EQ(bitmaps.size(), pictures) << "resources without a picture, or the reverse";
    }
    // Guards against a pass in which no module was compared.
    EXPECT_GT(modules, 0u);
}

}  // namespace
