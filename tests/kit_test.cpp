// The control kit's data rules: night tests at every edge of the level range,
// looks applied to image flags, and a cell table spelled from its groups.
#include <gtest/gtest.h>

#include <climits>
#include <string_view>
#include <vector>

#include "framework/controls/core/cells.h"
#include "framework/controls/core/lighting.h"
#include "framework/controls/core/lists.h"
#include "framework/controls/instruments/chains.h"

namespace {

using namespace kv::kit;

// Walks one table of levels through the three night rules. kAboveZero wants a level over 0,
// kNonZero also takes negatives, and kEqualsOne takes 1 alone: level 2 is night for the first two
// but not the third, and -1 only for kNonZero.
TEST(KitLighting, NightTestsAtEveryEdge) {
    struct Case {
        int32_t level;
        bool above_zero, non_zero, equals_one;
    };
    const Case cases[] = {
        {INT_MIN, false, true, false}, {-2, false, true, false}, {-1, false, true, false},
        {0, false, false, false},      {1, true, true, true},    {2, true, true, false},
        {INT_MAX, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(night_by(c.level, kAboveZero), c.above_zero);
        EXPECT_EQ(night_by(c.level, kNonZero), c.non_zero);
        EXPECT_EQ(night_by(c.level, kEqualsOne), c.equals_one);
    }
}

// Each row applies one look to starting flags and compares the whole word, so a change to any
// other bit fails too. kSelfLitAtNight sets 0x4 at night and clears it by day; kDayHalf sets
// 0x40000000 at night, and kLitHalf sets it by day.
TEST(KitLighting, LooksSetOnlyTheirBitAndKeepTheOthers) {
    struct Case {
        Look look;
        bool night;
        uint32_t from, to;
    };
    // The last two rows start with the bit already as wanted: setting 0x4 in a full word changes
    // nothing, and clearing 0x40000000 where it is clear must leave the top bit alone.
    const Case cases[] = {
        {kSelfLitAtNight, true, 0x83, 0x87},          {kSelfLitAtNight, false, 0x87, 0x83},
        {kDayHalf, true, 0x83, 0x40000083},           {kDayHalf, false, 0x40000083, 0x83},
        {kLitHalf, true, 0x40000087, 0x87},           {kLitHalf, false, 0x87, 0x40000087},
        {kSelfLitAtNight, true, 0xffffffff, 0xffffffff}, {kLitHalf, true, 0x80000000, 0x80000000},
    };
    for (const Case& c : cases) {
        kv::ElementHeader e{};
        e.image_flags = c.from;
        apply_look(&e, c.look, c.night);
        EXPECT_EQ(e.image_flags, c.to) << std::hex << c.from << " night " << c.night;
    }
}

// The array needs static storage because it is a template argument of CellTable. Numbers are
// padded to three digits, so 8 gives b008SwTestVar, and runs() spells all its cells for 98 before
// it goes on to 99.
constexpr CellGroup kGroups[] = {
    named("iNightVar"),
    run('b', 8, 10, "Sw", "Test"),
    runs(98, 99, "Test", {'b', "Sw1"}, {'b', "Sw2"}, {'i', "Sw"}),
    named("b004Main1Var"),
    run('f', 100, 100, "", "Test"),
};
using Table = CellTable<kGroups>;

TEST(KitCells, NamesAreSpelledInConnectOrderWithTheirStorage) {
    const std::string_view expected[] = {
        "iNightVar",      "b008SwTestVar", "b009SwTestVar", "b010SwTestVar", "b098Sw1TestVar", "b098Sw2TestVar",
        "i098SwTestVar", "b099Sw1TestVar", "b099Sw2TestVar", "i099SwTestVar", "b004Main1Var",  "f100TestVar"};
    // Stops the test on a wrong count, since the loop below indexes `expected` by kCount.
    ASSERT_EQ(Table::kCount, std::size(expected));
    for (size_t i = 0; i < Table::kCount; ++i) {
        EXPECT_EQ(Table::kNames.name[i], expected[i]);
        EXPECT_EQ(Table::kList.rows[i].name, std::string_view(Table::kNames.name[i]));
    }
    // The double flag cell and the `f` cell hold doubles, whatever their letter.
    EXPECT_EQ(Table::kNames.real_count, 2u);
    // Row 10 follows iNightVar (0), the run of three (1 to 3) and the two groups of three (4 to
    // 9). The casts bring both sides to the common base for the comparison.
    EXPECT_EQ(static_cast<kv::CellBase*>(Table::real("b004Main1Var")), Table::kList.rows[10].cell);
    EXPECT_EQ(static_cast<kv::CellBase*>(Table::cell("i099SwTestVar")), Table::kList.rows[9].cell);
    // sibling() keeps the number and swaps letter and suffix, here i098Sw to b098Sw2. A wrong
    // answer stops the build rather than the test run.
    static_assert(Table::sibling("i098SwTestVar", 'b', "Sw2") == Table::cell("b098Sw2TestVar"));
}

}  // namespace

// A chain of records a module writes itself links each as the only child of
// the one before; the last carries the tail its record names, and the
// chain's list holds the first record.
namespace {
kv::GaugeHeader g_column_gauge{};
// The address of this list marks the end of the chain for the walk in the test.
constinit auto g_column_tail = element_list<>();
constexpr auto kColumn = std::tuple{drawn(kv::static_image(1000, 0, 0, 0x3, &g_column_gauge, nullptr)),
                                    drawn(kv::icon(1001, 0, 0, 1, 0x7, nullptr, &g_column_gauge)),
                                    drawn(kv::icon(1002, 0, 0, 2, 0x7, nullptr, &g_column_gauge,
                                                   g_column_tail.data()))};
// The one record names no tail, so its children must stay null.
constexpr auto kLone = std::tuple{drawn(kv::icon(1003, 0, 0, 1, 0x7, nullptr, &g_column_gauge))};
}  // namespace

TEST(KitChain, EachDrawnRecordIsTheOnlyChildOfTheOneBefore) {
    std::vector<uint32_t> bitmaps;
    kv::ElementHeader* const* list = Chain<kColumn, &g_column_gauge>::list();
    ASSERT_EQ(list[1], nullptr);
    // The step compares `list` with the tail before it reads an entry, so the walk ends there and
    // never takes the tail's content for a drawn record.
    for (kv::ElementHeader* e = list[0]; e; e = list == g_column_tail.data() ? nullptr : list[0]) {
        bitmaps.push_back(e->bitmap);
        list = e->children;
        ASSERT_NE(list, nullptr) << e->bitmap;
        if (list != g_column_tail.data()) {
            EXPECT_EQ(list[1], nullptr) << e->bitmap;
        }
    }
    EXPECT_EQ(bitmaps, (std::vector<uint32_t>{1000, 1001, 1002}));
    kv::ElementHeader* const lone = Chain<kLone, &g_column_gauge>::list()[0];
    EXPECT_EQ(lone->bitmap, 1003u);
    EXPECT_EQ(lone->children, nullptr);
}
