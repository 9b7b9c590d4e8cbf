// A row's own lighting rule, and needles and labels chosen by the parameter text.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework/controls/moving/choices.h"
#include "framework/controls/pictures/lit_rules.h"

namespace {

using namespace kv::kit;

constexpr kv::kit::Lighting kNoFamilyLighting = {nullptr, kv::kit::kAboveZero};

TEST(KitLighting, ARowsOwnRuleTellsEachHalfWhenToShow) {
    kv::IntCell level;
    const struct {
        LitRule rule;
        int32_t level;
        bool day, lit;
    } cases[] = {
        {lit_at_one(&level), 0, true, false},           {lit_at_one(&level), 1, false, true},
        {lit_at_one(&level), 2, true, false},           {lit_at_one(&level), -1, true, false},
        {lit_at_night(&level), 0, true, false},         {lit_at_night(&level), 1, false, true},
        {lit_at_night(&level), 2, false, true},         {lit_at_night(&level), -1, true, false},
        {lit_at_night(&level), INT_MIN, true, false},   {day_at_zero_lit_above(&level), 0, true, false},
        {day_at_zero_lit_above(&level), 2, false, true}, {day_at_zero_lit_above(&level), -1, false, false},
    };
    for (const auto& c : cases) {
        const struct {
            LitRule light;
        } row{c.rule};
        const Show day = kv::kit::show_of<kNoFamilyLighting>(row, kv::kit::Half::kDay),
                   lit = kv::kit::show_of<kNoFamilyLighting>(row, kv::kit::Half::kLit);
        kv::ElementHeader e{};
        e.image_flags = 0x83;
        apply_look(&e, day.look, night_by(c.level, day.test));
        EXPECT_EQ((e.image_flags & kv::kHidden) == 0, c.day) << "day half at " << c.level;
        EXPECT_EQ(e.image_flags & ~kv::kHidden, 0x83u);
        e.image_flags = 0x87;
        apply_look(&e, lit.look, night_by(c.level, lit.test));
        EXPECT_EQ((e.image_flags & kv::kHidden) == 0, c.lit) << "lit half at " << c.level;
        EXPECT_EQ(e.image_flags & ~kv::kHidden, 0x87u);
    }
}

// Texts that share prefixes, one that is a prefix of others, an empty one
// and a repeated one (the first of equal texts wins).
constexpr TextChoice kTexts[] = {
    {"Brakes Normal", nullptr}, {"Brakes", nullptr},  {"Brakes Emergency", nullptr}, {"", nullptr},
    {"Rudder Booster", nullptr}, {"Rudder Utility", nullptr}, {"Brakes", nullptr}, {"B", nullptr},
    {"Utility", nullptr},
};

// The choice for `text` by the compiled tree (tree) or by the table read in
// order (table).
int32_t choice(const char* text, bool tree) {
    kv::GaugeHeader gauge{};
    gauge.parameter = text;
    kv::ElementHeader e{};
    e.gauge = &gauge;
    return tree ? chosen_fixed<kTexts>(&e) : chosen<kTexts>(&e);
}

// Every table text, each of its prefixes, each with a character more or one
// changed, and a few others.
std::vector<std::string> probe_texts() {
    std::vector<std::string> out = {"UTILITY", "utility", "Rudder", "Rudder  Booster", "Brakes\tNormal", "x"};
    for (const TextChoice& c : kTexts) {
        const std::string t = c.text;
        for (size_t n = 0; n <= t.size(); ++n) out.push_back(t.substr(0, n));
        out.push_back(t + " ");
        out.push_back(t + "s");
        for (size_t k = 0; k < t.size(); ++k) {
            std::string other = t;
            other[k] ^= 0x20;
            out.push_back(other);
        }
    }
    return out;
}

TEST(KitTextChoices, TheCompiledTreeChoosesAsTheTableDoes) {
    const struct {
        const char* text;
        int32_t want;
    } cases[] = {
        {"Brakes Normal", 0}, {"Brakes", 1},   {"Brakes Emergency", 2}, {"", 3},          {"Rudder Booster", 4},
        {"Rudder Utility", 5}, {"B", 7},       {"Utility", 8},          {"Brakes ", -1},  {"Brakes Normal ", -1},
        {"brakes", -1},       {"Rudder", -1},  {"Br", -1},              {nullptr, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(choice(c.text, true), c.want) << (c.text ? c.text : "(null)");
    for (const std::string& t : probe_texts())
        EXPECT_EQ(choice(t.c_str(), true), choice(t.c_str(), false)) << '"' << t << '"';
    kv::ElementHeader e{};  // an element without its gauge chooses nothing
    EXPECT_EQ(chosen_fixed<kTexts>(&e), -1);
}

// The text is outside input: nothing past its terminating zero is read. Each
// text is laid so that its zero is the last byte before a page that cannot be
// read.
TEST(KitTextChoices, TheTreeReadsNothingPastTheTextsZero) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* map = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    char* base = static_cast<char*>(map);
    ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);
    for (const std::string& t : probe_texts()) {
        char* at = base + page - (t.size() + 1);
        std::memcpy(at, t.c_str(), t.size() + 1);
        EXPECT_EQ(choice(at, true), choice(t.c_str(), false)) << '"' << t << '"';
    }
    munmap(map, 2 * page);
}

}  // namespace
