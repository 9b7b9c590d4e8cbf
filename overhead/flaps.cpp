// flaps: the flap lever. A drag sends the flap key event for the pointer's
// height; the lever picture follows the simulator's flap position, with a gap
// in its travel at 30 %.
#include "overhead/panel.h"

namespace kvpanel {
namespace {

constexpr CellGroup kFlapGroups[] = {named("bNightSwFlaVar")};
using FlapCells = kv::kit::CellTable<kFlapGroups>;
constexpr Lighting kFlapNight = {FlapCells::cell("bNightSwFlaVar"), kNonZero};

// The mouse scale: design height over installed height (1.0 at 354 pixels),
// set on service 3, 0 until then.
constinit double g_scale = 0.0;

constexpr LeverRow kLever[] = {
    {{10, 70, 78, 212}, kv::kDragRelease, 65698, {0, -91.0, 0.0, 0, 16383}},
};
constexpr LeverPictureRow kLeverPicture[] = {
    {1021, 1022, {10, 48}, 328, 178, 180},
};

using Overlay = NightOverlay<1020, &g_flaps, kFlapNight, 0x87>;
using LeverPicture = LeverPictures<kLeverPicture, &g_flaps, kFlapNight, gapped_flaps>;
using Lever = Levers<kLever, g_scale>;

constinit auto g_children = element_list<Overlay, LeverPicture>();
constexpr auto kMouse = mouse_list(tooltips<>(), areas<Lever>());

constexpr auto kBackground = std::tuple{drawn(kv::static_image(1019, 0, 0, 0x3, &g_flaps, g_children.data()))};
using Background = Chain<kBackground, &g_flaps>;

constexpr kv::GaugeCallback kServices =
    services<ScaleOnInstall<g_scale, RatioScale{354.0}>, ConnectWhenConnected<&FlapCells::connect>>;

}  // namespace

GaugeHeader g_flaps = kv::gauge_header("flaps", Background::list(), 100, kMouse.data(), kServices);

}  // namespace kvpanel
