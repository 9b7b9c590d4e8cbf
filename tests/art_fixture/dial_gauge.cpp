// A test gauge for the art generator's dial faces: tabled needles of every
// shape the modules use (rising and falling values, one bitmap at different
// dial radii, a closed full-circle scale, a needle over a face of its own
// away from the gauge's origin) under a background with a lit overlay.
#include "framework/elements.h"
#include "framework/module_entry.h"

namespace {

using kv::ElementHeader;
using kv::NonlinearityPoint;

double KV_CALL zero(ElementHeader*) { return 0.0; }

extern kv::GaugeHeader gauge;

// Rising scale over the top, points about 40 px from the pivot (70, 100).
constexpr NonlinearityPoint kRising[] = {
    {42, 72, 0, 0}, {55, 63, 10, 0}, {70, 60, 20, 0}, {85, 63, 30, 0}, {98, 72, 40, 0}};
// The same needle bitmap at pivot (160, 100), its points nearer, 36 to 38 px.
constexpr NonlinearityPoint kNear[] = {{134, 74, -1, 0}, {160, 63, 0, 0}, {187, 75, 1, 0}};
// Falling values on a scale below the pivot: 1 at the right, 0 in the
// middle, -1 at the left, in clockwise order.
constexpr NonlinearityPoint kFalling[] = {{280, 125, 1, 0}, {250, 138, 0, 0}, {220, 125, -1, 0}};
// A closed scale on the small face at (200, 160): 0 and 100 both at 12 o'clock.
constexpr NonlinearityPoint kClosed[] = {
    {245, 170, 0, 0}, {270, 195, 25, 0}, {245, 220, 50, 0}, {220, 195, 75, 0}, {245, 170, 100, 0}};

kv::NeedleElement rising = kv::needle(2010, 70, 100, 6, 3, 0x83, zero, &gauge, kRising, 0);
kv::NeedleElement near_points = kv::needle(2010, 160, 100, 6, 3, 0x83, zero, &gauge, kNear, 0);
kv::NeedleElement falling = kv::needle(2011, 250, 100, 5, 2, 0x83, zero, &gauge, kFalling, 15);
kv::NeedleElement closed = kv::needle(2012, 245, 195, 4, 2, 0x83, zero, &gauge, kClosed, 0);

ElementHeader* face_children[] = {&closed.header, nullptr};
kv::StaticImageElement small_face = kv::static_image(2020, 200, 160, 0x3, &gauge, face_children);

kv::IconElement overlay = kv::icon(2001, 0, 0, 1, 0x7, zero, &gauge);

ElementHeader* children[] = {&overlay.header, &rising.header, &near_points.header, &falling.header,
                             &small_face.header, nullptr};
kv::StaticImageElement background = kv::static_image(2000, 0, 0, 0x3, &gauge, children);
kv::RootList root = {&background.header, nullptr};

kv::GaugeHeader gauge = kv::gauge_header("dial", root, 300, nullptr, nullptr);

}  // namespace

KV_MODULE(&gauge)
