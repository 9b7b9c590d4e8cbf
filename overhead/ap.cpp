// ap: the autopilot control panel. Five push buttons with lit faces, two small
// toggles, a three-position selector, a turn knob and a spring-loaded
// three-position switch; no tooltips.
#include "overhead/panel.h"

namespace kvpanel {
namespace {

constexpr CellGroup ap(char letter, int n) { return kv::kit::run(letter, n, n, "Sw", "Ap"); }
// After the panel lighting, which the gauge connects first.
constexpr CellGroup kApGroups[] = {
    kv::kit::run('b', 1, 5, "Sw", "Ap"), ap('s', 6), ap('b', 7), ap('i', 8), ap('b', 9), ap('s', 10),
};
using ApCells = kv::kit::CellTable<kApGroups>;
constexpr kv::IntCell* ap_cell(std::string_view name) { return ApCells::cell(name); }

// The one connect routine written out: the lighting cell belongs to the
// panel's shared table, not to ApCells, and must be connected before the
// autopilot's own cells, so no single table's connect() does the job.
void connect_ap_cells() {
    cell("iNightVar")->connect("iNightVar");
    ApCells::connect();
}

// Push button faces: on, off, then the same at night; not self-lit.
constexpr PositionArt kButtonFace = {1050, 4, 0, 0, {1, 0}, 0, 2, kNightNonZero, kNoLook};
// Small toggles: on (frame 0) and off (frame 2).
constexpr PositionArt kSmallToggle = {1054, 3, 0, 0, {2, 0}, 0, 0, kNightNonZero, kSelfLitAtNight};
// The selector: -1, 0, 1.
constexpr PositionArt kSelectorArt = {1054, 3, -1, 3, {0, 1, 2}, 0, 0, kNightNonZero, kSelfLitAtNight};
// The spring-loaded switch: -1, 0, 1, then the same at night.
constexpr PositionArt kSpringArt = {1057, 6, -1, 3, {0, 1, 2}, 0, 3, kNightNonZero, kSelfLitAtNight};

constexpr PositionIconRow kPictures[] = {
    {ap_cell("b001SwApVar"), {}, {50, 36}, &kButtonFace},   {ap_cell("b004SwApVar"), {}, {340, 35}, &kButtonFace},
    {ap_cell("b005SwApVar"), {}, {50, 131}, &kButtonFace},  {ap_cell("b007SwApVar"), {}, {340, 131}, &kButtonFace},
    {ap_cell("b009SwApVar"), {}, {195, 189}, &kButtonFace}, {ap_cell("b002SwApVar"), {}, {161, 38}, &kSmallToggle},
    {ap_cell("b003SwApVar"), {}, {283, 38}, &kSmallToggle}, {ap_cell("s006SwApVar"), {}, {221, 103}, &kSelectorArt},
    {ap_cell("s010SwApVar"), {}, {315, 244}, &kSpringArt},
};

// The turn knob, -130 to 130 degrees; its pivot lies inside the bitmap at 57, 55.
constexpr KnobRow kKnob[] = {
    {ap_cell("i008SwApVar"), {}, {{1048, {57, 55}}, {1049, {57, 55}}}, {104, 278}},
};

constexpr StepRow kSelectorSteps[] = {
    {ap_cell("s006SwApVar"), {}, {209, 109, 42, 25}, kv::kCursorUp, +1, 1, nullptr},
    {ap_cell("s006SwApVar"), {}, {209, 134, 42, 25}, kv::kCursorDown, -1, -1, nullptr},
};
constexpr StepRow kKnobSteps[] = {
    {ap_cell("i008SwApVar"), {}, {50, 223, 57, 115}, kv::kCursorUp, -1, -130, nullptr, kv::kClickRepeat},
    {ap_cell("i008SwApVar"), {}, {107, 223, 57, 115}, kv::kCursorDown, +1, 130, nullptr, kv::kClickRepeat},
};
constexpr SpringRow kSpring[] = {
    {ap_cell("s010SwApVar"), {315, 255, 65, 27}, kv::kCursorUp, 1},
    {ap_cell("s010SwApVar"), {315, 282, 65, 27}, kv::kCursorDown, -1},
};
constexpr SetRow kToggles[] = {
    toggle_area(ap_cell("b002SwApVar"), {161, 38, 19, 55}),  toggle_area(ap_cell("b003SwApVar"), {283, 38, 19, 55}),
    toggle_area(ap_cell("b001SwApVar"), {50, 36, 72, 74}),   toggle_area(ap_cell("b004SwApVar"), {340, 36, 72, 74}),
    toggle_area(ap_cell("b005SwApVar"), {50, 131, 72, 74}),  toggle_area(ap_cell("b007SwApVar"), {340, 131, 72, 74}),
    toggle_area(ap_cell("b009SwApVar"), {195, 189, 72, 74}),
};

using Overlay = NightOverlay<1047, &g_ap, kNightNonZero, 0x83>;
using Pictures = PositionIcons<kPictures, &g_ap, kNight>;
using Knob = NeedlePairs<kKnob, &g_ap, kNightNonZero>;
using SelectorSteps = StepButtons<kSelectorSteps>;
using KnobSteps = StepButtons<kKnobSteps>;
using Spring = SpringSwitches<kSpring>;
using ToggleAreas = SetButtons<kToggles>;

constinit auto g_children = element_list<Overlay, Pictures, Knob>();
constexpr auto kMouse = mouse_list(tooltips<>(), areas<SelectorSteps, KnobSteps, Spring, ToggleAreas>());

constexpr auto kBackground = std::tuple{drawn(kv::static_image(1046, 0, 0, 0x3, &g_ap, g_children.data()))};
using Background = Chain<kBackground, &g_ap>;

constexpr kv::GaugeCallback kServices = services<ConnectWithPanel<&connect_ap_cells>>;

}  // namespace

GaugeHeader g_ap = kv::gauge_header("ap", Background::list(), 457, kMouse.data(), kServices);

}  // namespace kvpanel
