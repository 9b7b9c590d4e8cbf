// korvan_vc: the virtual cockpit's gauges. What every gauge of the module
// shares: the gauge headers, the lighting cell of gauges that do not connect
// it themselves, the connect callback and the instrument shape.
#pragma once

#include "framework/controls/kit.h"
#include "framework/module_entry.h"

namespace kvvc {

using namespace kv::kit;
using kv::ElementHeader;
using kv::GaugeHeader;

// The gauge table, in order.
extern GaugeHeader g_agd, g_agd_double, g_airspeed, g_alt, g_ark, g_ark2, g_ark_double, g_clock, g_clock2,
    g_cockpit_alt, g_drif_deg, g_elevator, g_flaps, g_npp, g_ny, g_pgs, g_ralt, g_sar, g_ske_range, g_trim_elev,
    g_trim_rull, g_trim_ail, g_true_knots, g_vsi;
extern GaugeHeader g_lamp24, g_lamp28, g_lamp29_1, g_lamp29_2, g_lamp29_3, g_lamp29_4, g_lamp30, g_lamp31, g_lamp32,
    g_lamp27, g_lamp38, g_lamp39, g_lamp74, g_lamp75, g_lamp76, g_lamp77, g_lamp73, g_lamp82, g_lamp83, g_lamp84,
    g_lamp81, g_lamp86, g_lamp87, g_gear_l, g_gear_r, g_gear_n;

// The lighting level for gauges whose connect list does not hold it: named
// from the start, it connects on first use.
inline constinit kv::IntCell g_night{"iNightVar"};
// The instruments' two lightings on that level: lit at level 1 only (every
// other level shows the day half), and lit at any level above 0.
inline constexpr Lighting kNightAtOne = {&g_night, kEqualsOne};
inline constexpr Lighting kNight = {&g_night, kAboveZero};

// The instruments' gauge callback: the table's connect routine whenever the
// gauge is connected.
template <class Cells>
constexpr kv::GaugeCallback kConnectWhenConnected = services<ConnectWhenConnected<&Cells::connect>>;

// An instrument: its day face at 0, 0 as the root, carrying the families'
// elements in drawing order.
template <GaugeHeader* G, uint32_t Face, uint32_t FaceFlags, class... F>
struct Instrument {
    static constinit inline auto parts = element_list<F...>();
    static_assert(parts.size() - 1 <= 120, "a child list holds at most 120 elements");
    static constexpr auto kFace = std::tuple{drawn(kv::static_image(Face, 0, 0, FaceFlags, G, sizeof...(F) ? parts.data() : nullptr))};
    static constexpr ElementHeader** root = Chain<kFace, G>::list();
};

// The instruments' mouse list: the whole gauge, and nothing in it.
inline constexpr auto kNoAreas = mouse_list(tooltips<>(), areas<>());

}  // namespace kvvc
