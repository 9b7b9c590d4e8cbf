// What the build finds every gauge uses, kept for the workbench: the kept
// table is the one found afresh, and a module built after it is found afresh.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/panel/panel.h"

namespace {

using kvpanel_tool::Use;

std::vector<std::string> described(const std::vector<Use>& uses) {
    std::vector<std::string> out;
    for (const Use& u : uses) {
        std::string s = u.kind + " " + u.name + " " + u.type + (u.lighting ? " lighting" : "");
        for (const std::string& r : u.reads) s += " reads " + r;
        for (const std::string& w : u.writes) s += " writes " + w;
        out.push_back(s);
    }
    return out;
}

TEST(DiscoveryCache, HoldsWhatDiscoveryFindsUntilTheModuleIsNewer) {
    namespace fs = std::filesystem;
    const std::string cache = ::testing::TempDir() + "/discovery.json";
    const std::string module = kvhost::Host::modules_dir() + "/korvan_panel.so";
    kvpanel_tool::write_discovery({"panel"}, cache);

    const auto kept = kvpanel_tool::cached_discovery(cache, module, "korvan_panel", "ap");
    ASSERT_TRUE(kept.has_value());
    const auto fresh = kvpanel_tool::discover("korvan_panel", "ap");
    EXPECT_EQ(described(*kept), described(fresh));
    EXPECT_FALSE(fresh.empty());

    EXPECT_EQ(kvpanel_tool::cached_discovery(cache, module, "korvan_panel", "nosuch"), std::nullopt);
    EXPECT_EQ(kvpanel_tool::cached_discovery(cache, module, "korvan_wheel", "Main"), std::nullopt);
    // The module is newer than what was kept of it.
    fs::last_write_time(cache, fs::last_write_time(module) - std::chrono::hours(1));
    EXPECT_EQ(kvpanel_tool::cached_discovery(cache, module, "korvan_panel", "ap"), std::nullopt);
}

}  // namespace
