// The panel configuration reader: what a good configuration places where, and
// every malformed one refused with its file and line.
#include <gtest/gtest.h>

#include <fstream>

#include "host/panel_config.h"

namespace {

using kvhost::GaugeCatalogue;
using kvhost::ModuleGauges;
using kvhost::PanelConfig;

// Each pair is a gauge's design width and height, from which the tests below derive sizes and
// scales. Gauge names keep their case: 'main' is refused although Main exists. The 0 by 0 entry is
// there for the case of a gauge placed without a size that has no design size to fall back on.
const std::map<std::string, ModuleGauges> kModules = {
    {"korvan_left", {{"Main", {1600, 1210}}}},
    {"korvan_wheel", {{"Main", {790, 372}}, {"Right", {790, 372}}}},
    {"korvan_vc", {{"pgs", {372, 372}}, {"clock", {200, 100}}, {"nosize", {0, 0}}}},
};

// Returns a pointer into kModules, which stays valid because the map is constant and lives as long
// as the program. Null means an unknown module, which the reader reports as "no module".
const GaugeCatalogue kCatalogue = [](const std::string& m) -> const ModuleGauges* {
    auto it = kModules.find(m);
    return it == kModules.end() ? nullptr : &it->second;
};

// "test.cfg" is only the label put in front of the line number in messages; the text comes from
// memory. Callers pass an empty vector, since the tests check its exact size or its first entry.
PanelConfig read(const std::string& text, std::vector<std::string>& problems) {
    return kvhost::read_panel_config(text, "test.cfg", kCatalogue, problems);
}

TEST(PanelConfig, PlacesEveryGaugeAtItsPlaceScaledFromItsDesignSize) {
    const std::string text = R"(// a cockpit
[Window Titles]
Window00=Captain Panel   // the main panel
Window01=Wheel

[Window00]
size_mm=1600,1210
position=0
visible=1
ident=0
gauge00=korvan_left!Main, 0,0,1600,1210

[window01]
SIZE_MM=800,400
ident=11005
gauge00=korvan_wheel!Main, 10,20
gauge01=korvan_wheel!Right, 0,0,395
gauge02=korvan_wheel!Right, 400,200,200,100

[fltsim]
anything=goes here

[Vcockpit01]
size_mm=1024,512
pixel_size=1024,512
texture=$korvan_vc
background_color=0,0,0
gauge00=korvan_vc!pgs, 0,0,372,372,Brakes Normal
gauge01=korvan_vc!pgs, 372,0,186,186, Rudder Utility 
gauge02=korvan_vc!clock, 600,0
)";
    std::vector<std::string> problems;
    const PanelConfig c = read(text, problems);
    // Comparing with an empty vector, rather than testing empty(), makes a failure print the
    // messages themselves.
    ASSERT_EQ(problems, std::vector<std::string>{});
    // [Window Titles] and [fltsim] yield no window of their own, and the three others keep their
    // order in the text.
    ASSERT_EQ(c.windows.size(), 3u);

    const auto& main = c.windows[0];
    // The title comes from the [Window Titles] entry with the same number, without the blanks and
    // the comment after it.
    EXPECT_EQ(main.title, "Captain Panel");
    EXPECT_TRUE(main.visible);
    EXPECT_EQ(main.ident, 0u);
    EXPECT_EQ(main.line, 6);
    ASSERT_EQ(main.gauges.size(), 1u);
    EXPECT_EQ(main.gauges[0].line, 11);
    // Nothing follows the height on this gauge line, so the parameter is absent rather than an
    // empty string.
    EXPECT_EQ(main.gauges[0].parameter, std::nullopt);

    const auto& wheel = c.windows[1];
    // [window01] has no visible key, so a window is hidden unless it says otherwise.
    EXPECT_FALSE(wheel.visible);
    EXPECT_EQ(wheel.width, 800);
    // Compared by address: by_ident returns a pointer to the element inside c.windows, not to a
    // copy, so it is good only while c lives and its vector is unchanged.
    EXPECT_EQ(c.by_ident(11005), &wheel);
    EXPECT_EQ(c.by_ident(11006), nullptr);
    ASSERT_EQ(wheel.gauges.size(), 3u);
    // No size: the design size. A width alone: the design proportions.
    EXPECT_EQ((std::array{wheel.gauges[0].x, wheel.gauges[0].y, wheel.gauges[0].width, wheel.gauges[0].height}),
              (std::array{10, 20, 790, 372}));
    // Gauge01 gives only the width 395, so the height follows the design proportions: 395 * 372 /
    // 790 = 186.
    EXPECT_EQ((std::array{wheel.gauges[1].width, wheel.gauges[1].height}), (std::array{395, 186}));
    EXPECT_DOUBLE_EQ(wheel.gauges[1].scale_x(), 0.5);
    // Gauge02 gives both sizes, 200 by 100, so each axis has its own scale and the design
    // proportions are not kept.
    EXPECT_DOUBLE_EQ(wheel.gauges[2].scale_y(), 100.0 / 372);

