// korvan-panel serve: the workbench's requests and its HTTP server.
#include "tools/panel/serve.h"

#include <httplib.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>

namespace kvpanel_tool {

// The page's files, embedded at build time (web/embed.cmake).
struct WebFile {
    const char* path;
    const char* type;
    const unsigned char* data;
    size_t size;
};
extern const WebFile kWebFiles[];
extern const size_t kWebFileCount;

namespace {

// Updates a gauge makes at most to come to rest after one action.
constexpr int kSettleLimit = 64;

Json change_json(const Change& c) {
    static const char* const kKinds[] = {"cell", "named", "key", "window"};
    Json out = {{"kind", kKinds[c.kind]}, {"text", change_text(c)}};
    if (c.kind == Change::kCell || c.kind == Change::kNamed) out["name"] = c.name;
    if (c.kind == Change::kCell) out["before"] = json_number(c.before);
    if (c.kind != Change::kWindow) out["value"] = json_number(c.value);
    return out;
}

bool is_table_entry(const Use& u) { return u.kind == "cell" || u.kind == "named"; }

}  // namespace

Workbench::Workbench(const std::vector<std::string>& modules) {
    host_.create_named_variables = true;
    for (const std::string& name : modules) {
        const std::string file = module_name(name);
        if (modules_.count(file)) continue;
        modules_[file] = &load(host_, name);
        order_.push_back(file);
    }
    for (const std::string& file : order_)
        for (kvhost::Gauge* g : modules_[file]->gauges()) g->start();
    for (const std::string& name : host_.requested_cells()) host_.register_cell(name);
    for (const std::string& file : order_)
        for (kvhost::Gauge* g : modules_[file]->gauges()) refresh(*g);
}

kvhost::Gauge& Workbench::find(const std::string& module, const std::string& gauge) {
    if (module.empty()) throw Refused(400, "no module given");
    const auto m = modules_.find(module_name(module));
    if (m == modules_.end()) throw Refused(404, "unknown module '" + module + "'");
    kvhost::Gauge* g = m->second->find_gauge(gauge);
    if (!g) throw Refused(404, "module " + m->first + " has no gauge '" + gauge + "'");
    return *g;
}

const std::vector<Use>& Workbench::found(kvhost::Gauge& g) {
    Shown& s = shown_[&g];
    // What `cells` lists, found on fresh hosts of their own: this one's cells
    // stay as they are.
    if (!s.found) s.found = discover(g.module().name(), g.name());
    return *s.found;
}

Workbench::Shown& Workbench::shown(kvhost::Gauge& g) {
    Shown& s = shown_[&g];
    if (s.tabled) return s;
    std::set<std::string> listed;
    for (const Use& u : found(g))
        if (is_table_entry(u)) {
            s.uses.push_back(u);
            if (u.kind == "cell") listed.insert(u.name);
        }
    // Cells the gauge connects that no change from rest showed: listed too,
    // unless another gauge of the module connects or uses them (a gauge may
    // connect the cells of another, as the upper overhead panel does the
    // lower's).
    std::vector<std::string> unseen;
    for (const std::string& name : tracer_.usage(&g).connected_cells)
        if (!listed.count(name)) unseen.push_back(name);
    if (!unseen.empty()) {
        std::set<std::string> others;
        for (kvhost::Gauge* other : g.module().gauges()) {
            if (other == &g) continue;
            const std::set<std::string>& connected = tracer_.usage(other).connected_cells;
            others.insert(connected.begin(), connected.end());
            for (const Use& u : found(*other))
                if (u.kind == "cell") others.insert(u.name);
        }
        for (const std::string& name : unseen)
            if (!others.count(name))
                s.uses.push_back({"cell", name, cell_type(name), {}, {}, is_lighting_cell(name), {}});
    }
    s.tabled = true;
    return s;
}

void Workbench::refresh(kvhost::Gauge& g) {
    settle(g, kSettleLimit);
    Shown& s = shown_[&g];
    std::string key = std::to_string(light_) + ":" + scene_key(g.scene());
    if (key != s.key) {
        s.key = std::move(key);
        ++s.version;
    }
}

Json Workbench::values_json(kvhost::Gauge& g) {
    Json out = Json::object();
    for (const Use& u : shown(g).uses) {
        const std::optional<double> v = u.kind == "cell" ? host_.cell(u.name) : host_.named(u.name);
        out[(u.kind == "named" ? "named:" : "") + u.name] = v ? json_number(*v) : Json(nullptr);
    }
    return out;
}

Workbench::Before Workbench::mark() {
    Before b{snapshot(host_), {}};
    for (const std::string& name : host_.named_names()) b.named[name] = *host_.named(name);
    return b;
}

std::vector<Change> Workbench::news(const Before& before) {
    // A gauge may write its named variables on every update: each is said
    // once, with its last value, and only when that differs from before.
    std::vector<Change> out;
    std::map<std::string, size_t> named_at;
    for (const Change& c : changes_since(host_, before.snapshot)) {
        if (c.kind != Change::kNamed) {
            out.push_back(c);
            continue;
        }
        const auto [at, fresh] = named_at.emplace(c.name, out.size());
        if (fresh)
            out.push_back(c);
        else
            out[at->second] = c;
    }
    std::erase_if(out, [&](const Change& c) {
        if (c.kind != Change::kNamed) return false;
        const auto was = before.named.find(c.name);
        return was != before.named.end() && was->second == c.value;
    });
    return out;
}

std::string Workbench::outcome_json(kvhost::Gauge& g, const std::string& action, const Before& before,
                                    std::optional<Point> at, const std::vector<Change>& first) {
    Json changes = Json::array();
    for (const Change& c : first) changes.push_back(change_json(c));
    for (const Change& c : news(before)) changes.push_back(change_json(c));
    Json tip = nullptr;
    if (at)
        if (const auto t = g.tooltip(at->x, at->y)) tip = *t;
    return json_text(Json{{"action", action},
                {"changes", changes},
                {"tooltip", tip},
                {"version", shown(g).version},
                {"light", light_},
                {"values", values_json(g)}});
}

std::string Workbench::modules_json() {
    Json modules = Json::array();
    for (const std::string& file : order_) {
        Json gauges = Json::array();
        for (kvhost::Gauge* g : modules_[file]->gauges()) {
            const auto [w, h] = g->design_size();
            gauges.push_back({{"name", g->name()}, {"width", w}, {"height", h}});
        }
        modules.push_back({{"module", file}, {"gauges", gauges}});
    }
    return json_text(Json{{"light", light_}, {"modules", modules}});
}

std::string Workbench::gauge_json(const std::string& module, const std::string& gauge) {
    kvhost::Gauge& g = find(module, gauge);
    refresh(g);
    const auto [w, h] = g.design_size();
    const auto [ew, eh] = extent(g);
    Json rows = Json::array();
    for (const Use& u : shown(g).uses)
        rows.push_back({{"kind", u.kind},
                        {"name", u.name},
                        {"key", (u.kind == "named" ? "named:" : "") + u.name},
                        {"type", u.type},
                        {"reads", u.reads},
                        {"writes", u.writes},
                        {"lighting", u.lighting}});
    return json_text(Json{{"module", g.module().name()},
                {"gauge", g.name()},
                {"width", w},
                {"height", h},
                {"extent", {ew, eh}},
                {"version", shown(g).version},
                {"light", light_},
                {"table", rows},
                {"values", values_json(g)}});
}

std::string Workbench::pointer(const std::string& module, const std::string& gauge, const std::string& event,
                               const std::string& x, const std::string& y) {
    kvhost::Gauge& g = find(module, gauge);
    static const std::set<std::string> kEvents = {"move", "press", "drag", "repeat", "release", "leave", "click"};
    if (!kEvents.count(event))
        throw Refused(400, "unknown pointer event '" + event + "' (move, press, drag, repeat, release, leave, click)");
    std::optional<Point> at;
    if (!x.empty() || !y.empty())
        at = gauge_point(g, x, y);
    else if (event == "move" || event == "press" || event == "drag" || event == "click")
        throw Refused(400, event + " needs a point (x and y)");
    shown(g);  // the table is known before anything changes
    const Before before = mark();
    if (event == "move") {
        g.move(at->x, at->y);
    } else if (event == "press") {
        g.press(at->x, at->y);
    } else if (event == "drag") {
        g.drag(at->x, at->y);
    } else if (event == "click") {
        // A user's click: the pointer arrives, then the button goes down and up.
        g.move(at->x, at->y);
        g.click(at->x, at->y);
    } else if (event == "repeat") {
        g.repeat();
    } else if (event == "release") {
        g.release();
    } else {
        g.leave();
    }
    refresh(g);
    const std::string action = at ? event + " " + std::to_string(at->x) + "," + std::to_string(at->y) : event;
    return outcome_json(g, action, before, at);
}

std::string Workbench::set_value(const std::string& module, const std::string& gauge, const std::string& name,
                                 const std::string& value) {
    kvhost::Gauge& g = find(module, gauge);
    if (name.empty()) throw Refused(400, "no name given");
    if (name.find('=') != std::string::npos) throw Refused(400, "bad name '" + name + "'");
    const Setting s = parse_setting(name + "=" + value);
    if (s.kind != Setting::kCell && s.kind != Setting::kNamed)
        throw Refused(400, "only cells and named variables (named:NAME) are set here, not " + describe(s));
    const std::string kind = s.kind == Setting::kCell ? "cell" : "named";
    bool listed = false;
    for (const Use& u : shown(g).uses) listed = listed || (u.kind == kind && u.name == s.name);
    if (!listed) throw Refused(404, "gauge " + std::string(g.name()) + " does not use " + describe(s));
    const Before before = mark();
    std::vector<Change> set;  // a named variable set here is no write of the gauge's: said first
    if (s.kind == Setting::kCell) {
        host_.set_cell(s.name, s.value);
    } else {
        Change c{Change::kNamed, s.name, host_.named(s.name).value_or(0), s.value, {}, 0, false};
        for (const Use& u : shown(g).uses)
            if (u.kind == "named" && u.name == s.name) c.units = u.type;
        set.push_back(c);
        host_.set_named(s.name, s.value);
    }
    refresh(g);
    return outcome_json(g, "set " + name + "=" + text_of(s.value), before, std::nullopt, set);
}

std::string Workbench::set_light(const std::string& level) {
    if (level != "0" && level != "1" && level != "2")
        throw Refused(400, "lighting level takes 0, 1 or 2, not '" + level + "'");
    const Before before = mark();
    light_ = level[0] - '0';
    for (const std::string& name : host_.requested_cells())
        if (is_lighting_cell(name)) host_.set_cell(name, lighting_value(name, light_));
    for (const std::string& file : order_)
        for (kvhost::Gauge* g : modules_[file]->gauges()) refresh(*g);
    Json changes = Json::array();
    for (const Change& c : news(before)) changes.push_back(change_json(c));
    return json_text(Json{{"action", "light " + level}, {"light", light_}, {"changes", changes}});
}

std::string Workbench::picture(const std::string& module, const std::string& gauge) {
    return png_of(find(module, gauge), light_ > 0);
}

// --- HTTP ---------------------------------------------------------------------------

namespace {

void answer_error(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(json_text(Json{{"error", why}}), "application/json");
}

// The host names the page is reached by; anything else is a page of another
// site that had its name point here.
bool loopback_name(const std::string& host_header) {
    std::string name = host_header;
    if (!name.empty() && name[0] == '[') {
        name = name.substr(0, name.find(']') + 1);
    } else if (const size_t colon = name.find(':'); colon != std::string::npos) {
        name.erase(colon);
    }
    return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

}  // namespace

void mount(httplib::Server& server, Workbench& bench) {
    server.set_payload_max_length(kMaxRequestBody);
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!loopback_name(req.get_header_value("Host"))) {
            answer_error(res, 403, "the workbench answers on the loopback address only");
            return httplib::Server::HandlerResponse::Handled;
        }
        // A page of another site cannot send this header without the
        // browser asking first, which this server never allows.
        if (req.method != "GET" && req.get_header_value("X-Korvan-Workbench") != "1") {
            answer_error(res, 403, "changing requests come from the workbench page only");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const char* why = res.status == 413   ? "the request is too large"
                          : res.status == 404 ? "no such page"
                                              : "bad request";
        answer_error(res, res.status, why);
    });

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    auto guarded = [&bench](Handler h) {
        return [&bench, h](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> hold(bench.lock);
            try {
                h(req, res);
            } catch (const Refused& e) {
                answer_error(res, e.status, e.what());
            } catch (const BadInput& e) {
                answer_error(res, 400, e.what());
            } catch (const std::exception& e) {
                answer_error(res, 500, e.what());
            }
            res.set_header("Cache-Control", "no-store");
        };
    };
    auto param = [](const httplib::Request& req, const char* name) { return req.get_param_value(name); };
    // A changing request's body: a JSON object whose members are strings or
    // numbers (a number is taken as its JSON text); a member left out is empty.
    auto body_of = [](const httplib::Request& req) {
        Json body = Json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) throw Refused(400, "the request body is not a JSON object");
        return body;
    };
    auto field = [](const Json& body, const char* name) -> std::string {
        const auto it = body.find(name);
        if (it == body.end() || it->is_null()) return "";
        if (it->is_string()) return it->get<std::string>();
        if (it->is_number()) return it->dump();
        throw Refused(400, std::string(name) + " must be a string or a number");
    };
    auto json = [](httplib::Response& res, const std::string& body) { res.set_content(body, "application/json"); };

    for (size_t i = 0; i < kWebFileCount; ++i) {
        const WebFile& f = kWebFiles[i];
        const std::string path = std::string("/") + (std::string(f.path) == "index.html" ? "" : f.path);
        server.Get(path, [f](const httplib::Request&, httplib::Response& res) {
            res.set_content(reinterpret_cast<const char*>(f.data), f.size, f.type);
        });
    }
    server.Get("/api/modules", guarded([&](const httplib::Request&, httplib::Response& res) {
                   json(res, bench.modules_json());
               }));
    server.Get("/api/gauge", guarded([&](const httplib::Request& req, httplib::Response& res) {
                   json(res, bench.gauge_json(param(req, "module"), param(req, "gauge")));
               }));
    server.Get("/api/picture", guarded([&](const httplib::Request& req, httplib::Response& res) {
                   res.set_content(bench.picture(param(req, "module"), param(req, "gauge")), "image/png");
               }));
    server.Post("/api/pointer", guarded([&](const httplib::Request& req, httplib::Response& res) {
                    const Json b = body_of(req);
                    json(res, bench.pointer(field(b, "module"), field(b, "gauge"), field(b, "event"), field(b, "x"),
                                            field(b, "y")));
                }));
    server.Post("/api/value", guarded([&](const httplib::Request& req, httplib::Response& res) {
                    const Json b = body_of(req);
                    json(res, bench.set_value(field(b, "module"), field(b, "gauge"), field(b, "name"),
                                              field(b, "value")));
                }));
    server.Post("/api/light", guarded([&](const httplib::Request& req, httplib::Response& res) {
                    json(res, bench.set_light(field(body_of(req), "level")));
                }));
}

