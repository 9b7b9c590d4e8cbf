// Picture element records as the host reads them, and the small constructors
// panels use to lay them out as static data.
#pragma once

#include "host_services.h"

namespace kv {

struct GaugeHeader;

enum ElementKind : uint32_t {
    kStaticImage = 0,
    kNeedle = 1,
    kSlider = 3,
    kIcon = 4,
    kMovingImage = 5,
    kSprite = 6,
};

// Image flag bits. Only kHidden and kSelfLit are written at run time.
inline constexpr uint32_t kHidden = 0x40000000u;
inline constexpr uint32_t kSelfLit = 0x4u;
inline constexpr uint32_t kRedraw = 0x80000000u;

using ElementValueCallback = double(KV_CALL*)(ElementHeader* element);

#pragma pack(push, 4)

struct ElementHeader {
    uint32_t kind;
    uint32_t bitmap;
    int32_t x, y;
    uint32_t host4[2];
    int32_t offset_x, offset_y;
    GaugeHeader* gauge;
    void* host9;
    ElementHeader** children;
    void* failure;
    uint32_t image_flags;
    uint32_t aux_flags;
    uint32_t host14;
};
KV_ASSERT_SIZE(ElementHeader, 60);
KV_ASSERT_OFFSET(ElementHeader, bitmap, 4);
KV_ASSERT_OFFSET(ElementHeader, x, 8);
KV_ASSERT_OFFSET(ElementHeader, y, 12);
KV_ASSERT_OFFSET(ElementHeader, offset_x, 24);
KV_ASSERT_OFFSET(ElementHeader, offset_y, 28);
KV_ASSERT_OFFSET(ElementHeader, gauge, 32);
KV_ASSERT_OFFSET(ElementHeader, children, 40);
KV_ASSERT_OFFSET(ElementHeader, failure, 44);
KV_ASSERT_OFFSET(ElementHeader, image_flags, 48);
KV_ASSERT_OFFSET(ElementHeader, aux_flags, 52);

// The host's record of an installed bitmap; modules read only its height.
struct InstalledImage {
    uint32_t host0, host1;
    int32_t height;
};
KV_ASSERT_OFFSET(InstalledImage, height, 8);

struct SourceBinding {
    ModuleVar source;
    uint32_t host7;
    double scale;
};
KV_ASSERT_SIZE(SourceBinding, 40);
KV_ASSERT_OFFSET(SourceBinding, scale, 32);

struct NonlinearityPoint {
    int32_t x, y;
    double value;
    double angle;  // the host's working word
};
KV_ASSERT_SIZE(NonlinearityPoint, 24);
KV_ASSERT_OFFSET(NonlinearityPoint, value, 8);
KV_ASSERT_OFFSET(NonlinearityPoint, angle, 16);

struct StaticImageElement {
    ElementHeader header;
    InstalledImage* image;  // set by the host on install
    uint32_t host16[8];
};
KV_ASSERT_SIZE(StaticImageElement, 96);
KV_ASSERT_OFFSET(StaticImageElement, image, 60);

struct NeedleElement {
    ElementHeader header;
    ModuleVar source;
    uint32_t host22[6];
    const NonlinearityPoint* table;
    uint32_t table_entries;
    int32_t turn_limit;
    uint32_t host31[25];
    ElementValueCallback callback;
    uint32_t host57[2];
};
KV_ASSERT_SIZE(NeedleElement, 236);
KV_ASSERT_OFFSET(NeedleElement, source, 60);
KV_ASSERT_OFFSET(NeedleElement, table, 112);
KV_ASSERT_OFFSET(NeedleElement, table_entries, 116);
KV_ASSERT_OFFSET(NeedleElement, turn_limit, 120);
KV_ASSERT_OFFSET(NeedleElement, callback, 224);

struct SliderElement {
    ElementHeader header;
    SourceBinding x;
    uint32_t host25;
    SourceBinding y;
    uint32_t host36[6];
    ElementValueCallback x_callback;
    ElementValueCallback y_callback;
    uint32_t host44[4];
};
KV_ASSERT_SIZE(SliderElement, 192);
KV_ASSERT_OFFSET(SliderElement, x, 60);
KV_ASSERT_OFFSET(SliderElement, x.scale, 92);
KV_ASSERT_OFFSET(SliderElement, y, 104);
KV_ASSERT_OFFSET(SliderElement, y.source.value, 116);
KV_ASSERT_OFFSET(SliderElement, y.scale, 136);
KV_ASSERT_OFFSET(SliderElement, x_callback, 168);
KV_ASSERT_OFFSET(SliderElement, y_callback, 172);

inline constexpr uint32_t kIconSelectsFrame = 3;

struct IconElement {
    ElementHeader header;
    ModuleVar source;
    uint32_t host22;
    uint32_t switch_mode;
    uint32_t host24[4];
    uint32_t frames;
    uint32_t zero29[4];
    ElementValueCallback callback;
    uint32_t host34;
};
KV_ASSERT_SIZE(IconElement, 140);
KV_ASSERT_OFFSET(IconElement, source, 60);
KV_ASSERT_OFFSET(IconElement, switch_mode, 92);
KV_ASSERT_OFFSET(IconElement, frames, 112);
KV_ASSERT_OFFSET(IconElement, callback, 132);

struct MovingImageElement {
    ElementHeader header;
    ModuleVar x_source;
    uint32_t host22;
    double x_start, x_end;
    uint32_t host27;
    ModuleVar y_source;
    uint32_t host35;
    double y_start, y_end;
    uint32_t host40[21];
    ElementValueCallback x_callback;
    ElementValueCallback y_callback;
    uint32_t host63[4];
};
KV_ASSERT_SIZE(MovingImageElement, 268);
KV_ASSERT_OFFSET(MovingImageElement, x_source, 60);
KV_ASSERT_OFFSET(MovingImageElement, x_start, 92);
KV_ASSERT_OFFSET(MovingImageElement, x_end, 100);
KV_ASSERT_OFFSET(MovingImageElement, y_source, 112);
KV_ASSERT_OFFSET(MovingImageElement, y_start, 144);
KV_ASSERT_OFFSET(MovingImageElement, y_end, 152);
KV_ASSERT_OFFSET(MovingImageElement, x_callback, 244);
KV_ASSERT_OFFSET(MovingImageElement, y_callback, 248);

struct SpriteElement {
    ElementHeader header;
    SourceBinding x;
    SourceBinding y;
    SourceBinding rotation;
    float texture_scale_x;
    float texture_scale_y;
    uint32_t host47[32];
    ElementValueCallback x_callback;
    ElementValueCallback y_callback;
    ElementValueCallback rotation_callback;
    uint32_t host82[6];
};
KV_ASSERT_SIZE(SpriteElement, 352);
KV_ASSERT_OFFSET(SpriteElement, x, 60);
KV_ASSERT_OFFSET(SpriteElement, y, 100);
KV_ASSERT_OFFSET(SpriteElement, rotation, 140);
KV_ASSERT_OFFSET(SpriteElement, x.scale, 92);
KV_ASSERT_OFFSET(SpriteElement, y.scale, 132);
KV_ASSERT_OFFSET(SpriteElement, rotation.scale, 172);
KV_ASSERT_OFFSET(SpriteElement, texture_scale_x, 180);
KV_ASSERT_OFFSET(SpriteElement, texture_scale_y, 184);
KV_ASSERT_OFFSET(SpriteElement, x_callback, 316);
KV_ASSERT_OFFSET(SpriteElement, y_callback, 320);
KV_ASSERT_OFFSET(SpriteElement, rotation_callback, 324);

#pragma pack(pop)

// Set or clear one image-flag bit of an element, keeping the others. The only
// header word a callback writes.
inline void set_flag(ElementHeader* e, uint32_t bit, bool on) {
    e->image_flags = on ? (e->image_flags | bit) : (e->image_flags & ~bit);
}

// Header builder: every field a module fills, the host words zero.
constexpr ElementHeader header(uint32_t kind, uint32_t bitmap, int32_t x, int32_t y, uint32_t flags,
                               GaugeHeader* gauge, ElementHeader** children = nullptr,
                               int32_t offset_x = 0, int32_t offset_y = 0) {
    return ElementHeader{kind, bitmap, x, y, {0, 0}, offset_x, offset_y, gauge, nullptr, children,
                         nullptr, flags, 0, 0};
}

constexpr StaticImageElement static_image(uint32_t bitmap, int32_t x, int32_t y, uint32_t flags,
                                          GaugeHeader* gauge, ElementHeader** children) {
    return StaticImageElement{header(kStaticImage, bitmap, x, y, flags, gauge, children), nullptr, {}};
}

constexpr IconElement icon(uint32_t bitmap, int32_t x, int32_t y, uint32_t frames, uint32_t flags,
                           ElementValueCallback callback, GaugeHeader* gauge,
                           ElementHeader** children = nullptr) {
    return IconElement{header(kIcon, bitmap, x, y, flags, gauge, children),
                       {}, 0, kIconSelectsFrame, {}, frames, {}, callback, 0};
}

// A needle turning about `pivot_x, pivot_y` on the gauge; `offset` is the pivot
// inside the needle bitmap. A needle without a table passes null and 0.
constexpr NeedleElement needle(uint32_t bitmap, int32_t pivot_x, int32_t pivot_y, int32_t offset_x,
                               int32_t offset_y, uint32_t flags, ElementValueCallback callback,
                               GaugeHeader* gauge, const NonlinearityPoint* table = nullptr,
                               uint32_t entries = 0, int32_t turn_limit = 0,
                               ElementHeader** children = nullptr) {
    return NeedleElement{header(kNeedle, bitmap, pivot_x, pivot_y, flags, gauge, children, offset_x, offset_y),
                         {}, {}, table, entries, turn_limit, {}, callback, {}};
}

template <size_t N>
constexpr NeedleElement needle(uint32_t bitmap, int32_t pivot_x, int32_t pivot_y, int32_t offset_x,
                               int32_t offset_y, uint32_t flags, ElementValueCallback callback,
                               GaugeHeader* gauge, const NonlinearityPoint (&table)[N], int32_t turn_limit,
                               ElementHeader** children = nullptr) {
    static_assert(N >= 2 && N <= 15, "a dial table holds 2 to 15 points");
    return needle(bitmap, pivot_x, pivot_y, offset_x, offset_y, flags, callback, gauge, table, N,
                  turn_limit, children);
}

// A slider moving along y only: the y axis bound to simulator variable
// `y_source` (0: unbound), `y_scale` pixels per unit; x fixed, no x callback.
constexpr SliderElement slider(uint32_t bitmap, int32_t x, int32_t y, uint32_t flags, int32_t y_source,
                               double y_scale, ElementValueCallback y_callback, GaugeHeader* gauge,
                               ElementHeader** children = nullptr) {
    return SliderElement{header(kSlider, bitmap, x, y, flags, gauge, children),
                         {},
                         0,
                         SourceBinding{ModuleVar{y_source, nullptr, 0, 0.0, 0.0}, 0, y_scale},
                         {},
                         nullptr,
                         y_callback,
                         {}};
}

// A slider on both axes: displacement value x scale along each axis, in pixels.
constexpr SliderElement slider_xy(uint32_t bitmap, int32_t x, int32_t y, uint32_t flags, GaugeHeader* gauge,
                               ElementValueCallback x_callback, double x_scale, ElementValueCallback y_callback,
                               double y_scale, ElementHeader** children = nullptr) {
    SliderElement s{header(kSlider, bitmap, x, y, flags, gauge, children), {}, 0, {}, {}, x_callback, y_callback, {}};
    s.x.scale = x_scale;
    s.y.scale = y_scale;
    return s;
}

// A moving image: bitmap seen through its window bitmap + 1 at (x, y); each
// axis runs its picture from range start to range end.
constexpr MovingImageElement moving_image(uint32_t bitmap, int32_t x, int32_t y, uint32_t flags, GaugeHeader* gauge,
                                          double x_start, double x_end, ElementValueCallback x_callback,
                                          double y_start, double y_end, ElementValueCallback y_callback,
                                          ElementHeader** children = nullptr) {
    return MovingImageElement{header(kMovingImage, bitmap, x, y, flags, gauge, children),
                              {}, 0, x_start, x_end, 0, {}, 0, y_start, y_end, {}, x_callback, y_callback, {}};
}

// A sprite: texture `bitmap` behind its window bitmap + 1 at (x, y), turning
// about the centre (cx, cy) in gauge coordinates.
struct SpriteAxis {
    ElementValueCallback callback;  // or null: the axis does not move
    double scale;
};
constexpr SpriteElement sprite(uint32_t bitmap, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags,
                               GaugeHeader* gauge, float texture_scale, SpriteAxis ax, SpriteAxis ay,
                               SpriteAxis rotation, ElementHeader** children = nullptr) {
    SpriteElement s{header(kSprite, bitmap, x, y, flags, gauge, children, cx, cy), {}, {}, {}, texture_scale,
                    texture_scale, {}, ax.callback, ay.callback, rotation.callback, {}};
    s.x.scale = ax.scale;
    s.y.scale = ay.scale;
    s.rotation.scale = rotation.scale;
    return s;
}

// The element record an update callback was handed, as its own kind.
template <class Record>
Record* as(ElementHeader* e) {
    return reinterpret_cast<Record*>(e);
}

}  // namespace kv
