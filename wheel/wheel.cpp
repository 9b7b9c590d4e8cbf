// korvan_wheel: the pilots' control wheels, unlit or lit, one gauge per seat.
//
// Each gauge is an invisible 790 x 372 background that only gives the gauge its
// size, and one two-frame icon: frame 0 unlit, frame 1 lit and drawn self-lit,
// chosen by the wheel lighting cell.
#include "framework/bound.h"
#include "framework/module_entry.h"
#include "framework/shared_cell.h"

namespace {

using kv::ElementHeader;
using kv::GaugeHeader;

struct WheelData {
    kv::IntCell* lighting;
};
using WheelIcon = kv::Bound<kv::IconElement, WheelData>;

double KV_CALL wheel_frame(ElementHeader* e) {
    const bool lit = kv::bound_data<kv::IconElement, WheelData>(e).lighting->get() != 0;
    kv::set_flag(e, kv::kSelfLit, lit);
    return lit ? 1.0 : 0.0;
}

// One seat's gauge: its own cell, its records and its connect-on-14 callback.
template <const char* const& Name, uint32_t Bitmap>
struct WheelGauge {
    static kv::IntCell lighting;
    static GaugeHeader gauge;
    static WheelIcon icon;
    static ElementHeader* icon_list[2];
    static kv::StaticImageElement background;
    static kv::RootList root;

    static void KV_CALL callback(GaugeHeader*, int32_t service, uint32_t) {
        if (service == kv::kServiceConnected) lighting.connect("bWheelNightVar");
    }
};

template <const char* const& N, uint32_t B>
kv::IntCell WheelGauge<N, B>::lighting;
template <const char* const& N, uint32_t B>
GaugeHeader WheelGauge<N, B>::gauge = kv::gauge_header(N, root, 790, nullptr, callback);
template <const char* const& N, uint32_t B>
WheelIcon WheelGauge<N, B>::icon = {kv::icon(B, 0, 0, 2, 0x83, wheel_frame, &gauge), {&lighting}};
template <const char* const& N, uint32_t B>
ElementHeader* WheelGauge<N, B>::icon_list[2] = {icon.element(), nullptr};
template <const char* const& N, uint32_t B>
kv::StaticImageElement WheelGauge<N, B>::background =
    kv::static_image(B, 0, 0, kv::kHidden | 0x3, &gauge, icon_list);
template <const char* const& N, uint32_t B>
kv::RootList WheelGauge<N, B>::root = {&background.header, nullptr};

constexpr const char* kMainName = "Main";
constexpr const char* kRightName = "Right";
using MainWheel = WheelGauge<kMainName, 1000>;
using RightWheel = WheelGauge<kRightName, 1002>;

}  // namespace

KV_MODULE(&MainWheel::gauge, &RightWheel::gauge)
