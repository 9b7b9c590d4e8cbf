#include "scene.h"

#include <algorithm>
#include <cmath>

#include "host/bitmaps.h"
#include "host/host.h"

namespace kvhost {

namespace {

double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Start of one draw operation for an element's picture.
DrawOp draw_op(const kv::ElementHeader* e, uint32_t bitmap, BitmapSet& bitmaps, bool root, bool window = false) {
    DrawOp op;
    op.element = e;
    op.kind = e->kind;
    op.window = window;
    op.bitmap = bitmap;
    op.lit = (e->image_flags & kv::kSelfLit) != 0;
    if (const Bitmap* b = bitmaps.find(bitmap)) {
        op.width = b->width;
        op.height = b->height;
    } else {
        const PlaceholderSize p = placeholder_size(e->kind, root, window);
        op.width = p.width;
        op.height = p.height;
        op.placeholder = true;
    }
    op.x = e->x;
    op.y = e->y;
    return op;
}

// A moving image's or sprite's two pictures: the window (bitmap + 1, at the
// element's position) and the picture seen through it, clipped to the window
// and masked by it where the window's art exists. A window without art is
// drawn as a placeholder under the picture it frames.
struct Windowed {
    DrawOp window, picture;
    Windowed(const kv::ElementHeader* e, BitmapSet& bitmaps)
        : window(draw_op(e, e->bitmap + 1, bitmaps, false, true)),
          picture(draw_op(e, e->bitmap, bitmaps, false)) {
        picture.clipped = true;
        picture.clip_x = window.x;
        picture.clip_y = window.y;
        picture.clip_width = window.width;
        picture.clip_height = window.height;
        if (!window.placeholder) picture.mask = window.bitmap;
    }
    void add_to(Scene& scene) const {
        scene.ops.push_back(window);
        scene.ops.push_back(picture);
    }
};

}  // namespace

PlaceholderSize placeholder_size(uint32_t kind, bool root, bool window) {
    if (root) return {256, 256};
    if (window) return {40, 24};
    switch (kind) {
        case kv::kNeedle: return {80, 6};        // reaches right from the pivot
        case kv::kIcon: return {24, 24};
        case kv::kSlider: return {24, 48};
        case kv::kMovingImage: return {40, 240};  // a drum strip taller than its window
        case kv::kSprite: return {128, 128};
        default: return {48, 48};
    }
}

double moving_offset(double value, double start, double end, double window_size, double picture_size) {
    if (start == end || !std::isfinite(value)) return 0.0;
    const double t = (value - start) / (end - start);
    // A range with an end that is not a number leaves the picture where it starts.
    if (std::isnan(t)) return 0.0;
    return std::clamp(t, 0.0, 1.0) * (window_size - picture_size);
}

Scene build_scene(Gauge& gauge, BitmapSet& bitmaps) {
    Scene scene;
    build_scene(gauge, bitmaps, scene);
    return scene;
}

void build_scene(Gauge& gauge, BitmapSet& bitmaps, Scene& scene) {
    scene.ops.clear();
    std::tie(scene.width, scene.height) = gauge.design_size();
    const kv::ElementHeader* root = gauge.root();
    for (auto [e, depth] : gauge.elements()) {
        // A hidden element is not drawn; its children are.
        if (e->image_flags & kv::kHidden) continue;
        const ElementState& st = gauge.state(e);
        const bool is_root = e == root;
        switch (e->kind) {
            case kv::kStaticImage:
                scene.ops.push_back(draw_op(e, e->bitmap, bitmaps, is_root));
                break;
            case kv::kNeedle: {
                DrawOp op = draw_op(e, e->bitmap, bitmaps, false);
                op.pivot_x = e->offset_x;
                op.pivot_y = e->offset_y;
                if (op.placeholder) op.pivot_x = 0, op.pivot_y = op.height / 2.0;
                op.angle = st.angle.value_or(0.0);
                scene.ops.push_back(op);
                break;
            }
            case kv::kSlider: {
                const auto* s = reinterpret_cast<const kv::SliderElement*>(e);
                DrawOp op = draw_op(e, e->bitmap, bitmaps, false);
                op.x += finite_or(st.value[0] * s->x.scale, 0.0);
                op.y += finite_or(st.value[1] * s->y.scale, 0.0);
                scene.ops.push_back(op);
                break;
            }
            case kv::kIcon: {
                const auto* i = reinterpret_cast<const kv::IconElement*>(e);
                const double v = st.value[0];
                // -1 draws nothing, and so does any frame the icon does not have.
                if (!std::isfinite(v) || v < 0 || v >= double(i->frames)) break;
                const auto frame = static_cast<int32_t>(std::floor(v));
                DrawOp op = draw_op(e, e->bitmap + frame, bitmaps, false);
                op.frame = frame;
                scene.ops.push_back(op);
                break;
            }
            case kv::kMovingImage: {
                const auto* m = reinterpret_cast<const kv::MovingImageElement*>(e);
                Windowed w(e, bitmaps);
                DrawOp& op = w.picture;
                op.x += moving_offset(st.value[0], m->x_start, m->x_end, w.window.width, op.width);
                op.y += moving_offset(st.value[1], m->y_start, m->y_end, w.window.height, op.height);
                w.add_to(scene);
                break;
            }
            case kv::kSprite: {
                const auto* s = reinterpret_cast<const kv::SpriteElement*>(e);
                Windowed w(e, bitmaps);
                DrawOp& op = w.picture;
                const double texture_scale = s->texture_scale_x > 0 && std::isfinite(s->texture_scale_x)
                                                 ? s->texture_scale_x : 1.0f;
                op.scale = 1.0 / texture_scale;
                // The texture's centre sits on the centre of rotation, shifted by
                // the x and y displacement (drawn pixels, along the texture's own
                // axes) and turned counterclockwise by the rotation value.
                const double dx = finite_or(st.value[0] * s->x.scale, 0.0);
                const double dy = finite_or(st.value[1] * s->y.scale, 0.0);
                op.angle = -finite_or(st.value[2] * s->rotation.scale, 0.0);
                const double r = op.angle * (M_PI / 180.0);
                op.pivot_x = op.width / 2.0;
                op.pivot_y = op.height / 2.0;
                op.x = e->offset_x + dx * std::cos(r) - dy * std::sin(r);
                op.y = e->offset_y + dx * std::sin(r) + dy * std::cos(r);
                w.add_to(scene);
                break;
            }
            default:
                break;
        }
    }
}

Scene Gauge::scene() { return build_scene(*this, module_.bitmaps()); }

}  // namespace kvhost
