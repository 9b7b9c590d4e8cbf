// Shared cells and named variables against the stand-in host's registry.
//
// The framework is linked straight into this test program (with a one-gauge
// module of its own), so the cell operations can be driven one by one.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "framework/module_entry.h"
#include "framework/named_var.h"
#include "framework/shared_cell.h"
#include "host/host.h"

namespace {
// The gauge tree is built bottom up, because each object takes the address or a reference of the
// one before it: the image header goes into the root list, the list into the gauge header, and the
// gauge header into KV_MODULE.
kv::StaticImageElement g_bg = kv::static_image(1, 0, 0, 0x3, nullptr, nullptr);
kv::RootList g_root = {&g_bg.header, nullptr};
kv::GaugeHeader g_gauge = kv::gauge_header("test", g_root, 100, nullptr, nullptr);
}  // namespace
KV_MODULE(&g_gauge)

namespace {

// GoogleTest builds a new fixture for each test, so registrations, counters and the write log
// start afresh with every host. ImportTable is global and outlives the fixture, which is why it
// has to be set and cleared around each test.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { ImportTable.panels = host.panels(); }
    // Runs after the test body's local cells and variables are gone but before host is destroyed,
    // so the global table never points at a dead host.
    void TearDown() override { ImportTable.panels = nullptr; }
    kvhost::Host host;
};

TEST_F(FrameworkTest, ConnectedCellReadsAndWritesWithoutHostCalls) {
    host.set_cell("i001TestVar", 7);
    kv::IntCell cell;
    cell.connect("i001TestVar");
    ASSERT_TRUE(cell.connected());
    // Taken after connecting, so the lookup itself is not counted. An unchanged total then shows
    // that all 1000 reads and 1000 writes went straight to the variable's storage, and 7 + 1000
    // gives 1007.
    const uint64_t before = host.calls.total();
    for (int i = 0; i < 1000; ++i) cell.set(cell.get() + 1);
    EXPECT_EQ(host.calls.total(), before);
    EXPECT_EQ(host.cell("i001TestVar"), 1007);
}

TEST_F(FrameworkTest, UnnamedCellReadsZeroAndDropsWritesEvenWhenTheVariableExists) {
    host.set_cell("b001TestVar", 1);
    kv::IntCell cell;
    EXPECT_EQ(cell.get(), 0);
    cell.set(5);
    EXPECT_EQ(host.cell("b001TestVar"), 1);
    EXPECT_FALSE(cell.connected());
    EXPECT_STREQ(cell.name(), "");
}

