// korvan-dump: prints a module's gauges as plain text: every element record
// (kind, bitmap, place, flags, frames, dial points, scales, ranges), every
// mouse-list entry with its tooltip, the values and flags every element shows
// under a set of cell patterns, and what every action area does to cells,
// named variables, key events and windows. Two builds of the same panels give
// the same text; a diff shows what changed.
//
//   korvan-dump MODULE [GAUGE...]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host/changes.h"
#include "host/host.h"
#include "host/lighting.h"

namespace {

using kvhost::Gauge;
using kvhost::Host;

void print_var(const char* what, const kv::ModuleVar& v) {
    if (v.id != 0) std::printf(" %s=0x%x", what, static_cast<unsigned>(v.id));
}

void print_element(const kv::ElementHeader* e, int depth) {
    std::printf("%*selement kind=%u bitmap=%u at=%d,%d offset=%d,%d flags=0x%x aux=0x%x children=%s", 2 * depth, "",
                e->kind, e->bitmap, e->x, e->y, e->offset_x, e->offset_y, e->image_flags, e->aux_flags,
                e->children ? "yes" : "no");
    switch (e->kind) {
        case kv::kNeedle: {
            auto* n = reinterpret_cast<const kv::NeedleElement*>(e);
            std::printf(" turn=%d cb=%s table=", n->turn_limit, n->callback ? "set" : "null");
            for (uint32_t k = 0; k < n->table_entries && n->table; ++k)
                std::printf("%s(%d,%d,%g)", k ? "," : "", n->table[k].x, n->table[k].y, n->table[k].value);
            print_var("src", n->source);
            break;
        }
        case kv::kIcon: {
            auto* i = reinterpret_cast<const kv::IconElement*>(e);
            std::printf(" frames=%u mode=%u cb=%s", i->frames, i->switch_mode, i->callback ? "set" : "null");
            break;
        }
        case kv::kSlider: {
            auto* s = reinterpret_cast<const kv::SliderElement*>(e);
            std::printf(" xscale=%g yscale=%g xcb=%s ycb=%s", s->x.scale, s->y.scale, s->x_callback ? "set" : "null",
                        s->y_callback ? "set" : "null");
            print_var("ysrc", s->y.source);
            break;
        }
        case kv::kMovingImage: {
            auto* m = reinterpret_cast<const kv::MovingImageElement*>(e);
            std::printf(" x=%g..%g y=%g..%g xcb=%s ycb=%s", m->x_start, m->x_end, m->y_start, m->y_end,
                        m->x_callback ? "set" : "null", m->y_callback ? "set" : "null");
            break;
        }
        case kv::kSprite: {
            auto* s = reinterpret_cast<const kv::SpriteElement*>(e);
            std::printf(" scales=%g,%g,%g tex=%g,%g cbs=%s,%s,%s", s->x.scale, s->y.scale, s->rotation.scale,
                        s->texture_scale_x, s->texture_scale_y, s->x_callback ? "set" : "null",
                        s->y_callback ? "set" : "null", s->rotation_callback ? "set" : "null");
            break;
        }
        default: break;
    }
    std::printf("\n");
}

void print_mouse_list(const kv::MouseRect* list) {
    if (!list) {
        std::printf("mouse list: none\n");
        return;
    }
    for (const kv::MouseRect* r = list;; ++r) {
        std::printf("mouse kind=%u box=%d,%d,%d,%d cursor=%d help=%u events=0x%x id=%u", r->kind, r->x, r->y,
                    r->width, r->height, r->cursor, r->help_id, r->events, r->event_id_or_args);
        if (r->kind == kv::kMouseTooltip) {
            std::printf(" text=\"%s\" args=", r->handler.text ? r->handler.text : "(null)");
            for (uint32_t k = 0; r->args && k < r->event_id_or_args; ++k)
                std::printf("%s%s", k ? "," : "", r->args[k].number ? "number" : r->args[k].text ? "text" : "none");
        } else if (r->kind == kv::kMouseChild) {
            std::printf(" handler=%s", r->handler.callback ? "set" : "null");
        }
        std::printf("\n");
        if (r->kind == kv::kMouseEnd) break;
    }
}

// Cell values for one pattern: every cell the same value, or a value made
// from the name so that neighbouring cells differ.
double pattern_value(const std::string& name, int pattern) {
    if (pattern < 4) {
        static const double kFlat[] = {0, 1, -1, 2};
        return kFlat[pattern];
    }
    unsigned h = 2166136261u * static_cast<unsigned>(pattern);
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const bool real = kvhost::cell_holds_double(name);
    return real ? (static_cast<int>(h % 4000) - 1000) / 7.0 : static_cast<int>(h % 7) - 2;
}

void set_pattern(Host& host, int pattern, int night) {
    for (const std::string& name : host.requested_cells()) host.set_cell(name, pattern_value(name, pattern));
    for (const std::string& name : host.requested_cells())
        if (kvhost::is_lighting_cell(name)) host.set_cell(name, kvhost::lighting_value(name, night));
}

void print_values(Gauge& g, const char* label) {
    std::printf("values %s:", label);
    for (auto [e, depth] : g.elements()) {
        const kvhost::ElementState& s = g.state(e);
        std::printf(" [%g %g %g f=%x", s.value[0], s.value[1], s.value[2], e->image_flags);
        if (s.angle) std::printf(" a=%.4f", *s.angle);
        std::printf("]");
    }
    std::printf("\n");
}

void print_changes(const std::vector<kvhost::Change>& changes) {
    for (const kvhost::Change& c : changes)
        std::printf(" %s", kvhost::change_text(c, kvhost::ChangeStyle::kCompact).c_str());
}

template <class F>
void effect(Host& host, Gauge& g, const char* label, F&& step) {
    const kvhost::Snapshot before = kvhost::snapshot(host);
    step();
    g.update();
    std::printf("  %s:", label);
    print_changes(kvhost::changes_since(host, before));
    std::printf("\n");
}

void dump_gauge(Host& host, Gauge& g) {
    std::printf("gauge %s size=%u\n", g.name(), g.header()->default_size);
    for (auto [e, depth] : g.elements()) print_element(e, depth);
    print_mouse_list(g.header()->mouse);

    static const struct {
        int pattern, night;
        const char* label;
    } kPatterns[] = {{0, 0, "zero"}, {1, 0, "one"}, {1, 1, "one-night"}, {2, 2, "minus-one-night2"},
                     {3, 0, "two"},  {4, 0, "mixed-a"}, {5, 1, "mixed-b-night"}, {6, 2, "mixed-c-night2"}};
    for (const auto& p : kPatterns) {
        set_pattern(host, p.pattern, p.night);
        g.update();
        g.update();
        print_values(g, p.label);
    }

    for (const kvhost::TooltipArea& t : g.tooltip_areas()) {
        const int32_t x = t.x + t.width / 2, y = t.y + t.height / 2;
        set_pattern(host, 4, 0);
        g.update();
        const auto text = g.tooltip(x, y);
        std::printf("tooltip at %d,%d: %s\n", x, y, text ? text->c_str() : "(none)");
    }

    int index = 0;
    for (const kvhost::MouseArea& a : g.areas()) {
        const int32_t x = a.whole_gauge ? 1 : a.x + a.width / 2, y = a.whole_gauge ? 1 : a.y + a.height / 2;
        for (int pattern : {0, 1, 4}) {
            std::printf("area %d pattern %d at %d,%d\n", index, pattern, x, y);
            g.leave();
            set_pattern(host, pattern, 0);
            g.update();
            effect(host, g, "move", [&] { g.move(x, y); });
            effect(host, g, "press", [&] { g.press(x, y); });
            effect(host, g, "repeat", [&] { g.repeat(); });
            effect(host, g, "drag", [&] { g.drag(x, y + 7); });
            effect(host, g, "release", [&] { g.release(); });
            effect(host, g, "click", [&] { g.click(x, y); });
            effect(host, g, "leave", [&] { g.leave(); });
        }
        ++index;
    }
    for (int service : {0, 1, 2, 3, 6, 10, 14, 16, 17, 18}) {
        const kvhost::Snapshot before = kvhost::snapshot(host);
        const uint64_t connects = host.calls.connect;
        g.service(service);
        std::printf("service %d: connects=%llu", service, static_cast<unsigned long long>(host.calls.connect - connects));
        print_changes(kvhost::changes_since(host, before));
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "korvan-dump: no module given (usage: korvan-dump MODULE [GAUGE...])\n");
        return 2;
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        std::printf("usage: korvan-dump MODULE [GAUGE...]\n\n"
                    "Prints every gauge of MODULE (as `wheel` or `korvan_wheel`), or only the\n"
                    "gauges named, as text: element records, mouse areas, tooltips, the values\n"
                    "every element shows under a set of cell patterns and what every action area\n"
                    "does. Exit status: 0 done, 2 bad input (one line on stderr).\n");
        return 0;
    }
    if (first.rfind("-", 0) == 0) {
        std::fprintf(stderr, "korvan-dump: unknown option %s (korvan-dump --help gives the syntax)\n", first.c_str());
        return 2;
    }
    try {
        Host host;
        host.create_named_variables = true;
        host.art_dir = "/nonexistent";
        kvhost::Module& module = host.load_module(argv[1]);
        for (Gauge* g : module.gauges()) g->start();
        for (const std::string& name : host.requested_cells()) host.register_cell(name);
        for (Gauge* g : module.gauges()) g->start();
        std::vector<std::string> wanted(argv + 2, argv + argc);
        for (const std::string& name : wanted)
            if (!module.find_gauge(name)) {
                std::string known;
                for (Gauge* g : module.gauges()) known += std::string(known.empty() ? "" : ", ") + g->name();
                throw std::runtime_error("module " + module.name() + " has no gauge '" + name + "' (gauges: " + known +
                                         ")");
            }
        for (Gauge* g : module.gauges()) {
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), g->name()) == wanted.end()) continue;
            dump_gauge(host, *g);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvan-dump: %s\n", e.what());
        return 2;
    }
    return 0;
}
