// The flight states the previews are drawn in (scenarios/*.scenario): each
// gives every cell the built modules read a finite value, names no cell that
// no module reads, and puts a module in that state through korvan-panel's
// one state routine.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/art_support.h"
#include "tools/panel/cockpit.h"
#include "tools/panel/panel.h"

namespace {

namespace fs = std::filesystem;

std::string scenarios_dir() { return (fs::path(KORVAN_ART_MANIFESTS).parent_path() / "scenarios").string(); }

// The `set` values of a state file, and its lighting level.
struct State {
    std::map<std::string, double> cells;
    int light = -1;
};

State read_state(const std::string& path) {
    State s;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string step;
        if (!(words >> step)) continue;
        if (step == "light") {
            words >> s.light;
            continue;
        }
        EXPECT_EQ(step, "set") << path << ": " << line;
        for (std::string w; words >> w;) {
            const size_t eq = w.find('=');
            EXPECT_NE(eq, std::string::npos) << w;
            if (eq == std::string::npos) continue;
            EXPECT_FALSE(s.cells.count(w.substr(0, eq))) << path << ": " << w.substr(0, eq) << " set twice";
            s.cells[w.substr(0, eq)] = std::stod(w.substr(eq + 1));
        }
    }
    return s;
}

// The cells some module reads, from the cell contract (which the contract
// test holds to the built modules), lighting cells aside: the level sets those;
// and the simulator variables that move a lever's picture.
std::set<std::string> cells_read_by_the_modules() {
    std::set<std::string> out;
    std::ifstream in((fs::path(KORVAN_ART_MANIFESTS).parent_path() / "docs/contract/cells.csv").string());
    std::string line;
    std::getline(in, line);  // cell,storage,connected_by,read_by,...
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream row(line);
        for (std::string field; f.size() < 4 && std::getline(row, field, ',');) f.push_back(field);
        if (f.size() == 4 && !f[3].empty() && !kvpanel_tool::is_lighting_cell(f[0])) out.insert(f[0]);
    }
    // And the simulator variables a lever's picture follows, as sim:ID.
    std::ifstream sims((fs::path(KORVAN_ART_MANIFESTS).parent_path() / "docs/contract/interfaces.csv").string());
    std::getline(sims, line);  // kind,name,type,gauge,reads,...
    while (std::getline(sims, line)) {
        std::vector<std::string> f;
        std::istringstream row(line);
        for (std::string field; f.size() < 5 && std::getline(row, field, ',');) f.push_back(field);
        if (f.size() == 5 && f[0] == "sim" && f[4] == "slider") out.insert("sim:" + f[1]);
    }
    return out;
}

TEST(ArtStates, EveryStateSetsEveryCellTheModulesReadAndNoOther) {
    const std::set<std::string> wanted = cells_read_by_the_modules();
    ASSERT_FALSE(wanted.empty());
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(scenarios_dir()))
        if (e.path().extension() == ".scenario") names.insert(e.path().stem().string());
    for (const char* s : {"cold-and-dark", "cruise", "night-approach"}) EXPECT_TRUE(names.count(s)) << s;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const State s = read_state(scenarios_dir() + "/" + name + ".scenario");
        EXPECT_GE(s.light, 0) << "no lighting level";
        for (const std::string& c : wanted) EXPECT_TRUE(s.cells.count(c)) << c << " has no value";
        for (const auto& [c, v] : s.cells) {
            EXPECT_TRUE(wanted.count(c)) << c << " is read by no module";
            EXPECT_TRUE(std::isfinite(v)) << c;
        }
    }
    // The states differ where a pilot looks: engines and height.
    const State cold = read_state(scenarios_dir() + "/cold-and-dark.scenario");
    const State cruise = read_state(scenarios_dir() + "/cruise.scenario");
    const State night = read_state(scenarios_dir() + "/night-approach.scenario");
    for (const char* rpm : {"fRpm1Var", "fRpm2Var", "fRpm3Var", "fRpm4Var"}) {
        EXPECT_EQ(cold.cells.at(rpm), 0) << rpm;
        EXPECT_GT(cruise.cells.at(rpm), 90) << rpm;
    }
    EXPECT_GT(cruise.cells.at("f019Main1Var"), 10000);
    EXPECT_EQ(cruise.light, 0);
    EXPECT_GE(night.light, 1);
    EXPECT_GT(night.cells.at("f070MainVar"), 0) << "flaps set";
    EXPECT_GT(night.cells.at("sim:328"), 0) << "flap lever set";
    // Throttles: closed when cold, back on the approach, forward at cruise.
    for (const char* t : {"sim:558", "sim:568", "sim:578", "sim:588"}) {
        EXPECT_GT(cruise.cells.at(t), night.cells.at(t)) << t;
        EXPECT_GT(night.cells.at(t), cold.cells.at(t)) << t;
    }
    EXPECT_GT(night.cells.at("f013MainVar"), 0) << "radar altimeter alive";
}

// The state routine the tool and the workbench share (read_state,
// apply_state) puts a module in the cruise state: its needles swing round.
TEST(ArtStates, TheCruiseStateTurnsTheEngineNeedles) {
    kvpanel_tool::Session rest, cruise;
    rest.open("engine", "1", {});
    cruise.open("engine", "1", {});
    kvpanel_tool::apply_state(cruise.host, kvpanel_tool::read_state(scenarios_dir() + "/cruise.scenario"));
    for (int i = 0; i < 120; ++i) cruise.gauge->update();
    EXPECT_EQ(cruise.host.cell("fRpm1Var").value_or(-1), 100);
    EXPECT_EQ(cruise.host.cell("fTorq2Var").value_or(-1), 14600);
    // The pointers are the same records in both sessions: matched by drawing order among the needles.
    auto needle_angles = [](kvhost::Gauge& g) {
        std::vector<double> out;
        for (const kvhost::DrawOp& op : g.scene().ops)
            if (op.kind == kv::kNeedle) out.push_back(op.angle);
        return out;
    };
    const auto a = needle_angles(*cruise.gauge), b = needle_angles(*rest.gauge);
    ASSERT_EQ(a.size(), b.size());
    size_t turned = 0;
    for (size_t i = 0; i < a.size(); ++i) turned += std::fabs(a[i] - b[i]) > 1;
    EXPECT_GE(turned, 6u) << "torque, rpm and temperature pointers of both engines";
}

TEST(ArtStates, AStateWithOtherStepsOrBadValuesIsRefused) {
    const fs::path dir = fs::temp_directory_path() / "korvan-art-states";
    fs::create_directories(dir);
    const std::pair<const char*, const char*> cases[] = {
        {"click 10 10\n", "values only"},
        {"light 3\n", "light takes 0, 1 or 2"},
        {"set fRpm1Var\n", "NAME=VALUE"},
        {"set fRpm1Var=fast\n", ""},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        const fs::path file = dir / "bad.scenario";
        std::ofstream(file) << "# a state\n" << text;
        try {
            kvpanel_tool::read_state(file.string());
            ADD_FAILURE() << "accepted";
        } catch (const kvpanel_tool::BadInput& e) {
            EXPECT_NE(std::string(e.what()).find("bad.scenario:2: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
    fs::remove_all(dir);
}

}  // namespace