int serve(const std::vector<std::string>& args, const std::vector<std::string>& declared) {
    int port = 0;  // any free port
    std::vector<std::string> modules;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--port") {
            if (i + 1 >= args.size()) throw BadInput("--port needs a value");
            const double p = number(args[++i], "--port");
            if (p != std::floor(p) || p < 1 || p > 65535)
                throw BadInput("--port takes a port number from 1 to 65535, not '" + args[i] + "'");
            port = static_cast<int>(p);
        } else if (args[i].rfind("--", 0) == 0) {
            throw BadInput("unknown option " + args[i] + " (serve takes --port N and module names)");
        } else {
            modules.push_back(args[i]);
        }
    }
    if (modules.empty()) modules = declared;
    if (modules.empty()) throw BadInput("no modules to serve");
    Workbench bench(modules);
    httplib::Server server;
    mount(server, bench);
    const int asked = port;
    port = asked == 0 ? server.bind_to_any_port("127.0.0.1") : server.bind_to_port("127.0.0.1", asked) ? asked : -1;
    if (port < 0)
        throw BadInput("cannot listen on 127.0.0.1" + (asked ? ":" + std::to_string(asked) : std::string()) +
                       " (is the port taken?)");
    std::cout << "korvan-panel: workbench on http://127.0.0.1:" << port << "/ (Ctrl-C stops it)" << std::endl;
    if (!server.listen_after_bind()) throw std::runtime_error("the server stopped on an error");
    return 0;
}

}  // namespace kvpanel_tool
