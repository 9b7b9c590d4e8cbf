// The tracer: what each gauge asks of the host, told apart by the gauge being
// served, with every call still reaching the host.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/inspect.h"

namespace {

// Loads fixture modules, puts a tracer between them and the host's services table, then starts and
// clicks gauges and reads back what was recorded under each gauge's address. A tracer built after
// the module is loaded still sees its calls, because it replaces entries such as
// connect_variable_by_name in the table that host.panels() gives. Names are recorded whether or
// not a cell is registered, and stay until clear(). The last test needs no tracer: it asks for a
// gauge's slider bindings directly.
TEST(TracerTest, ConnectsBelongToTheGaugeBeingStartedAndStillConnect) {
    kvhost::Host host;
    kvhost::Module& module = host.load(KORVAN_TEST_MODULES_DIR "/korvan_fixture_mouse.so");
    host.register_cell("b001Sw1TestVar");
    kvhost::Tracer tracer(host);
    kvhost::Gauge& panel = module.gauge("panel");
    kvhost::Gauge& plain = module.gauge("plain");
    panel.start();
    EXPECT_TRUE(tracer.usage(&panel).connected_cells.count("b001Sw1TestVar"));
    EXPECT_TRUE(tracer.usage(&panel).connected_cells.count("fPressVar"));
    EXPECT_TRUE(tracer.usage(&plain).connected_cells.empty());
    // The host saw the connect as well: the registered cell is written by a click.
    EXPECT_TRUE(host.requested_cells().count("fPressVar"));
    plain.start();
    EXPECT_EQ(tracer.usage(&plain).connected_cells, tracer.usage(&panel).connected_cells);
    tracer.clear();
    EXPECT_TRUE(tracer.usage(&panel).connected_cells.empty());
}

TEST(TracerTest, NamedWritesOfAControlCarryTheirUnitsAndReachTheHost) {
    kvhost::Host host;
    host.create_named_variables = true;
    kvhost::Module& module = host.load_module("panel");
    kvhost::Tracer tracer(host);
    for (kvhost::Gauge* g : module.gauges()) g->start();
    // The names are known only once the gauges have started, so the cells are registered after
    // that loop.
    for (const std::string& name : host.requested_cells()) host.register_cell(name);
    kvhost::Gauge& up = module.gauge("oh_up");
    kvhost::Gauge& dn = module.gauge("oh_dn");
    up.move(290, 760);  // the guard opens, the click throws the switch and publishes the cover
    up.click(290, 760);
    const auto& written = tracer.usage(&up).named_written;
    ASSERT_TRUE(written.count("b128OhUpVar_Cov;"));
    EXPECT_EQ(written.at("b128OhUpVar_Cov;"), "bool");
    // The other gauge was started too but not clicked; an entry here would mean the write was
    // booked to the wrong gauge.
    EXPECT_TRUE(tracer.usage(&dn).named_written.empty());
    EXPECT_EQ(host.named("b128OhUpVar_Cov;"), 1.0);
}

TEST(TracerTest, LeavesTheServicesTableAsItFoundIt) {
    kvhost::Host host;
    // A copy by value, since a pointer would show the table's later contents and the comparisons
    // after the block would prove nothing.
    const kv::HostPanels before = *host.panels();
    {
        kvhost::Tracer tracer(host);
        EXPECT_NE(host.panels()->connect_variable_by_name, before.connect_variable_by_name);
    }
    EXPECT_EQ(host.panels()->connect_variable_by_name, before.connect_variable_by_name);
    EXPECT_EQ(host.panels()->set_named_variable_typed, before.set_named_variable_typed);
    EXPECT_EQ(host.panels()->read_module_variable, before.read_module_variable);
}

TEST(TracerTest, SliderBindingsAreTheSimulatorVariablesTheHostReadsForAGauge) {
    kvhost::Host host;
    kvhost::Module& module = host.load(KORVAN_TEST_MODULES_DIR "/korvan_fixture_elements.so");
    // Neither gauge has been started, so the bindings must be available before start().
    EXPECT_EQ(kvhost::slider_bindings(module.gauge("moving")), (std::set<int32_t>{0x148}));
    EXPECT_TRUE(kvhost::slider_bindings(module.gauge("needles")).empty());
}

}  // namespace
