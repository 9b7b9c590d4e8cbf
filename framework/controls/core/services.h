// A gauge's services as data. Each gauge lists what it does on the host's
// services, one type per job, and services<...> is its gauge callback, which
// runs the jobs in the order listed:
//
//   services<ConnectWhenConnected<&Cells::connect>>                      the instruments
//   services<ConnectOnce<&Cells::connect, kServiceBeforeQuery, kServiceConnected>,
//            OpenWithPanel<kWindows>>                                    a main panel
//   services<ScaleOnInstall<g_scale, SteppedScale{1600}>, CopyPositionsBeforeUpdate<kCopy>,
//            ConnectWithPanel<&Cells::connect>>                          a lever gauge
//
// A module writes its own gauge callback only for a job no kit type covers.
#pragma once

#include <cstdint>

#include "framework/controls/pictures/levels.h"
#include "framework/controls/moving/levers.h"
#include "framework/controls/core/lighting.h"
#include "framework/controls/pictures/positions.h"
#include "framework/module_entry.h"

namespace kv::kit {

// A connect routine: a cell table's connect(), or a module's own.
using ConnectRoutine = void (*)();

template <int32_t... On>
[[gnu::always_inline]] inline bool one_of(int32_t service) {
    return (false || ... || (service == On));
}

// Connect whenever the host reports the gauge connected (14).
template <ConnectRoutine Connect>
struct ConnectWhenConnected {
    static void run(GaugeHeader*, int32_t service) {
        if (service == kServiceConnected) Connect();
    }
};
// Connect when the gauge is connected (14) and whenever its panel opens or
// closes (16, 17).
template <ConnectRoutine Connect>
struct ConnectWithPanel {
    static void run(GaugeHeader*, int32_t service) {
        if (one_of<kServiceConnected, kServicePanelOpen, kServicePanelClose>(service)) Connect();
    }
};
// Connect once in the module's life, on the first of the services `On`.
template <ConnectRoutine Connect, int32_t... On>
struct ConnectOnce {
    static constinit inline bool done = false;
    static void run(GaugeHeader*, int32_t service) {
        if (!one_of<On...>(service) || done) return;
        done = true;
        Connect();
    }
};

// The windows a panel closes on opening, in order, and its companion window,
// opened after them and closed with the panel.
struct PanelWindows {
    uint32_t close_on_open[8];
    uint32_t close_count;
    uint32_t companion;
};
template <size_t N>
constexpr PanelWindows panel_windows(const uint32_t (&close_on_open)[N], uint32_t companion) {
    static_assert(N <= 8);
    PanelWindows w{{}, N, companion};
    for (size_t i = 0; i < N; ++i) w.close_on_open[i] = close_on_open[i];
    return w;
}
// The panel opening (16) closes its windows and opens its companion; the
// panel closing (17) closes the companion.
template <const PanelWindows& W>
struct OpenWithPanel {
    static void run(GaugeHeader*, int32_t service) {
        if (service == kServicePanelOpen) {
            for (uint32_t i = 0; i < W.close_count; ++i) panels()->close_panel_window(W.close_on_open[i]);
            panels()->open_panel_window(W.companion);
        } else if (service == kServicePanelClose) {
            panels()->close_panel_window(W.companion);
        }
    }
};

// A lever gauge's pointer scale, taken from its installed height when the
// gauge is installed (3), in whole steps of a reference height or as the
// ratio of a design height (stepped_scale, ratio_scale: levers.h).
struct SteppedScale {
    int32_t reference;
    constexpr double operator()(int32_t height) const { return stepped_scale(reference, height); }
};
struct RatioScale {
    double design;
    constexpr double operator()(int32_t height) const { return ratio_scale(design, height); }
};
template <double& Scale, auto Of>
struct ScaleOnInstall {
    static void run(GaugeHeader* g, int32_t service) {
        if (service == kServiceInstalled) Scale = Of(installed_height(g));
    }
};

// Named-variable positions copied back into their cells before every update (6).
template <const auto& Rows>
struct CopyPositionsBeforeUpdate {
    static void run(GaugeHeader*, int32_t service) {
        if (service == kServiceBeforeUpdate) copy_positions(Rows);
    }
};

// The redraw countdown (levels.h) on the lighting cell of `L`: connecting
// (14) takes the current level as the last one seen, every draw (10) counts.
// List it after the connect, which names the lighting cell.
template <RedrawCountdown& C, const Lighting& L>
struct RedrawAfterLightingChange {
    static void run(GaugeHeader* g, int32_t service) {
        if (service == kServiceConnected) C.on_connect(L.cell->get());
        else if (service == kServiceBeforeDraw) C.on_draw(g, L.cell->get());
    }
};

template <class... Jobs>
struct GaugeServices {
    // A gauge with no jobs takes no notice of its services.
    static void KV_CALL callback([[maybe_unused]] GaugeHeader* g, [[maybe_unused]] int32_t service, uint32_t) {
        (Jobs::run(g, service), ...);
    }
};
// The gauge callback that runs `Jobs` in order.
template <class... Jobs>
inline constexpr GaugeCallback services = GaugeServices<Jobs...>::callback;

}  // namespace kv::kit
