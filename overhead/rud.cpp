// rud: the engine control quadrant. Four throttle levers and four condition
// levers with their air-start stop, sending simulator key events from pointer
// drags; the lever pictures follow the simulator's lever positions; six
// three-position switches publish their steps in named variables and take
// their positions back from others before each update.
#include "overhead/panel.h"

namespace kvpanel {
namespace {

constexpr CellGroup kRudGroups[] = {
    named("bNightSwRudVar"), kv::kit::run('i', 9, 14, "Sw", "Rud"),
    named("bAirStart1Var"),  named("bAirStart2Var"),
    named("bAirStart3Var"),  named("bAirStart4Var"),
};
using RudCells = kv::kit::CellTable<kRudGroups>;
constexpr kv::IntCell* rud(std::string_view name) { return RudCells::cell(name); }

// The quadrant's own lighting, for its background and levers; its switches
// follow the panel lighting.
constexpr Lighting kRudNight = {rud("bNightSwRudVar"), kNonZero};

kv::NamedVar g_air_start[4] = {{"AirStart1", "position"}, {"AirStart2", "position"},
                               {"AirStart3", "position"}, {"AirStart4", "position"}};
kv::NamedVar g_steps[6] = {{"x009SwRudVar", "bool"}, {"x010SwRudVar", "bool"}, {"x011SwRudVar", "bool"},
                           {"x012SwRudVar", "bool"}, {"x013SwRudVar", "bool"}, {"x014SwRudVar", "bool"}};
kv::NamedVar g_positions[6] = {{"x009PosRudVar", "bool"}, {"x010PosRudVar", "bool"}, {"x011PosRudVar", "bool"},
                               {"x012PosRudVar", "bool"}, {"x013PosRudVar", "bool"}, {"x014PosRudVar", "bool"}};

// The simulator variable the air start reads: 0.0 lets the engine start.
constinit kv::ModuleVar g_sim60 = {60, nullptr, 0, 0.0, 0.0};

// The mouse scale, set on service 3 from the installed height (1 at 954 to
// 1600 pixels), 0 until then.
constinit double g_scale = 0.0;

// ---------------------------------------------------------------- levers

constexpr Travel kThrottle = {16383, 22.0, 0.0, -16383, 16383};
constexpr Travel kCondition = {16383, 22.0, 700.0, -16383, 16383};

constexpr LeverRow kThrottles[] = {
    {{48, 11, 58, 750}, kv::kDrag, 65820, kThrottle},
    {{111, 11, 58, 750}, kv::kDrag, 65821, kThrottle},
    {{176, 11, 58, 750}, kv::kDrag, 65822, kThrottle},
    {{239, 11, 58, 750}, kv::kDrag, 65823, kThrottle},
};
// Each condition area lies over its lever as drawn.
constexpr AirStartLeverRow kConditions[] = {
    {{407, 0, 47, 810}, 65923, kCondition, 65932, rud("bAirStart1Var"), &g_air_start[0], &g_sim60},
    {{506, 0, 47, 810}, 65924, kCondition, 65938, rud("bAirStart2Var"), &g_air_start[1], &g_sim60},
    {{582, 0, 47, 810}, 65925, kCondition, 65944, rud("bAirStart3Var"), &g_air_start[2], &g_sim60},
    {{658, 0, 47, 810}, 65926, kCondition, 65950, rud("bAirStart4Var"), &g_air_start[3], &g_sim60},
};

constexpr LeverPictureRow kThrottlePictures[] = {
    {1033, 1034, {48, 111}, 558, 450, 450},
    {1033, 1034, {111, 111}, 568, 450, 450},
    {1035, 1036, {176, 111}, 578, 450, 450},
    {1035, 1036, {239, 111}, 588, 450, 450},
};
constexpr LeverPictureRow kConditionPictures[] = {
    {1025, 1026, {407, 100}, 559, 450, 450, &g_air_start[0], rud("bAirStart1Var")},
    {1027, 1028, {506, 100}, 569, 450, 450, &g_air_start[1], rud("bAirStart2Var")},
    {1029, 1030, {582, 100}, 579, 450, 450, &g_air_start[2], rud("bAirStart3Var")},
    {1031, 1032, {658, 100}, 589, 450, 450, &g_air_start[3], rud("bAirStart4Var")},
};

// ------------------------------------------------------------- switches

// Switches 9 and 10: down, centre, up. Switches 11 to 14: the same at night
// (by the quadrant lighting), then by day.
constexpr PositionArt kSmallSwitch = {1043, 3, -1, 3, {0, 1, 2}, 0, 0, kNight, kSelfLitAtNight};
constexpr PositionArt kLargeSwitch = {1037, 6, -1, 3, {0, 1, 2}, 3, 0, kRudNight, kSelfLitAtNight};

constexpr PositionIconRow kSwitchIcons[] = {
    {rud("i009SwRudVar"), {}, {88, 847}, &kSmallSwitch},  {rud("i010SwRudVar"), {}, {258, 846}, &kSmallSwitch},
    {rud("i011SwRudVar"), {}, {446, 831}, &kLargeSwitch}, {rud("i012SwRudVar"), {}, {513, 831}, &kLargeSwitch},
    {rud("i013SwRudVar"), {}, {583, 831}, &kLargeSwitch}, {rud("i014SwRudVar"), {}, {652, 831}, &kLargeSwitch},
};

// The upper half steps towards 1, the lower towards -1.
constexpr NamedStepRow up(std::string_view name, kv::NamedVar* step, Box area) {
    return {rud(name), step, area, kv::kCursorUp, +1, 1};
}
constexpr NamedStepRow down(std::string_view name, kv::NamedVar* step, Box area) {
    return {rud(name), step, area, kv::kCursorDown, -1, -1};
}
constexpr NamedStepRow kSwitchHalves[] = {
    up("i009SwRudVar", &g_steps[0], {88, 847, 19, 25}),   down("i009SwRudVar", &g_steps[0], {88, 872, 19, 25}),
    up("i010SwRudVar", &g_steps[1], {258, 847, 19, 25}),  down("i010SwRudVar", &g_steps[1], {258, 872, 19, 25}),
    up("i011SwRudVar", &g_steps[2], {446, 831, 29, 40}),  down("i011SwRudVar", &g_steps[2], {446, 871, 29, 40}),
    up("i012SwRudVar", &g_steps[3], {513, 831, 29, 40}),  down("i012SwRudVar", &g_steps[3], {513, 871, 29, 40}),
    up("i013SwRudVar", &g_steps[4], {583, 831, 29, 40}),  down("i013SwRudVar", &g_steps[4], {583, 871, 29, 40}),
    up("i014SwRudVar", &g_steps[5], {652, 831, 29, 40}),  down("i014SwRudVar", &g_steps[5], {652, 871, 29, 40}),
};

constexpr PositionCopyRow kPositionCopy[] = {
    {rud("i009SwRudVar"), &g_positions[0]}, {rud("i010SwRudVar"), &g_positions[1]},
    {rud("i011SwRudVar"), &g_positions[2]}, {rud("i012SwRudVar"), &g_positions[3]},
    {rud("i013SwRudVar"), &g_positions[4]}, {rud("i014SwRudVar"), &g_positions[5]},
};

using Overlay = NightOverlay<1024, &g_rud, kRudNight, 0x87>;
using ThrottlePictures = LeverPictures<kThrottlePictures, &g_rud, kRudNight, inverted>;
using ConditionPictures = LeverPictures<kConditionPictures, &g_rud, kRudNight, air_start_lever>;
using Switches = PositionIcons<kSwitchIcons, &g_rud, kNight>;
using Throttles = Levers<kThrottles, g_scale>;
using Conditions = AirStartLevers<kConditions, g_scale>;
using SwitchHalves = NamedSteps<kSwitchHalves>;

constinit auto g_children = element_list<Overlay, ThrottlePictures, ConditionPictures, Switches>();
constexpr auto kMouse = mouse_list(tooltips<>(), areas<Throttles, Conditions, SwitchHalves>());

constexpr auto kBackground = std::tuple{drawn(kv::static_image(1023, 0, 0, 0x3, &g_rud, g_children.data()))};
using Background = Chain<kBackground, &g_rud>;

constexpr kv::GaugeCallback kServices = services<ScaleOnInstall<g_scale, SteppedScale{1600}>,
                                                  CopyPositionsBeforeUpdate<kPositionCopy>,
                                                  ConnectWithPanel<&RudCells::connect>>;

}  // namespace

GaugeHeader g_rud = kv::gauge_header("rud", Background::list(), 808, kMouse.data(), kServices);

}  // namespace kvpanel
