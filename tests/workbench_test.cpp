// The workbench's requests over HTTP on the loopback address: what a good
// request does to the host and answers, and that a bad one is refused with a
// 4xx status and a reason, changing nothing.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <cairo.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tools/panel/cockpit.h"
#include "tools/panel/serve.h"

namespace {

using kvpanel_tool::Workbench;

// One workbench and one server serve the whole suite, so cells, lighting and parameter texts carry
// over from test to test. A test that changes something others expect at rest has to put it back.
class WorkbenchTest : public ::testing::Test {
protected:
    // The order matters: the requests are mounted and the port is bound before the thread starts,
    // so the port is known without waiting for it. The loop then holds the tests back until the
    // server is running.
    static void SetUpTestSuite() {
        bench_ = std::make_unique<Workbench>(std::vector<std::string>{"panel", "wheel", "left", "vc"});
        server_ = std::make_unique<httplib::Server>();
        kvpanel_tool::mount(*server_, *bench_);
        // The system picks a free port, so test runs side by side do not collide.
        port_ = server_->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping makes the listening call return, and the join waits for that. Only then may the
    // server go, and the workbench last, since the mounted requests work on it by reference.
    static void TearDownTestSuite() {
        server_->stop();
        thread_.join();
        server_.reset();
        bench_.reset();
    }

    // The answer to a request; a request that got none throws. The first
    // request for a gauge finds what it uses, which takes seconds on a busy
    // machine.
    static httplib::Response answer(httplib::Result r) {
        // A result without a response must not be dereferenced. The exception fails the test and
        // carries the transport error, which a status check could not show.
        if (!r) throw std::runtime_error("no answer: " + httplib::to_string(r.error()));
        return *r;
    }
    // Each request gets a client of its own, so no connection state passes from one request to the
    // next.
    static httplib::Client client() {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(120, 0);
        return c;
    }
    // A changing request as the page sends it: the members as a JSON object.
    static httplib::Response post(const std::string& path, const httplib::Params& params,
                                  httplib::Headers headers = {{"X-Korvan-Workbench", "1"}}) {
        // Values go out as JSON strings even when they are numbers, so x = 404 is sent as "404".
        // The header given by default is required: a change without it is answered with 403.
        nlohmann::json body = nlohmann::json::object();
        for (const auto& [name, value] : params) body[name] = value;
        return post_body(path, body.dump(), headers);
    }
    // Takes the body as raw text, so that a test can send something that is not a JSON object
    // while still declaring it as JSON.
    static httplib::Response post_body(const std::string& path, const std::string& body,
                                       httplib::Headers headers = {{"X-Korvan-Workbench", "1"}}) {
        return answer(client().Post(path.c_str(), headers, body, "application/json"));
    }
    static httplib::Response get(const std::string& path, httplib::Headers headers = {}) {
        return answer(client().Get(path.c_str(), headers));
    }
    // An empty coordinate is left out of the request altogether. That is how a repeat is sent
    // without a point, and how the missing point of a click is tested.
    static httplib::Response pointer(const std::string& module, const std::string& gauge, const std::string& event,
                                   const std::string& x = "", const std::string& y = "") {
        httplib::Params p{{"module", module}, {"gauge", gauge}, {"event", event}};
        if (!x.empty()) p.emplace("x", x);
        if (!y.empty()) p.emplace("y", y);
        return post("/api/pointer", p);
    }
    // Works on the panel module only; tests for other modules post to /api/value themselves. A
    // plain name means a cell, and the prefix "named:" a named variable.
    static httplib::Response set(const std::string& gauge, const std::string& name, const std::string& value) {
        return post("/api/value", {{"module", "korvan_panel"}, {"gauge", gauge}, {"name", name}, {"value", value}});
    }
    // Reads the host directly, so a test checks the effect and not just what the answer claims.
    // The lock is needed because the server handles requests on other threads.
    static double cell(const std::string& name) {
        std::lock_guard<std::mutex> hold(bench_->lock);
        return bench_->host().cell(name).value();
    }
    // Everything a request could change: every cell and named variable, the
    // logs of named writes, key events and windows, the lighting level.
    static std::string everything() {
        std::lock_guard<std::mutex> hold(bench_->lock);
        kvhost::Host& h = bench_->host();
        std::ostringstream o;
        for (const std::string& n : h.cell_names()) o << n << '=' << *h.cell(n) << ';';
        for (const std::string& n : h.named_names()) o << n << '=' << *h.named(n) << ';';
        o << h.named_writes.size() << ' ' << h.key_events.size() << ' ' << h.windows.size() << ' ' << bench_->light();
        return o.str();
    }

    // These are static because the suite's set-up and tear-down are static and run once, outside
    // any test object.
    static std::unique_ptr<Workbench> bench_;
    static std::unique_ptr<httplib::Server> server_;
    static std::thread thread_;
    static int port_;
};
std::unique_ptr<Workbench> WorkbenchTest::bench_;
std::unique_ptr<httplib::Server> WorkbenchTest::server_;
std::thread WorkbenchTest::thread_;
int WorkbenchTest::port_ = 0;

// The generator 1 switch of the upper overhead panel, and the engine 1
// starter of the lower one (a press-and-hold switch).
constexpr const char* kGeneratorX = "404";
// Points are kept as text, in whole pixels of the gauge, because the requests carry them that way.
constexpr const char* kGeneratorY = "714";
constexpr const char* kStarterX = "108";
constexpr const char* kStarterY = "828";

// Expects the generator switch at 0 on entry, since the logged change is matched as "0 -> 1", and
// turns it back at the end.
TEST_F(WorkbenchTest, AClickWritesTheSwitchCellAndRedrawsThePicture) {
    const auto gauge = get("/api/gauge?module=korvan_panel&gauge=oh_up");
    ASSERT_EQ(gauge.status, 200) << gauge.body;
    EXPECT_NE(gauge.body.find("\"name\":\"i138SwOhUpVar\""), std::string::npos);
    const auto day = get("/api/picture?module=korvan_panel&gauge=oh_up");
    ASSERT_EQ(day.status, 200);
    EXPECT_EQ(day.get_header_value("Content-Type"), "image/png");
    // A PNG begins with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(day.body.substr(1, 3), "PNG");

    const auto r = pointer("korvan_panel", "oh_up", "click", kGeneratorX, kGeneratorY);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_NE(r.body.find("\"text\":\"cell i138SwOhUpVar 0 -> 1\""), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("\"tooltip\":\"Generator 1 Switch\""), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("\"i138SwOhUpVar\":1"), std::string::npos) << r.body;
    EXPECT_EQ(cell("i138SwOhUpVar"), 1);
    // The pictures are compared byte for byte: the same gauge in the same state has to give the
    // same file, and the moved switch a different one.
    EXPECT_NE(get("/api/picture?module=korvan_panel&gauge=oh_up").body, day.body);

    // Its other half turns it back.
    pointer("korvan_panel", "oh_up", "click", "367", kGeneratorY);
    // x = 367 lies 37 pixels left of the first click at the same height, so the two halves of the
    // switch are told apart by x alone.
    EXPECT_EQ(cell("i138SwOhUpVar"), 0);
}

// The table holds every cell the gauge connects, those no change from rest
// shows among them, but not those of another gauge it connects for it.
TEST_F(WorkbenchTest, TheTableListsTheCellsTheGaugeConnects) {
    const auto table = [](const std::string& module, const std::string& gauge) {
        return get("/api/gauge?module=" + module + "&gauge=" + gauge).body;
    };
    // The short module names used here and the long korvan_panel used above are both accepted.
    const std::string left = table("left", "Main"), up = table("panel", "oh_up"), dn = table("panel", "oh_dn");
    EXPECT_NE(left.find("{\"kind\":\"cell\",\"name\":\"fAileronTrimVar\""), std::string::npos) << left;
    EXPECT_NE(dn.find("\"name\":\"b001SwOhDnVar\""), std::string::npos);
    // The upper panel must not list the lower panel's starter cell, though the lower panel's own
    // table does.
    EXPECT_EQ(up.find("\"name\":\"b001SwOhDnVar\""), std::string::npos);
    // Being listed in the table is what allows a cell to be set through this gauge; one it does
    // not use is refused with 404.
    const auto r = post("/api/value", {{"module", "left"}, {"gauge", "Main"}, {"name", "fAileronTrimVar"}, {"value", "2"}});
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(cell("fAileronTrimVar"), 2);
    // Puts the trim back to 0, since the workbench is shared with the other tests.
    post("/api/value", {{"module", "left"}, {"gauge", "Main"}, {"name", "fAileronTrimVar"}, {"value", "0"}});
}

// A gauge that writes its named variables on every update logs only those
// an action changed.
TEST_F(WorkbenchTest, NamedVariablesRewrittenUnchangedAreNotLogged) {
    const auto r = pointer("panel", "aux_right", "move", "5", "5");
    // The status is asserted first because an error answer would hold no named entry either, and
    // the search below would then prove nothing.
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.body.find("\"kind\":\"named\""), std::string::npos) << r.body;
}

// Follows one hold from press to release, then a second that ends by leaving the switch. The cell
// is read between the steps, so a switch that drops too early is caught where it happens.
TEST_F(WorkbenchTest, PressAndHoldHoldsThroughRepeatsAndDropsOnRelease) {
    ASSERT_EQ(pointer("panel", "oh_dn", "move", kStarterX, kStarterY).status, 200);
    ASSERT_EQ(pointer("panel", "oh_dn", "press", kStarterX, kStarterY).status, 200);
    EXPECT_EQ(cell("b001SwOhDnVar"), 1);
    // A repeat carries no point, unlike a click, which is refused without one.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(pointer("panel", "oh_dn", "repeat").status, 200);
    EXPECT_EQ(cell("b001SwOhDnVar"), 1);
    const auto r = pointer("panel", "oh_dn", "release", kStarterX, kStarterY);
    ASSERT_EQ(r.status, 200);
    EXPECT_NE(r.body.find("cell b001SwOhDnVar 1 -> 0"), std::string::npos) << r.body;

    // Dragged off the switch while held, it drops too.
    pointer("panel", "oh_dn", "press", kStarterX, kStarterY);
    EXPECT_EQ(cell("b001SwOhDnVar"), 1);
    // The cell must drop on the drag itself, before the button is let go. The release that follows
    // ends the hold, so that no press is left over for later tests.
    pointer("panel", "oh_dn", "drag", "20", "20");
    EXPECT_EQ(cell("b001SwOhDnVar"), 0);
    pointer("panel", "oh_dn", "release", "20", "20");
}

TEST_F(WorkbenchTest, ValuesSetFromTheTableShowInThePictureAndTheLog) {
    // Taken before the change, so that the comparison below shows the needle's new position
    // reaching the picture.
    const std::string before = get("/api/picture?module=panel&gauge=oh_up").body;
    const auto r = set("oh_up", "f133SwOhUpVar", "0.75");
    ASSERT_EQ(r.status, 200) << r.body;
    // A cell's change is logged with its old and new value, here 0 -> 0.75, so the cell must be at
    // 0 on entry.
    EXPECT_NE(r.body.find("cell f133SwOhUpVar 0 -> 0.75"), std::string::npos) << r.body;
    EXPECT_NE(get("/api/picture?module=panel&gauge=oh_up").body, before);

    // A named variable the gauge writes, set by hand, is logged as set.
    const auto n = set("oh_up", "named:b129OhUpVar_Cov", "1");
    ASSERT_EQ(n.status, 200) << n.body;
    // A named variable is logged as a write, with its value and type but no old value.
    EXPECT_NE(n.body.find("named b129OhUpVar_Cov = 1 bool"), std::string::npos) << n.body;
    set("oh_up", "f133SwOhUpVar", "0");
}

// Goes to night and back on the shared workbench. Returning to level 0 is both part of the check
// and the clean-up.
TEST_F(WorkbenchTest, LightingLevelsSetEveryLightingCellAndDrawTheNight) {
    const std::string day = get("/api/picture?module=panel&gauge=oh_up").body;
    const auto r = post("/api/light", {{"level", "2"}});
    ASSERT_EQ(r.status, 200) << r.body;
    // Level 2 reaches the two cells differently: iNightVar takes the level itself, while
    // bWheelNightVar becomes 1.
    EXPECT_EQ(cell("iNightVar"), 2);
    EXPECT_EQ(cell("bWheelNightVar"), 1);  // another module's lighting cell
    EXPECT_NE(get("/api/picture?module=panel&gauge=oh_up").body, day);
    ASSERT_EQ(post("/api/light", {{"level", "0"}}).status, 200);
    EXPECT_EQ(cell("iNightVar"), 0);
    EXPECT_EQ(cell("bWheelNightVar"), 0);
    // The picture must equal the first one exactly, so nothing of the night drawing may linger
    // after the return to day.
    EXPECT_EQ(get("/api/picture?module=panel&gauge=oh_up").body, day);
}

// The pressure gauge shows the system its parameter text names: placed with
// "Brakes Normal" it reads and shows f104Main4Var; placed without a text
// again, the cell is only connected.
TEST_F(WorkbenchTest, AParameterTextPlacesThePressureGaugeOnItsSystem) {
    // Sets the cell through the pressure gauge. This works whether or not the gauge reads the cell
    // at the moment, because it stays connected either way.
    auto value = [](const std::string& v) {
        return post("/api/value", {{"module", "vc"}, {"gauge", "pgs"}, {"name", "f104Main4Var"}, {"value", v}});
    };
    // The two texts differ only in the list of readers: with the parameter the needle reads the
    // cell, without it nothing does.
    const std::string read = "\"name\":\"f104Main4Var\",\"key\":\"f104Main4Var\",\"type\":\"double\",\"reads\":[\"needle\"]";
    const std::string unread = "\"name\":\"f104Main4Var\",\"key\":\"f104Main4Var\",\"type\":\"double\",\"reads\":[]";
    const auto placed = post("/api/parameter", {{"module", "vc"}, {"gauge", "pgs"}, {"text", "Brakes Normal"}});
    ASSERT_EQ(placed.status, 200) << placed.body;
    EXPECT_NE(placed.body.find("\"parameter\":\"Brakes Normal\""), std::string::npos) << placed.body;
    EXPECT_NE(placed.body.find(read), std::string::npos) << placed.body;
    // This picture is taken with the parameter already in place, so the difference after setting
    // 1500 comes from the cell and not from the new placement.
    const std::string before = get("/api/picture?module=vc&gauge=pgs").body;
    const auto set = value("1500");
    ASSERT_EQ(set.status, 200) << set.body;
    EXPECT_NE(get("/api/picture?module=vc&gauge=pgs").body, before);
    EXPECT_EQ(value("0").status, 200);

    // An empty text means no parameter, and the answer reports it as null rather than as an empty
    // string.
    const auto plain = post("/api/parameter", {{"module", "vc"}, {"gauge", "pgs"}, {"text", ""}});
    ASSERT_EQ(plain.status, 200) << plain.body;
    EXPECT_NE(plain.body.find("\"parameter\":null"), std::string::npos) << plain.body;
    EXPECT_NE(plain.body.find(unread), std::string::npos) << plain.body;
    // A text of 300 characters is over the accepted length and is refused with 400.
    EXPECT_EQ(post("/api/parameter", {{"module", "vc"}, {"gauge", "pgs"}, {"text", std::string(300, 'x')}}).status,
              400);
}

// Leaves the generator switch on and the needle at 0.5 in the shared workbench, so a test placed
// after it must not count on those being at rest.
TEST_F(WorkbenchTest, BadRequestsAreRefusedAndChangeNothing) {
    // Something held that a bad request could undo: a switch on, a needle off
    // its rest and the starter pressed.
    ASSERT_EQ(pointer("panel", "oh_up", "click", kGeneratorX, kGeneratorY).status, 200);
    ASSERT_EQ(set("oh_up", "f133SwOhUpVar", "0.5").status, 200);
    ASSERT_EQ(pointer("panel", "oh_dn", "press", kStarterX, kStarterY).status, 200);
    // The reference for every case below. It is taken after the three set-up actions, because
    // their log entries are part of it.
    const std::string was = everything();

    const httplib::Params up{{"module", "panel"}, {"gauge", "oh_up"}};
    // Takes the members by value and returns the extended copy, so the common pair for the upper
    // panel stays unchanged from case to case.
    auto with = [&](httplib::Params p, const httplib::Params& more) {
        for (const auto& kv : more) p.emplace(kv.first, kv.second);
        return p;
    };
    // The request is stored as a function, so it is sent inside the loop and the state can be
    // compared right after it. The last member is a piece of the reason the answer must contain.
    struct Case {
        const char* what;
        std::function<httplib::Response()> send;
        int status;
        const char* says;
    };
    // A malformed or out-of-range request gets 400, an unknown or unused name 404, a wrong origin
    // 403 and an oversized body 413. Some cases sit close to the border: 1e12 is whole but beyond
    // 32 bits, 1e999 overflows a double, and "1.0" is refused as a level although it equals 1.
    const Case cases[] = {
        {"unknown module", [] { return get("/api/gauge?module=nosuch&gauge=oh_up"); }, 404, "unknown module 'nosuch'"},
        {"no module", [] { return get("/api/gauge?gauge=oh_up"); }, 400, "no module given"},
        {"path as module", [] { return get("/api/picture?module=..%2Fx&gauge=oh_up"); }, 400, "bad module name"},
        {"unknown gauge", [] { return get("/api/picture?module=panel&gauge=oh_mid"); }, 404,
         "has no gauge 'oh_mid'"},
        {"point beyond", [] { return pointer("panel", "oh_up", "click", "1600", "10"); }, 400,
         "outside gauge oh_up"},
        {"point before", [] { return pointer("panel", "oh_up", "press", "-1", "10"); }, 400, "outside gauge oh_up"},
        {"word as x", [] { return pointer("panel", "oh_up", "click", "ten", "10"); }, 400, "'ten' is not a number"},
        {"nan as y", [] { return pointer("panel", "oh_up", "move", "10", "nan"); }, 400, "'nan' is not a number"},
        {"half pixel", [] { return pointer("panel", "oh_up", "click", "10.5", "10"); }, 400, "is not a pixel"},
        {"huge x", [] { return pointer("panel", "oh_up", "drag", "1e300", "10"); }, 400, "outside gauge"},
        {"release off the gauge", [] { return pointer("panel", "oh_dn", "release", "5000", "10"); }, 400,
         "outside gauge oh_dn"},
        {"unknown event", [] { return pointer("panel", "oh_up", "wiggle", "10", "10"); }, 400,
         "unknown pointer event 'wiggle'"},
        {"click without a point", [] { return pointer("panel", "oh_up", "click"); }, 400, "needs a point"},
        {"word as value", [] { return set("oh_up", "i138SwOhUpVar", "on"); }, 400, "'on' is not a number"},
        {"fraction in an integer cell", [] { return set("oh_up", "i138SwOhUpVar", "0.5"); }, 400, "holds integers"},
        {"integer cell overflow", [] { return set("oh_up", "i138SwOhUpVar", "1e12"); }, 400, "out of the 32-bit range"},
        {"infinite value", [] { return set("oh_up", "f133SwOhUpVar", "1e999"); }, 400, "is not a number"},
        {"empty value", [] { return set("oh_up", "f133SwOhUpVar", ""); }, 400, "has no value"},
        {"no name", [] { return set("oh_up", "", "1"); }, 400, "no name given"},
        {"name with a value", [] { return set("oh_up", "f133SwOhUpVar=1", "1"); }, 400, "bad name"},
        {"not a cell name", [] { return set("oh_up", "x133", "1"); }, 400, "is not a cell name"},
        {"cell of another gauge", [] { return set("oh_up", "b001SwOhDnVar", "0"); }, 404,
         "does not use cell b001SwOhDnVar"},
        {"unused named variable", [] { return set("oh_up", "named:FOO", "1"); }, 404, "named variable FOO"},
        {"simulator variable", [] { return set("oh_up", "sim:12", "1"); }, 400, "only cells and named"},
        {"lighting level 3", [] { return post("/api/light", {{"level", "3"}}); }, 400, "0, 1 or 2, not '3'"},
        {"lighting level 1.0", [] { return post("/api/light", {{"level", "1.0"}}); }, 400, "not '1.0'"},
        {"change without the page's header",
         [&] { return post("/api/pointer", with(up, {{"event", "click"}, {"x", "404"}, {"y", "714"}}), {}); }, 403,
         "from the workbench page only"},
        {"another site's host name",
         [] { return get("/api/gauge?module=panel&gauge=oh_up", {{"Host", "example.test:80"}}); }, 403,
         "loopback address only"},
        {"oversized body",
         [&] {
             // 5000 digits would also overflow a double, as 1e999 does above, and be refused with
             // 400. The 413 shows that the size is judged before the value.
             return post("/api/value", with(up, {{"name", "f133SwOhUpVar"}, {"value", std::string(5000, '1')}}));
         },
         413, "too large"},
        {"form body", [] { return post_body("/api/light", "level=1"); }, 400, "not a JSON object"},
        {"JSON list body", [] { return post_body("/api/light", "[1]"); }, 400, "not a JSON object"},
        {"object as a member", [] { return post_body("/api/light", R"({"level":{"x":1}})"); }, 400,
         "level must be a string or a number"},
        {"number member beyond range", [] { return post_body("/api/light", R"({"level":3})"); }, 400,
         "0, 1 or 2, not '3'"},
        {"no such request", [] { return get("/api/everything"); }, 404, "no such page"},
        {"pointer by GET", [] { return get("/api/pointer?module=panel&gauge=oh_up&event=click&x=404&y=714"); }, 404,
         "no such page"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure message in this pass, since the checks share the
        // same lines.
        SCOPED_TRACE(c.what);
        const httplib::Response r = c.send();
        EXPECT_EQ(r.status, c.status) << r.body;
        // Refusals come as JSON too, even for a path that does not exist, so the page can read the
        // reason in one way.
        EXPECT_EQ(r.get_header_value("Content-Type"), "application/json");
        EXPECT_NE(r.body.find(c.says), std::string::npos) << r.body;
        // Compared after each request rather than once at the end. The reference is not renewed,
        // so when several cases fail here the first is the one that changed something.
        EXPECT_EQ(everything(), was);
    }
    // The starter is still held: its release is the first to drop it.
    const auto r = pointer("panel", "oh_dn", "release", kStarterX, kStarterY);
    // A change from 1 to 0 in this answer means that none of the refused requests ended the hold,
    // not even the release sent for a point off the gauge.
    EXPECT_NE(r.body.find("cell b001SwOhDnVar 1 -> 0"), std::string::npos) << r.body;
}

}  // namespace

// --- the cockpit view -------------------------------------------------------------------------------

namespace {

// The stream is a temporary that closes at the end of its statement, so the text is fully written
// before the path is returned. A second call with the same name overwrites the file.
std::string temp_file(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// The pixels of a part of a cockpit picture.
std::string pixels(cairo_surface_t* s, int x, int y, int w, int h) {
    // Cairo requires a flush before the pixel memory is read directly, otherwise pending drawing
    // may be missing from it.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::string out;
    // Rows are copied one at a time because the stride can be wider than the visible row. With 4
    // bytes to a pixel, the gauge at x = 512 starts 2048 bytes into its row and takes 1488 bytes
    // of it.
    for (int row = y; row < y + h; ++row) out.append(reinterpret_cast<const char*>(data + row * stride + x * 4), w * 4);
    return out;
}

// Two pressure gauges on one texture, on the auxiliary and the booster system.
const char* const kTwoPressureGauges =
    "[Vcockpit01]\npixel_size=1024,512\ntexture=$two\n"
    "gauge00=korvan_vc!pgs, 0,0,372,372,Auxiliary\n"
    "gauge01=korvan_vc!pgs, 512,0,372,372,Booster\n";

}  // namespace

// A gauge placed twice with different parameter texts is two instruments:
// each needle follows its own system's cell and no other.
TEST(CockpitView, AGaugePlacedTwiceShowsEachPlacementsOwnCell) {
    // Declared before the cockpit, which works on it, so that it is destroyed after the cockpit.
    kvhost::Host host;
    kvpanel_tool::Cockpit cockpit(host, temp_file("two-pgs.cfg", kTwoPressureGauges));
    // The configuration text has a single window section, so its texture is window 0.
    const kvhost::PanelWindow& texture = cockpit.config().windows.at(0);
    // Sets both cells on every call, so a drawing does not depend on the one before. The two
    // rectangles are the placements from the configuration: 372 pixels square, at x = 0 and x =
    // 512.
    auto draw = [&](double auxiliary, double booster) {
        host.set_cell("f104Main1Var", auxiliary);
        host.set_cell("f104Main2Var", booster);
        cairo_surface_t* s = cockpit.draw(texture, false);
        std::pair<std::string, std::string> out{pixels(s, 0, 0, 372, 372), pixels(s, 512, 0, 372, 372)};
        // The caller owns the surface that was drawn. It can be released here because the pixels
        // have already been copied out.
        cairo_surface_destroy(s);
        return out;
    };
    // Each of the two later drawings moves one cell away from rest, so a difference in either half
    // can be traced to that cell.
    const auto rest = draw(0, 0), auxiliary = draw(2000, 0), booster = draw(0, 2000);
    EXPECT_NE(auxiliary.first, rest.first) << "the auxiliary gauge follows f104Main1Var";
    EXPECT_EQ(auxiliary.second, rest.second) << "the booster gauge ignores f104Main1Var";
    EXPECT_NE(booster.second, rest.second) << "the booster gauge follows f104Main2Var";
    EXPECT_EQ(booster.first, rest.first) << "the auxiliary gauge ignores f104Main2Var";
}

// The gauge view keeps its own parameter text whatever the cockpit view drew;
// a flight state sets the host's cells and lighting level, and an unknown one
// is refused.
TEST(CockpitView, TheGaugeViewKeepsItsParameterAndAStateSetsTheWholeHost) {
    // This workbench is used directly, without a server, so a refusal arrives as an exception
    // instead of an HTTP answer.
    Workbench bench({"vc"});
    bench.open_cockpit(temp_file("two-pgs.cfg", kTwoPressureGauges));
    // This text differs from both placements in the cockpit file, so the gauge view and the
    // cockpit view want the same gauge set up in three different ways.
    bench.set_parameter("vc", "pgs", "Brakes Normal");
    const std::string alone = bench.picture("vc", "pgs");
    // Drawn only for its side effect: it puts pgs through the cockpit's own placements between the
    // two gauge pictures being compared.
    bench.cockpit_picture("0");
    // Compared inside EXPECT_TRUE so that a failure prints the message and not two pictures' worth
    // of binary data.
    EXPECT_TRUE(bench.picture("vc", "pgs") == alone) << "the gauge view shows pgs on its own system";

    // A state is offered as a name with the file that describes it. The file may hold comment
    // lines, one line for the lighting level and lines that set cells.
    bench.offer_states({{"dusk", temp_file("dusk.scenario", "# a test state\nlight 1\nset f104Main2Var=1500\n")}});
    EXPECT_EQ(nlohmann::json::parse(bench.cockpit_json())["states"], nlohmann::json::array({"dusk"}));
    const auto answer = nlohmann::json::parse(bench.cockpit_set_state("dusk"));
    EXPECT_EQ(answer["light"], 1);
    EXPECT_EQ(answer["state"], "dusk");
    EXPECT_EQ(bench.host().cell("f104Main2Var"), 1500);
    // The state's "light 1" goes through to the lighting cell, as a level set by request does.
    EXPECT_EQ(bench.host().cell("iNightVar"), 1);
    bool logged = false;
    // Searches the whole list, because the state also changes lighting cells and the order of the
    // entries is not fixed here.
    for (const auto& c : answer["changes"]) logged = logged || c["name"] == "f104Main2Var";
    EXPECT_TRUE(logged);
    // The failure line is reached only if the call returns. An exception of another type is not
    // caught here and fails the test as well.
    try {
        bench.cockpit_set_state("dawn");
        ADD_FAILURE() << "an unknown state was taken";
    } catch (const kvpanel_tool::Refused& e) {
        // The exception carries the status that an HTTP answer would have, 404 as for an unknown
        // module or gauge.
        EXPECT_EQ(e.status, 404);
    }
}