// A cell with no name (never named, named null or named "") cannot be found:
// every access reads 0 and drops the write without a lookup, even with a
// variable registered in the host under the empty name.
TEST_F(FrameworkTest, NeverNamedCellsNeverAskTheHost) {
    host.set_cell("", 9);
    host.set_cell("fTestVar", 2.5);
    // The lambdas capture nothing, so they convert to plain function pointers. Taking CellBase
    // lets one case name both the integer and the real cell.
    struct Case {
        const char* what;
        void (*name_it)(kv::CellBase&);
    };
    const Case cases[] = {
        {"never named", [](kv::CellBase&) {}},
        {"named null", [](kv::CellBase& c) { c.connect(nullptr); }},
        {"named empty", [](kv::CellBase& c) { c.connect(""); }},
        {"connected, then named empty", [](kv::CellBase& c) {
             // Names a registered variable first, so that the empty name has a live connection to
             // drop. If it stayed, the reads below would not give 0 and the writes would change
             // 2.5.
             c.connect("fTestVar");
             c.connect("");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::IntCell cell;
        kv::RealCell real;
        c.name_it(cell);
        c.name_it(real);
        // Counted from after the naming step, since the last case may rightly ask the host for its
        // first name. From here on neither accesses nor explicit connect() calls may add a lookup.
        const uint64_t before = host.calls.connect;
        EXPECT_EQ(cell.get(), 0);
        cell.set(5);
        cell.toggle();
        EXPECT_EQ(cell.pre_increment(), 0);
        EXPECT_EQ(cell.post_decrement(), 1);  // as for any cell that drops writes
        cell.connect();
        EXPECT_EQ(real.get(), 0.0);
        real.connect();
        EXPECT_EQ(host.calls.connect, before);
        EXPECT_FALSE(cell.connected());
        EXPECT_FALSE(real.connected());
        EXPECT_FALSE(cell.named());
    }
    EXPECT_EQ(host.cell(""), 9);
    EXPECT_EQ(host.cell("fTestVar"), 2.5);
}

TEST_F(FrameworkTest, MissingCellRetriesOnEveryAccessUntilRegistered) {
    kv::IntCell cell;
    cell.connect("b002TestVar");
    EXPECT_FALSE(cell.connected());
    // The connect by name above has already failed once, so it is left out of the count. The get
    // and the set below then cost one lookup each, hence before + 2.
    const uint64_t before = host.calls.connect;
    EXPECT_EQ(cell.get(), 0);
    cell.set(1);
    EXPECT_EQ(host.calls.connect, before + 2);
    // A dropped write must not create the variable as a side effect.
    EXPECT_FALSE(host.cell("b002TestVar").has_value());

    host.register_cell("b002TestVar");
    // This one call both finds the newly registered variable and writes to it; the write that
    // triggers the connection is not lost.
    cell.set(1);
    EXPECT_TRUE(cell.connected());
    EXPECT_EQ(host.cell("b002TestVar"), 1);
}

TEST_F(FrameworkTest, ConnectThatFailsAfterSuccessDropsTheCell) {
    host.set_cell("i003TestVar", 4);
    kv::IntCell cell;
    cell.connect("i003TestVar");
    EXPECT_EQ(cell.get(), 4);
    host.unregister_cell("i003TestVar");
    // Without an argument, connect() looks the stored name up again. The failure has to clear the
    // earlier connection, otherwise get() would go on returning 4 from a variable the host no
    // longer has.
    cell.connect();
    EXPECT_FALSE(cell.connected());
    EXPECT_EQ(cell.get(), 0);
}

TEST_F(FrameworkTest, TwoCellsOfOneNameShareTheHostVariable) {
    host.register_cell("s004TestVar");
    kv::IntCell a, b;
    a.connect("s004TestVar");
    b.connect("s004TestVar");
    a.set(-1);
    EXPECT_EQ(b.get(), -1);
    // Source and target are the same storage here, so the assignment copies -1 onto itself and
    // must leave it intact.
    b.assign(a);
    EXPECT_EQ(a.get(), -1);
}

TEST_F(FrameworkTest, ToggleWritesOneOnlyForZero) {
    // Starting from 5 tells a logical toggle from a bitwise one: flipping the lowest bit would
    // give 4, while any nonzero value has to become 0.
    host.set_cell("i005TestVar", 5);
    kv::IntCell cell;
    cell.connect("i005TestVar");
    cell.toggle();
    EXPECT_EQ(host.cell("i005TestVar"), 0);
    cell.toggle();
    EXPECT_EQ(host.cell("i005TestVar"), 1);
}

TEST_F(FrameworkTest, IncrementsAndDecrementsReturnWhatStorageHolds) {
    host.set_cell("i006TestVar", 3);
    kv::IntCell cell, missing;
    cell.connect("i006TestVar");
    missing.connect("i999MissingVar");

    EXPECT_EQ(cell.post_increment(), 3);
    EXPECT_EQ(host.cell("i006TestVar"), 4);
    EXPECT_EQ(cell.pre_increment(), 5);
    EXPECT_EQ(cell.post_decrement(), 5);
    EXPECT_EQ(host.cell("i006TestVar"), 4);
    host.set_cell("i006TestVar", 0);
    EXPECT_EQ(cell.pre_decrement(), -1);
    EXPECT_EQ(host.cell("i006TestVar"), -1);

    // With writes dropped, the results follow from the 0 read back rather than from the intended
    // value: the post forms undo their step, giving 0 - 1 = -1 and 0 + 1 = 1, and the pre forms
    // return the 0 itself.
    EXPECT_EQ(missing.post_increment(), -1);
    EXPECT_EQ(missing.post_decrement(), 1);
    EXPECT_EQ(missing.pre_increment(), 0);
    EXPECT_EQ(missing.pre_decrement(), 0);
}

// nonzero() is get() != 0 for every value, compared where the value lies,
// and connects first (as get() does) while the cell is not connected.
TEST_F(FrameworkTest, NonzeroIsGetNotZero) {
    kv::IntCell cell;
    cell.connect("b008TestVar");
    EXPECT_FALSE(cell.connected());
    EXPECT_FALSE(cell.nonzero());
    host.set_cell("b008TestVar", 0);
    EXPECT_FALSE(cell.nonzero());  // registered now: connects on this read
    EXPECT_TRUE(cell.connected());
    // 256 and 65536 have all zero bits in their low byte and low 16 bits, so a test of less than
    // the full 32 bits would take them for zero. INT_MIN has just its top bit set.
    for (int32_t v : {0, 1, -1, 2, INT_MAX, INT_MIN, 256, 65536}) {
        host.set_cell("b008TestVar", v);
        EXPECT_EQ(cell.nonzero(), cell.get() != 0) << v;
        EXPECT_EQ(cell.nonzero(), v != 0) << v;
    }
}

TEST_F(FrameworkTest, IncrementAtTheTopOfTheRangeWrapsInsteadOfOverflowing) {
    // Adding 1 to INT_MAX as a signed int is undefined in C++, so the wrap to INT_MIN has to come
    // from arithmetic that defines it.
    host.set_cell("i007TestVar", INT_MAX);
    kv::IntCell cell;
    cell.connect("i007TestVar");
    EXPECT_EQ(cell.pre_increment(), INT_MIN);
}

TEST_F(FrameworkTest, DoubleCellsAndTheDoubleFlagCells) {
    EXPECT_TRUE(kvhost::cell_holds_double("fTorq1Var"));
    // The prefix alone does not decide the storage type: b105MainVar holds a double, b106MainVar
    // does not. Held as an integer, the 0.5 below could not be read back.
    EXPECT_TRUE(kvhost::cell_holds_double("b105MainVar"));
    EXPECT_FALSE(kvhost::cell_holds_double("b106MainVar"));
    host.set_cell("b105MainVar", 0.5);
    host.set_cell("f133SwOhUpVar", 1.1);
    kv::RealCell flag, meter;
    flag.connect("b105MainVar");
    meter.connect("f133SwOhUpVar");
    EXPECT_DOUBLE_EQ(flag.get(), 0.5);
    EXPECT_DOUBLE_EQ(meter.get(), 1.1);
    kv::RealCell missing;
    missing.connect("f999MissingVar");
    EXPECT_DOUBLE_EQ(missing.get(), 0.0);
}

// ------------------------------------------------------------ named variables

TEST_F(FrameworkTest, NamedGetTruncatesTowardZero) {
    host.register_named("b023CovVar");
    kv::NamedVar var("b023CovVar", "bool");
    // Truncation turns -1.7 into -1, where rounding down would give -2. NAN and values outside the
    // int32_t range cannot be cast with a defined result, so they read as 0 or as the nearest
    // limit: 1e12 gives INT_MAX.
    const struct {
        double stored;
        int32_t read;
    } cases[] = {{0.99, 0}, {-1.7, -1}, {1.0, 1}, {2.5, 2}, {NAN, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN}};
    for (const auto& c : cases) {
        host.set_named("b023CovVar", c.stored);
        EXPECT_EQ(var.get(), c.read) << c.stored;
    }
}

TEST_F(FrameworkTest, NamedSetOnUnknownNameDoesNothingAndRetries) {
    kv::NamedVar var("x009SwRudVar", "bool");
    var.set(1);
    EXPECT_TRUE(host.named_writes.empty());
    // Taken after the first failed write. One more lookup for the second write shows that a
    // failure is not remembered.
    const uint64_t lookups = host.calls.named_variable_id;
    var.set(1);
    EXPECT_EQ(host.calls.named_variable_id, lookups + 1);

    host.register_named("x009SwRudVar");
    var.set(1);
    // Three writes were made, but the two before registration were dropped and not queued, so the
    // log holds one entry.
    ASSERT_EQ(host.named_writes.size(), 1u);
    EXPECT_EQ(host.named_writes[0].name, "x009SwRudVar");
    EXPECT_EQ(host.named_writes[0].units, "bool");
    EXPECT_EQ(host.named(std::string("x009SwRudVar")), 1.0);

    // Resolved: further writes cost no lookups.
    const uint64_t resolved = host.calls.named_variable_id + host.calls.units_id;
    var.set(0);
    var.get();
    EXPECT_EQ(host.calls.named_variable_id + host.calls.units_id, resolved);
}

// The host logs every write by reference into its name and units tables:
// each logged entry must keep its texts while names and units are registered
// afterwards and while the log itself grows, and read back exactly what was
// written, also after a clear.
TEST_F(FrameworkTest, NamedWriteLogKeepsEveryWriteThroughRegistrationsAndClears) {
    host.register_named("x009SwRudVar");
    kv::NamedVar var("x009SwRudVar", "bool");
    // Lives outside the rounds so that no name repeats. Batches of 40 fall at k = 0, 1024, 2048,
    // 3072 and 4096, so the rounds add 40, 200 and 40: 280 names and as many units.
    int registered = 0;
    // The short round after the long one would show entries left over from before the clear.
    for (size_t count : {size_t{1}, size_t{5000}, size_t{2}}) {
        host.named_writes.clear();
        for (size_t k = 0; k < count; ++k) {
            var.set(static_cast<int32_t>(k));
            if (k % 1024 == 0)  // the tables grow while the log is written
                for (int n = 0; n < 40; ++n, ++registered) {
                    host.register_named("later" + std::to_string(registered));
                    host.register_units("unit" + std::to_string(registered));
                }
        }
        // Must stop the test on a mismatch, because the loop below indexes count entries.
        ASSERT_EQ(host.named_writes.size(), count);
        for (size_t k = 0; k < count; ++k) {
            const kvhost::NamedWrite& w = host.named_writes[k];
            ASSERT_EQ(w.name, "x009SwRudVar") << count << " writes, entry " << k;
            ASSERT_EQ(w.units, "bool") << count << " writes, entry " << k;
            ASSERT_EQ(w.value, static_cast<double>(k)) << count << " writes";
        }
    }
}

TEST_F(FrameworkTest, NamedUnknownUnitsLeaveTheVariableUnresolved) {
    host.register_named("AirStart1");
    kv::NamedVar var("AirStart1", "furlongs");
    // The two ids resolve separately: the name is found, the units are not, and connect() reports
    // 0 unless both are. Reads and writes then act as for an unknown variable.
    EXPECT_EQ(var.connect(), 0);
    EXPECT_GE(var.variable_id(), 0);
    EXPECT_LT(var.units_id(), 0);
    var.set(1);
    EXPECT_TRUE(host.named_writes.empty());
    EXPECT_EQ(var.get(), 0);
}

TEST_F(FrameworkTest, NamedTestHonoursItsOrFlag) {
    kv::NamedVar unknown("b999CovVar", "bool");
    EXPECT_EQ(unknown.test(1), 1);
    EXPECT_EQ(unknown.test(0), 0);
    host.register_named("b024CovVar", 0.0);
    kv::NamedVar known("b024CovVar", "bool");
    EXPECT_EQ(known.test(1), 1);
    EXPECT_EQ(known.test(0), 0);
    host.set_named("b024CovVar", 1.0);
    EXPECT_EQ(known.test(0), 1);

    // The value counts as set exactly where it reads as a whole number other
    // than 0, and the host is asked every time, flag or not.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values such as 0.99 and 5e-324 are nonzero as doubles but read as whole number 0, so test(0)
    // must give 0 for them; 2.5 reads as 2 and gives 1.
    for (double v : {0.0, -0.0, 0.99, -0.99, 1.0, -1.0, 2.5, 1e300, -1e300, inf, -inf, nan, 5e-324}) {
        host.set_named("b024CovVar", v);
        const int32_t whole = known.get();
        for (int32_t flag : {0, 1}) {
            // Taken after known.get(), whose own read must not count. With flag 1 the result is
            // already settled, yet exactly one read is still expected.
            const uint64_t reads = host.calls.get_named;
            EXPECT_EQ(known.test(flag), (whole != 0 || flag != 0) ? 1 : 0) << v << " flag " << flag;
            EXPECT_EQ(host.calls.get_named, reads + 1) << v << " flag " << flag;
        }
    }
}

TEST_F(FrameworkTest, NamedConnectWithANameReplacesItAndLooksItUpAgain) {
    host.register_named("b025CovVar", 1.0);
    host.register_named("b026CovVar", 0.0);
    kv::NamedVar var("b025CovVar", "bool");
    ASSERT_EQ(var.connect(), 1);
    const int32_t old_id = var.variable_id();
    EXPECT_EQ(var.get(), 1);
    // A kept id would still read 1 from the first variable; the 0 below can come just from the
    // second.
    EXPECT_EQ(var.connect("b026CovVar"), 1);
    EXPECT_NE(var.variable_id(), old_id);
    EXPECT_STREQ(var.name(), "b026CovVar");
    EXPECT_EQ(var.get(), 0);
    // A failed lookup must also discard the id of the previous name, leaving it negative.
    EXPECT_EQ(var.connect("b999NotThere"), 0);
    EXPECT_LT(var.variable_id(), 0);
}

TEST_F(FrameworkTest, DestroyingANamedVariableResetsBothIds) {
    // What a module's global accessor leaves behind at unload: the destructor
    // runs on the object in place and its ids must read -1 afterwards.
    host.register_named("b027CovVar");
    // Raw storage lets the destructor be called by hand without running again at the end of the
    // scope, and its bytes can still be inspected afterwards.
    alignas(kv::NamedVar) unsigned char storage[sizeof(kv::NamedVar)];
    auto* var = new (storage) kv::NamedVar("b027CovVar", "bool");
    ASSERT_EQ(var->connect(), 1);
    ASSERT_GE(var->variable_id(), 0);
    ASSERT_GE(var->units_id(), 0);
    var->~NamedVar();
    int32_t ids[2];
    // The object's lifetime has ended, so its accessors may not be called and the bytes are copied
    // instead. The offset relies on both int32_t ids lying directly behind the table pointer;
    // moving those members breaks this check.
    std::memcpy(ids, storage + sizeof(void*), sizeof ids);  // the two ids follow the table pointer
    EXPECT_EQ(ids[0], -1);
    EXPECT_EQ(ids[1], -1);
}

TEST_F(FrameworkTest, NamedTextsAreCutToTheirFieldsAndTerminated) {
    const std::string long_name(300, 'n');
    const std::string long_units(200, 'u');
    kv::NamedVar var(long_name.c_str(), long_units.c_str());
    EXPECT_EQ(std::strlen(var.name()), kv::NamedVar::kTextSize - 1);
    EXPECT_EQ(std::strlen(var.units()), kv::NamedVar::kTextSize - 1);
    EXPECT_EQ(std::string(var.name()), long_name.substr(0, 127));
    // Null units keep the units already held, while the name is replaced and cut to 127 characters
    // plus the terminator.
    var.connect(long_units.c_str(), nullptr);
    EXPECT_EQ(std::string(var.name()), long_units.substr(0, 127));
    EXPECT_EQ(std::string(var.units()), long_units.substr(0, 127));

    // The semicolon belongs to the name and must reach the host unchanged; nothing is trimmed from
    // a text that fits.
    kv::NamedVar trailing("b128OhUpVar_Cov;", "bool");
    EXPECT_STREQ(trailing.name(), "b128OhUpVar_Cov;");
}

}  // namespace
