// korvan_engine: the engine instrument panel, display only.
//
//   1, 2   engines 1 and 2, engines 3 and 4: dark backdrop, six pointers, the
//          day face over them, the lit face over that, the counters on top;
//          day or night only; cells connected once.
//   L, R   all four engines, two variants of the same panel: day art, twelve
//          pointers, the art again as a three-frame icon (day, night levels 1
//          and 2) over them, the counters on top; cells connected on every
//          service 14, and a redraw countdown after a change of lighting level.
#include "engine/instruments.h"

namespace kvengine {

extern kv::GaugeHeader g_gauge1, g_gauge2, g_gauge_l, g_gauge_r;

namespace {

constexpr auto kPairCells12 = concat(kLighting, kEngines12);
constexpr auto kPairCells34 = concat(kLighting, kEngines34);
constexpr auto kPanelCellsL = concat(kLighting, kEngines12, kEngines34);
constexpr auto kPanelCellsR = concat(kLighting, kEngines12, kEngines34);

// No gauge takes the pointer or shows a tooltip: each list is the empty outer
// parent only.
constexpr auto no_areas() { return mouse_list(std::array<kv::MouseRect, 0>{}, std::array<kv::MouseRect, 0>{}); }

// Gauges 1 and 2: one engine pair on the 454 x 966 face.
template <const auto& Groups, GaugeHeader* G, int Left, int Right>
struct PairGauge {
    using Cells = CellTable<Groups>;
    static constexpr Lighting kNight = {Cells::cell("iNightVar"), kAboveZero};
    static constexpr std::array<EnginePair, 1> kPairs = {{{Left, Right, {0, 0}}}};
    static constexpr auto kCounterRows = counter_rows<Cells>(kPairs);

    static constexpr auto kMouse = no_areas();
    using Digits = Counters<kCounterRows, G, kDigits>;
    static constinit inline auto counters = element_list<Digits>();
    static constexpr auto kFaces = std::tuple{
        drawn(kv::static_image(1019, 0, 0, 0x83, G, nullptr)),
        drawn(kv::icon(1020, 0, 0, 1, 0x87, night_only_frame<kNight>, G, counters.data())),
    };
    static constexpr auto kDialRows = dial_rows<Cells>(kPairs, Chain<kFaces, G>::list());
    using Dials = Chain<kDialRows, G, kNight>;
    static constinit inline auto dials = element_list<Dials>();
    static constexpr auto kBackdrop = std::tuple{drawn(kv::static_image(1018, 0, 0, 0x3, G, dials.data()))};
    static constexpr ElementHeader** root = Chain<kBackdrop, G>::list();

    // Services 0, 14, 16 and 17 connect the cells, the first time only.
    static constexpr kv::GaugeCallback callback =
        services<ConnectOnce<&Cells::connect, kv::kServiceBeforeQuery, kv::kServiceConnected, kv::kServicePanelOpen,
                             kv::kServicePanelClose>>;
};

// Gauges L and R: both engine pairs on one 850-wide panel, three lighting
// levels. Bitmap is the day art; Bitmap + 1 and + 2 the two night levels.
template <const auto& Groups, GaugeHeader* G, uint32_t Bitmap, Point Offset12, Point Offset34>
struct PanelGauge {
    using Cells = CellTable<Groups>;
    static constexpr Lighting kNight = {Cells::cell("iNightVar"), kAboveZero};
    static constexpr std::array<EnginePair, 2> kPairs = {{{1, 2, Offset12}, {3, 4, Offset34}}};
    static constexpr auto kCounterRows = counter_rows<Cells>(kPairs);

    static constexpr auto kMouse = no_areas();
    using Digits = Counters<kCounterRows, G, kDigits>;
    static constinit inline auto counters = element_list<Digits>();
    static_assert(counters.size() - 1 <= 120, "a child list holds at most 120 elements");
    static constexpr auto kLitArt =
        std::tuple{drawn(kv::icon(Bitmap, 0, 0, 3, 0x87, level_frame<kNight, 2>, G, counters.data()))};
    static constexpr auto kDialRows = dial_rows<Cells>(kPairs, Chain<kLitArt, G>::list());
    using Dials = Chain<kDialRows, G, kNight>;
    static constinit inline auto dials = element_list<Dials>();
    static constexpr auto kBackground = std::tuple{drawn(kv::static_image(Bitmap, 0, 0, 0x2, G, dials.data()))};
    static constexpr ElementHeader** root = Chain<kBackground, G>::list();

    static constinit inline RedrawCountdown countdown;
    // Service 14 connects every time and takes the current level as the last
    // one seen; service 10 runs the countdown.
    static constexpr kv::GaugeCallback callback =
        services<ConnectWhenConnected<&Cells::connect>, RedrawAfterLightingChange<countdown, kNight>>;
};

using Gauge1 = PairGauge<kPairCells12, &g_gauge1, 1, 2>;
using Gauge2 = PairGauge<kPairCells34, &g_gauge2, 3, 4>;
using GaugeL = PanelGauge<kPanelCellsL, &g_gauge_l, 1000, Point{0, 120}, Point{446, 120}>;
using GaugeR = PanelGauge<kPanelCellsR, &g_gauge_r, 1003, Point{-53, 123}, Point{393, 123}>;

}  // namespace

constinit kv::GaugeHeader g_gauge1 = kv::gauge_header("1", Gauge1::root, 454, Gauge1::kMouse.data(), Gauge1::callback);
constinit kv::GaugeHeader g_gauge2 = kv::gauge_header("2", Gauge2::root, 454, Gauge2::kMouse.data(), Gauge2::callback);
constinit kv::GaugeHeader g_gauge_l = kv::gauge_header("L", GaugeL::root, 850, GaugeL::kMouse.data(), GaugeL::callback);
constinit kv::GaugeHeader g_gauge_r = kv::gauge_header("R", GaugeR::root, 850, GaugeR::kMouse.data(), GaugeR::callback);

}  // namespace kvengine

KV_MODULE(&kvengine::g_gauge1, &kvengine::g_gauge2, &kvengine::g_gauge_l, &kvengine::g_gauge_r)
