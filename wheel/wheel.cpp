// korvan_wheel: the pilots' control wheels, unlit or lit, one gauge per seat.
//
// Each gauge is an invisible 790 x 372 background that only gives the gauge its
// size, and one two-frame icon: frame 0 unlit, frame 1 lit and drawn self-lit,
// chosen by the wheel lighting cell (lit while it is not 0).
#include "framework/controls/kit.h"

namespace {

using kv::ElementHeader;
using kv::GaugeHeader;
using namespace kv::kit;

// One seat's gauge: its own lighting cell and its connect-on-14 callback.
template <const char* const& Name, uint32_t Bitmap>
struct WheelGauge {
    static constinit inline kv::IntCell lighting;
    static constexpr Lighting kLight = {&lighting, kNonZero};
    static GaugeHeader gauge;

    static void connect_lighting() { lighting.connect("bWheelNightVar"); }
};
// The background with the wheel's picture over it.
template <GaugeHeader* G, uint32_t Bitmap, const Lighting& L>
inline constexpr auto kPicture = std::tuple{drawn(kv::static_image(Bitmap, 0, 0, kv::kHidden | 0x3, G, nullptr)),
                                            drawn(day_night_icon<L>(Bitmap, {0, 0}, G))};
template <const char* const& N, uint32_t B>
GaugeHeader WheelGauge<N, B>::gauge =
    kv::gauge_header(N, Chain<kPicture<&gauge, B, kLight>, &gauge>::list(), 790, nullptr,
                     services<ConnectWhenConnected<&WheelGauge<N, B>::connect_lighting>>);

constexpr const char* kMainName = "Main";
constexpr const char* kRightName = "Right";
using MainWheel = WheelGauge<kMainName, 1000>;
using RightWheel = WheelGauge<kRightName, 1002>;

}  // namespace

KV_MODULE(&MainWheel::gauge, &RightWheel::gauge)