    const auto& vc = c.windows[2];
    EXPECT_TRUE(vc.vcockpit);
    EXPECT_EQ(vc.texture, "$korvan_vc");
    EXPECT_EQ((std::array{vc.pixel_width, vc.pixel_height}), (std::array{1024, 512}));
    ASSERT_EQ(vc.gauges.size(), 3u);
    EXPECT_EQ(vc.gauges[0].parameter, "Brakes Normal");
    // Blanks around the parameter are dropped, those inside it stay.
    EXPECT_EQ(vc.gauges[1].parameter, "Rudder Utility");
    EXPECT_EQ(vc.gauges[1].id(), "korvan_vc!pgs");
}

TEST(PanelConfig, AVirtualCockpitPanelWithoutSizeMmPlacesInTexturePixels) {
    std::vector<std::string> problems;
    // The clock's design size is 200 by 100, so at 312,412 it ends exactly at 512,512. Touching
    // both edges is still inside; one pixel more would be refused.
    const PanelConfig c = read("[Vcockpit02]\npixel_size=512,512\ntexture=$t\ngauge00=korvan_vc!clock, 312,412\n",
                               problems);
    ASSERT_EQ(problems, std::vector<std::string>{});
    EXPECT_EQ((std::array{c.windows[0].width, c.windows[0].height}), (std::array{512, 512}));
    EXPECT_EQ(c.windows[0].gauges.size(), 1u);
}

