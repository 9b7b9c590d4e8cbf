// Pointer dispatch: a gauge's mouse list read into absolute areas, hit
// testing, and the events each area takes as the pointer moves, presses,
// drags, repeats, releases and leaves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "host/detail.h"
#include "host/host.h"

namespace kvhost {

using detail::box_contains;
using detail::clamp32;
using detail::offset_by;
using detail::Serving;

void Gauge::parse_mouse_list() {
    const kv::MouseRect* r = header_->mouse;
    if (!r) return;
    struct Frame {
        int32_t x, y, w, h;
        bool whole;
    };
    std::vector<Frame> stack;
    // The list ends at its end entry, or where its outer parent closes: a list
    // that lacks the end entry is not read past its frame.
    bool closed = false;
    for (size_t i = 0; i < 4096 && !closed && r[i].kind != kv::kMouseEnd; ++i) {
        const kv::MouseRect& m = r[i];
        switch (m.kind) {
            case kv::kMouseParent:
                if (stack.empty()) {
                    // The outer parent: its boxes are gauge coordinates; an empty
                    // box stands for the whole gauge.
                    stack.push_back({m.x, m.y, m.width, m.height, m.width == 0 && m.height == 0});
                } else {
                    const Frame& top = stack.back();
                    const int32_t ox = stack.size() == 1 ? 0 : top.x, oy = stack.size() == 1 ? 0 : top.y;
                    stack.push_back({offset_by(ox, m.x), offset_by(oy, m.y), m.width, m.height, false});
                }
                break;
            case kv::kMouseEndParent:
                if (!stack.empty()) stack.pop_back();
                closed = stack.empty();
                break;
            case kv::kMouseChild: {
                int32_t ox = 0, oy = 0;
                if (stack.size() > 1) ox = stack.back().x, oy = stack.back().y;
                const bool whole = m.x <= 0 && m.y <= 0 && ((m.width == 0 && m.height == 0) ||
                                                            (width_ > 0 && m.width >= width_ && m.height >= height_));
                areas_.push_back({&m, offset_by(ox, m.x), offset_by(oy, m.y), m.width, m.height, whole});
                break;
            }
            case kv::kMouseTooltip:
                if (!stack.empty()) {
                    const Frame& f = stack.back();
                    tooltip_areas_.push_back({&m, f.whole ? 0 : f.x, f.whole ? 0 : f.y, f.whole ? 0 : f.w,
                                              f.whole ? 0 : f.h});
                }
                break;
            default:
                break;
        }
    }
}

bool Gauge::contains(const MouseArea& a, int32_t x, int32_t y) const {
    if (a.width == 0 && a.height == 0) return true;  // whole gauge
    return box_contains(a.x, a.y, a.width, a.height, x, y);
}

std::vector<const MouseArea*> Gauge::hits(int32_t x, int32_t y, uint32_t bit) {
    std::vector<const MouseArea*> out;
    for (const MouseArea& a : areas_)
        if ((a.rect->events & bit) && contains(a, x, y)) out.push_back(&a);
    // Larger areas first: an area spanning the gauge sees an event before a
    // control inside it (guards close on the panel, then open on the switch).
    auto size = [](const MouseArea* a) {
        return (a->width == 0 && a->height == 0) ? INT64_MAX : int64_t(a->width) * a->height;
    };
    std::stable_sort(out.begin(), out.end(), [&](auto* p, auto* q) { return size(p) > size(q); });
    return out;
}

void Gauge::deliver(const MouseArea& a, int32_t x, int32_t y, uint32_t flags) {
    if (!a.rect->handler.callback) return;
    Serving s(module_.host(), this);
    const kv::MousePoint p{clamp32(int64_t(x) - a.x), clamp32(int64_t(y) - a.y)};
    a.rect->handler.callback(&p, flags);
}

void Gauge::track(int32_t x, int32_t y) {
    px_ = x;
    py_ = y;
    std::vector<const MouseArea*> now;
    for (const MouseArea& a : areas_)
        if (contains(a, x, y)) now.push_back(&a);
    for (const MouseArea* a : hovered_)
        if ((a->rect->events & kv::kEvLeave) && std::find(now.begin(), now.end(), a) == now.end())
            deliver(*a, x, y, kv::kEvLeave);
    hovered_ = std::move(now);
}

void Gauge::move(int32_t x, int32_t y) {
    if (button_down_) return drag(x, y);
    track(x, y);
    for (const MouseArea* a : hits(x, y, kv::kEvMove)) deliver(*a, x, y, kv::kEvMove);
}

void Gauge::press(int32_t x, int32_t y) {
    if (button_down_) release();
    // The pointer got here without a move event (a press is not a hover), but
    // areas it has left still hear that it left.
    track(x, y);
    button_down_ = true;
    held_ = hits(x, y, kv::kEvClick);
    for (const MouseArea* a : held_) deliver(*a, x, y, kv::kEvClick);
}

void Gauge::drag(int32_t x, int32_t y) {
    if (!button_down_) return move(x, y);
    // Leaving an area while the button is held tells it once (press-and-hold
    // buttons drop back on that).
    track(x, y);
    // The pointer moving with the button held is still a move for the areas that
    // watch moves (the whole-gauge areas rest spring-loaded switches and guards).
    for (const MouseArea* a : hits(x, y, kv::kEvMove)) deliver(*a, x, y, kv::kEvMove);
    std::vector<const MouseArea*> still;
    for (const MouseArea* a : held_) {
        if (a->rect->events & kv::kEvDrag) {
            deliver(*a, x, y, kv::kEvDrag);  // levers follow the pointer anywhere
            still.push_back(a);
        } else if (contains(*a, x, y)) {
            still.push_back(a);
        }
    }
    held_ = still;
}

void Gauge::repeat() {
    if (!button_down_) return;
    // Repeats carry the click bit: the button is still pressed.
    for (const MouseArea* a : held_)
        if ((a->rect->events & kv::kEvRepeat) && contains(*a, px_, py_)) deliver(*a, px_, py_, kv::kEvClick | kv::kEvRepeat);
}

void Gauge::release() {
    if (!button_down_) return;
    button_down_ = false;
    for (const MouseArea* a : held_)
        if (a->rect->events & kv::kEvRelease) deliver(*a, px_, py_, kv::kEvRelease);
    held_.clear();
}

void Gauge::leave() {
    std::vector<const MouseArea*> all = hovered_;
    for (const MouseArea* a : held_)
        if (std::find(all.begin(), all.end(), a) == all.end()) all.push_back(a);
    for (const MouseArea* a : all)
        if (a->rect->events & kv::kEvLeave) deliver(*a, px_, py_, kv::kEvLeave);
    hovered_.clear();
    held_.clear();
    button_down_ = false;
}

void Gauge::click(int32_t x, int32_t y) {
    press(x, y);
    release();
}

}  // namespace kvhost
