/*
 * Reports what happened in the host between two moments. A snapshot taken before a step holds the
 * cell values and the lengths of the host's three logs; comparing the host with it afterwards
 * yields a list of changes, which can then be written as text in either style. A separate helper
 * collects the value callbacks of an element record.
 */
#include "host/changes.h"

#include <cmath>
#include <cstdio>

namespace kvhost {

// Cells are copied by value, but for the logs a length is enough, because later entries are found
// by index. The logs must therefore only grow until the comparison: after a clear, new entries
// below the old length would be missed.
Snapshot snapshot(Host& h) {
    Snapshot s;
    for (const std::string& n : h.cell_names()) s.cells[n] = *h.cell(n);
    s.named = h.named_writes.size();
    s.keys = h.key_events.size();
    s.windows = h.windows.size();
    return s;
}

std::vector<Change> changes_since(Host& h, const Snapshot& before) {
    std::vector<Change> out;
    for (const std::string& n : h.cell_names()) {
        const double now = *h.cell(n);
        auto it = before.cells.find(n);
        const double was = it == before.cells.end() ? 0.0 : it->second;
        // NaN never equals itself, so the second test is what keeps an unchanged NaN cell out of
        // the list. A cell absent from the snapshot counts as changed even if it now holds 0, and
        // its old value is given as 0.
        const bool same = it != before.cells.end() && (was == now || (std::isnan(was) && std::isnan(now)));
        if (!same) out.push_back({Change::kCell, n, was, now, "", 0, false});
    }
    for (size_t i = before.named; i < h.named_writes.size(); ++i) {
        const auto& w = h.named_writes[i];
        out.push_back({Change::kNamed, std::string(w.name), 0, w.value, std::string(w.units), 0, false});
    }
    for (size_t i = before.keys; i < h.key_events.size(); ++i)
        out.push_back({Change::kKey, "", 0, double(h.key_events[i].value), "", h.key_events[i].id, false});
    for (size_t i = before.windows; i < h.windows.size(); ++i)
        out.push_back({Change::kWindow, "", 0, 0, "", h.windows[i].id, h.windows[i].open});
    return out;
}

std::string change_text(const Change& c, ChangeStyle style) {
    const bool words = style == ChangeStyle::kWords;
    // The style sets the precision: 1234567.5 is written in full in words, but as 1.23457e+06 in
    // the compact form.
    auto num = [words](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, words ? "%.10g" : "%g", v);
        return std::string(buf);
    };
    switch (c.kind) {
        case Change::kCell:
            return words ? "cell " + c.name + " " + num(c.before) + " -> " + num(c.value)
                         : c.name + ":" + num(c.before) + "->" + num(c.value);
        case Change::kNamed:
            return words ? "named " + c.name + " = " + num(c.value) + " " + c.units : "named:" + c.name + "=" + num(c.value);
        case Change::kKey: {
            char id[16];
            // Id 255 becomes 0xff in words and 255 in the compact form; the longest result, ten
            // characters, fits the buffer.
            std::snprintf(id, sizeof id, words ? "0x%x" : "%u", c.id);
            return words ? std::string("key ") + id + " " + num(c.value) : std::string("key:") + id + "=" + num(c.value);
        }
        case Change::kWindow:
            return std::string(words ? "window " : "window:") + (c.open ? "open" : "close") + (words ? " " : "") +
                   std::to_string(c.id);
    }
    return "";
}

// The kind alone decides which record type the header is cast to, so it must match the real
// record, and e must not be null. Kinds not listed give an empty list.
std::vector<kv::ElementValueCallback> element_callbacks(kv::ElementHeader* e) {
    std::vector<kv::ElementValueCallback> all;
    switch (e->kind) {
        case kv::kNeedle: all = {reinterpret_cast<kv::NeedleElement*>(e)->callback}; break;
        case kv::kIcon: all = {reinterpret_cast<kv::IconElement*>(e)->callback}; break;
        case kv::kSlider: {
            auto* s = reinterpret_cast<kv::SliderElement*>(e);
            all = {s->x_callback, s->y_callback};
            break;
        }
        case kv::kMovingImage: {
            auto* m = reinterpret_cast<kv::MovingImageElement*>(e);
            all = {m->x_callback, m->y_callback};
            break;
        }
        case kv::kSprite: {
            auto* s = reinterpret_cast<kv::SpriteElement*>(e);
            all = {s->x_callback, s->y_callback, s->rotation_callback};
            break;
        }
        default: break;
    }
    // Dropping nulls shifts later entries down: a slider with only a y callback returns it at
    // index 0, so a position does not tell the axis.
    std::vector<kv::ElementValueCallback> out;
    for (kv::ElementValueCallback cb : all)
        if (cb) out.push_back(cb);
    return out;
}

}  // namespace kvhost