TEST(PanelConfig, MalformedConfigurationsAreRefusedWithTheirLine) {
    const std::string window = "[Window00]\nsize_mm=800,400\nident=10\n";  // lines 1 to 3
    // Also three lines long, with no size_mm, so gauges are measured against the 512 by 512
    // texture: 200 + 372 = 572 is outside.
    const std::string vc = "[Vcockpit01]\npixel_size=512,512\ntexture=$t\n";
    const struct {
        const char* what;
        std::string text;
        std::string problem;  // the first problem reported
    } kCases[] = {
        {"unknown module", window + "gauge00=korvan_nosuch!Main, 0,0\n", "test.cfg:4: no module korvan_nosuch"},
        {"unknown gauge", window + "gauge00=korvan_wheel!main, 0,0\n",
         "test.cfg:4: module korvan_wheel has no gauge 'main'"},
        {"no gauge name", window + "gauge00=korvan_wheel, 0,0\n", "test.cfg:4: a gauge line reads MODULE!GAUGE"},
        {"empty gauge name", window + "gauge00=korvan_wheel!, 0,0\n", "test.cfg:4: a gauge line reads"},
        {"no place", window + "gauge00=korvan_wheel!Main\n", "test.cfg:4: a gauge line reads"},
        {"letters for x", window + "gauge00=korvan_wheel!Main, 1O,0\n", "test.cfg:4: malformed number '1O' for the X"},
        {"empty y", window + "gauge00=korvan_wheel!Main, 0,\n", "test.cfg:4: malformed number '' for the Y"},
        {"fraction", window + "gauge00=korvan_wheel!Main, 0,0,10.5,4\n", "test.cfg:4: malformed number '10.5'"},
        {"zero width", window + "gauge00=korvan_wheel!Main, 0,0,0,4\n", "test.cfg:4: malformed number '0' for the WIDTH"},
        {"overflowing width", window + "gauge00=korvan_wheel!Main, 0,0,99999999999999999999,4\n",
         "test.cfg:4: malformed number '99999999999999999999'"},
        {"huge x", window + "gauge00=korvan_wheel!Main, 4294967296,0,10,10\n", "test.cfg:4: malformed number '4294967296'"},
        {"malformed size_mm", "[Window00]\nsize_mm=800;400\n", "test.cfg:2: size_mm takes WIDTH,HEIGHT"},
        {"size_mm too large", "[Window00]\nsize_mm=800,100000\n", "test.cfg:2: malformed number in size_mm"},
        {"negative size_mm", "[Window00]\nsize_mm=-800,400\n", "test.cfg:2: malformed number in size_mm"},
        {"malformed ident", "[Window00]\nsize_mm=8,4\nident=MAIN\n", "test.cfg:3: malformed number in ident=MAIN"},
        {"visible 2", window + "visible=2\n", "test.cfg:4: malformed number in visible=2"},
        {"position 9", window + "position=9\n", "test.cfg:4: malformed number in position=9"},
        {"malformed gauge number", window + "gaugeX=korvan_wheel!Main, 0,0\n",
         "test.cfg:4: malformed number in the key gaugex"},
        {"malformed window number", "[Window0a]\nsize_mm=8,4\n", "test.cfg:1: section [Window0a]: the number"},
        {"first gauge not 00", window + "gauge01=korvan_wheel!Main, 0,0\n",
         "test.cfg:4: gauge line out of sequence: gauge01 where gauge00 comes next"},
        {"gauge skipped", window + "gauge00=korvan_wheel!Main, 0,0\ngauge02=korvan_wheel!Main, 0,0\n",
         "test.cfg:5: gauge line out of sequence: gauge02 where gauge01 comes next"},
        {"gauge repeated", window + "gauge00=korvan_wheel!Main, 0,0\ngauge00=korvan_wheel!Main, 0,0\n",
         "test.cfg:5: gauge line out of sequence"},
        {"two windows, one ident", window + "[Window01]\nsize_mm=8,4\nident=10\n",
         "test.cfg:6: ident 10 is also the ident of [Window00] (line 1)"},
        {"section twice", window + "[Window00]\nsize_mm=8,4\n", "test.cfg:4: section [Window00] is given twice"},
        {"key twice", window + "size_mm=10,10\n", "test.cfg:4: size_mm is given twice in this section (first at line 2)"},
        {"not key=value", window + "gauge00 korvan_wheel!Main\n", "test.cfg:4: not KEY=VALUE"},
        {"unclosed section", "[Window00\nsize_mm=8,4\n", "test.cfg:1: a section header ends with ]"},
        {"window without size", "[Window00]\nident=4\ngauge00=korvan_wheel!Main, 0,0\n",
         "test.cfg:1: [Window00] has no size_mm"},
        {"past the right edge", window + "gauge00=korvan_wheel!Main, 11,0\n",
         "test.cfg:4: korvan_wheel!Main at 11,0 size 790x372 lies outside its window (800x400)"},
        {"past the bottom by scaling", window + "gauge00=korvan_wheel!Main, 0,30,800\n",
         "test.cfg:4: korvan_wheel!Main at 0,30 size 800x377 lies outside its window"},
        {"left of the window", window + "gauge00=korvan_wheel!Main, -1,0\n", "test.cfg:4: korvan_wheel!Main at -1,0 size 790x372 lies outside"},
        {"outside the texture", vc + "gauge00=korvan_vc!pgs, 200,0\n",
         "test.cfg:4: korvan_vc!pgs at 200,0 size 372x372 lies outside its texture (512x512)"},
        {"no design size", vc + "gauge00=korvan_vc!nosize, 0,0\n", "test.cfg:4: korvan_vc!nosize has no design size"},
        {"texture not a power of two", "[Vcockpit01]\npixel_size=1547,1024\ntexture=$t\n",
         "test.cfg:2: pixel_size 1547,1024: each side of a texture is a power of two up to 1024"},
        {"texture too large", "[Vcockpit01]\npixel_size=2048,1024\ntexture=$t\n", "test.cfg:2: pixel_size 2048,1024"},
        {"texture without pixel_size", "[Vcockpit01]\ntexture=$t\n", "test.cfg:1: [Vcockpit01] $t has no pixel_size"},
        {"texture without name", "[Vcockpit01]\npixel_size=64,64\n", "test.cfg:1: [Vcockpit01] has no texture"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        read(c.text, problems);
        // Stops the test here, because the next line reads problems[0].
        ASSERT_FALSE(problems.empty());
        // Compares only as many characters as the case gives, so a case may leave out the end of a
        // message. Later problems caused by the same text are not checked.
        EXPECT_EQ(problems[0].substr(0, c.problem.size()), c.problem) << problems[0];
        // The same text through the file reader is refused whole.
        const std::string path = ::testing::TempDir() + "/malformed.cfg";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the reader opens it. Each case overwrites the same file.
        std::ofstream(path) << c.text;
        EXPECT_THROW(kvhost::load_panel_config(path, kCatalogue), kvhost::PanelConfigError);
    }
}

TEST(PanelConfig, EveryProblemIsReportedOnceAndTheirNumberIsBounded) {
    std::string text = "[Window00]\nsize_mm=10,10\n";
    // Far more faulty lines than may be reported; the test needs the limit to stay below what
    // these lines produce.
    for (int i = 0; i < 500; ++i) text += "gauge00=korvan_nosuch!x, 0,0\n";
    std::vector<std::string> problems;
    read(text, problems);
    // The one extra entry is the closing note that more problems follow.
    ASSERT_EQ(problems.size(), kvhost::kMaxReportedProblems + 1);
    EXPECT_NE(problems.back().find("more problems follow"), std::string::npos);

    problems.clear();
    // One byte over the limit, and nothing but line ends, so the size is the only thing left to
    // complain about.
    read(std::string(kvhost::kMaxConfigBytes + 1, '\n'), problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("larger than"), std::string::npos);

    // A file that cannot be opened throws the same error type as a malformed one, so a caller
    // needs one handler.
    EXPECT_THROW(kvhost::load_panel_config(::testing::TempDir() + "/no/such.cfg", kCatalogue),
                 kvhost::PanelConfigError);
}

}  // namespace
