// A main panel's gauge callback: connect the cell table once in the life of
// the module, on the first service 0 or 14; close and open panel windows when
// the panel opens (16) and close its companion when it closes (17).
#pragma once

#include <cstdint>

#include "framework/module_entry.h"

namespace kv::kit {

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

template <class Cells, const PanelWindows& W>
struct MainPanelServices {
    static constinit inline int32_t connected = 0;
    static void KV_CALL callback(GaugeHeader*, int32_t service, uint32_t) {
        switch (service) {
            case kServiceBeforeQuery:
            case kServiceConnected:
                if (!connected) {
                    connected = 1;
                    Cells::connect();
                }
                break;
            case kServicePanelOpen:
                for (uint32_t i = 0; i < W.close_count; ++i) panels()->close_panel_window(W.close_on_open[i]);
                panels()->open_panel_window(W.companion);
                break;
            case kServicePanelClose:
                panels()->close_panel_window(W.companion);
                break;
            default:
                break;
        }
    }
};

}  // namespace kv::kit
