// A gauge's services and the evaluation of its element tree: what the
// standard routines and the element-list operations do for one gauge.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "host/detail.h"
#include "host/dial.h"
#include "host/host.h"

namespace kvhost {

using detail::Serving;

Gauge::Gauge(Module& module, kv::GaugeHeader* header) : module_(module), header_(header) { parse_mouse_list(); }

void Gauge::service(int32_t number, uint32_t extra) {
    if (!header_->callback) return;
    Serving s(module_.host(), this);
    header_->callback(header_, number, extra);
}

void Gauge::set_size(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    installed_.height = height;
}

std::pair<int32_t, int32_t> Gauge::design_size() {
    if (width_ > 0 && height_ > 0) return {width_, height_};
    if (root())
        if (const Bitmap* bg = module_.bitmaps().find(root()->bitmap)) return {bg->width, bg->height};
    // No picture yet: wide enough for the default size, tall enough for every
    // element's position with room for its placeholder.
    int32_t w = header_->default_size > 0 && header_->default_size <= 4096 ? int32_t(header_->default_size) : 256;
    int32_t h = 64;
    for (auto [e, depth] : elements()) {
        if (e->x >= 0 && e->x < 4096) w = std::max(w, e->x + 48);
        if (e->y >= 0 && e->y < 4096) h = std::max(h, e->y + 48);
    }
    return {w, h};
}

void Gauge::start() {
    Serving s(module_.host(), this);
    kv::ElementHeader* const bg = root();
    if ((width_ == 0 || height_ == 0) && bg)
        if (const Bitmap* b = module_.bitmaps().find(bg->bitmap)) set_size(b->width, b->height);
    service(kv::kServiceBeforeQuery);
    if (header_->query) header_->query();
    // Install: the host hands the background its image record. Only a static
    // image has that word; in other kinds it is part of the module's data.
    if (bg && bg->kind == kv::kStaticImage) reinterpret_cast<kv::StaticImageElement*>(bg)->image = &installed_;
    if (header_->install) header_->install(static_cast<uint32_t>(height_));
    service(kv::kServiceInstalled);
    if (header_->initialize) header_->initialize();
    service(kv::kServiceConnected);
}

void Gauge::update() {
    Serving s(module_.host(), this);
    service(kv::kServiceBeforeUpdate);
    if (header_->update) header_->update();
    service(kv::kServiceBeforeDraw);
    if (header_->draw) header_->draw();
    kv::ElementHeader* const bg = root();
    background_fresh_ = bg && !(bg->image_flags & kv::kRedraw);
    if (background_fresh_) {
        ++fresh_backgrounds_;
        bg->image_flags |= kv::kRedraw;
    }
}

std::vector<std::pair<kv::ElementHeader*, int>> Gauge::elements() {
    std::vector<std::pair<kv::ElementHeader*, int>> out;
    // Depth first: an element, then each child in list order with its subtree.
    // An element met again (listed twice, or a list leading back up the tree)
    // is not walked again, so the walk ends and nothing is drawn twice.
    struct Walk {
        std::vector<std::pair<kv::ElementHeader*, int>>& out;
        std::set<const kv::ElementHeader*> seen;
        void operator()(kv::ElementHeader* e, int depth) {
            if (!e || depth > 64 || !seen.insert(e).second) return;
            out.emplace_back(e, depth);
            if (e->children)
                for (size_t i = 0; i < kMaxChildren && e->children[i]; ++i) (*this)(e->children[i], depth + 1);
        }
    };
    Walk walk{out, {}};
    for (size_t i = 0; header_->elements && i < 8 && header_->elements[i]; ++i) walk(header_->elements[i], 0);
    return out;
}

const ElementState& Gauge::state(const kv::ElementHeader* e) const {
    static const ElementState kNone{};
    auto it = states_.find(e);
    return it == states_.end() ? kNone : it->second;
}

void Gauge::evaluate() {
    Host& host = module_.host();
    if (!ordered_) {
        for (auto [e, depth] : elements()) order_.emplace_back(e, &states_[e]);
        ordered_ = true;
    }
    for (auto [e, stp] : order_) {
        ElementState& st = *stp;
        switch (e->kind) {
            case kv::kNeedle: {
                auto* n = reinterpret_cast<kv::NeedleElement*>(e);
                st.value[0] = n->callback ? n->callback(e) : 0.0;
                double target = st.value[0];
                if (n->table && n->table_entries > 0) {
                    const uint32_t count = std::min<uint32_t>(n->table_entries, 64);
                    if (st.dial.size() != count) {
                        st.dial.resize(count);
                        unwrap_dial(n->table, count, e->x, e->y, st.dial.data());
                    }
                    target = dial_angle(n->table, st.dial.data(), count, target);
                }
                // A value that is not a number leaves the needle where it was.
                if (!std::isfinite(target)) target = st.angle.value_or(0.0);
                st.angle = st.angle ? turn_towards(*st.angle, target, n->turn_limit) : target;
                break;
            }
            case kv::kIcon: {
                auto* i = reinterpret_cast<kv::IconElement*>(e);
                st.value[0] = i->callback ? i->callback(e) : 0.0;
                break;
            }
            case kv::kSlider: {
                auto* s = reinterpret_cast<kv::SliderElement*>(e);
                // Each bound axis takes the simulator variable's value before
                // the callbacks read it (the host's own work, not a module call).
                for (kv::ModuleVar* v : {&s->x.source, &s->y.source}) {
                    if (v->id == 0) continue;
                    v->previous = v->value;
                    v->value = host.sim(v->id);
                }
                st.value[0] = s->x_callback ? s->x_callback(e) : 0.0;
                st.value[1] = s->y_callback ? s->y_callback(e) : 0.0;
                break;
            }
            case kv::kMovingImage: {
                auto* m = reinterpret_cast<kv::MovingImageElement*>(e);
                st.value[0] = m->x_callback ? m->x_callback(e) : 0.0;
                st.value[1] = m->y_callback ? m->y_callback(e) : 0.0;
                break;
            }
            case kv::kSprite: {
                auto* s = reinterpret_cast<kv::SpriteElement*>(e);
                st.value[0] = s->x_callback ? s->x_callback(e) : 0.0;
                st.value[1] = s->y_callback ? s->y_callback(e) : 0.0;
                st.value[2] = s->rotation_callback ? s->rotation_callback(e) : 0.0;
                break;
            }
            default:
                break;
        }
        st.evaluated = true;
    }
}

}  // namespace kvhost
