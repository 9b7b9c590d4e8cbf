// The lighting rule (host/lighting.h) against the modules: which connected
// cells it takes for lighting cells, and that those are exactly the cells
// that turn the gauges' night look on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/lighting.h"

namespace {

std::vector<std::string> deliverables() {
    std::vector<std::string> out;
    std::stringstream list(KORVAN_DELIVERABLES);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) out.push_back(name);
    return out;
}

TEST(Lighting, LevelsBecomeValues) {
    struct Case {
        const char* cell;
        int level;
        double value;
    };
    const Case cases[] = {
        {"iNightVar", 0, 0},       {"iNightVar", 1, 1},       {"iNightVar", 2, 2},
        {"bWheelNightVar", 0, 0},  {"bWheelNightVar", 1, 1},  {"bWheelNightVar", 2, 1},
        {"bNightSwRudVar", 2, 1},  {"bNightSwRadioVar", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " at " + std::to_string(c.level));
        EXPECT_TRUE(kvhost::is_lighting_cell(c.cell));
        EXPECT_EQ(kvhost::lighting_value(c.cell, c.level), c.value);
    }
    // Names that look alike but light nothing: a double or integer cell with
    // "Night" in it, the level cell's name with more after it, a flag
    // without "Night".
    for (const char* name : {"fNightDimVar", "iNightVar2", "iNightSwVar", "bNightly", "b096SwOhUpVar", "Night", "b"})
        EXPECT_EQ(kvhost::is_lighting_cell(name), std::string(name) == "bNightly") << name;
}

// Each module's lighting cells as the rule finds them among the cells its
// gauges connect; and each of them, alone at level 1, changes what some
// element shows (its self-lit flag or the frame or value it draws).
TEST(Lighting, TheRuleFindsExactlyTheCellsThatLightEachModule) {
    const std::map<std::string, std::set<std::string>> expected = {
        {"korvan_panel", {"iNightVar", "bNightSwFlaVar", "bNightSwRudVar"}},
        {"korvan_engine", {"iNightVar"}},
        {"korvan_vc", {"iNightVar"}},
        {"korvan_left", {"iNightVar"}},
        {"korvan_right", {"iNightVar"}},
        {"korvan_navigator", {"bNightSwRadioVar"}},
        {"korvan_wheel", {"bWheelNightVar"}},
    };
    const std::vector<std::string> modules = deliverables();
    ASSERT_FALSE(modules.empty());
    for (const std::string& name : modules) {
        SCOPED_TRACE(name);
        kvhost::Host host;
        host.art_dir = "/nonexistent";
        host.create_named_variables = true;
        kvhost::Module& m = host.load(kvhost::Host::modules_dir() + "/" + name + ".so");
        for (kvhost::Gauge* g : m.gauges()) {
            if (g->width() == 0) g->set_size(512, 512);
            g->start();
        }
        for (const std::string& c : host.requested_cells()) host.register_cell(c);
        std::set<std::string> lighting;
        for (const std::string& c : host.requested_cells())
            if (kvhost::is_lighting_cell(c)) lighting.insert(c);
        ASSERT_TRUE(expected.count(name)) << "a module the table does not know";
        EXPECT_EQ(lighting, expected.at(name));

        auto look = [&] {
            std::ostringstream out;
            for (kvhost::Gauge* g : m.gauges()) {
                g->update();
                for (auto [e, depth] : g->elements()) {
                    const kvhost::ElementState& st = g->state(e);
                    out << e->image_flags << ' ' << st.value[0] << ' ' << st.value[1] << ' ' << st.value[2] << ';';
                }
            }
            return out.str();
        };
        const std::string day = look();
        for (const std::string& c : lighting) {
            host.set_cell(c, kvhost::lighting_value(c, 1));
            EXPECT_NE(look(), day) << c << " at level 1 changes nothing";
            host.set_cell(c, kvhost::lighting_value(c, 0));
            EXPECT_EQ(look(), day) << c << " back at level 0";
        }
    }
}

}  // namespace
