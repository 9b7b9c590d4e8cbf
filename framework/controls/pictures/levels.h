// Lighting levels: a picture with one frame per level of the lighting cell
// (day, then each night level), and the redraw countdown a gauge runs after
// the level changes so that the host draws its background afresh.
#pragma once

#include <cstdint>

#include "framework/controls/core/lighting.h"
#include "framework/module_entry.h"

namespace kv::kit {

// The frame of level v: v itself for 0 .. Top; a level outside that range
// is held to its ends (below 0 the day frame, above Top the last night
// frame), so the icon never asks for a frame it does not have. Drawn
// self-lit while the lighting's test says night.
template <const Lighting& L, int32_t Top>
double KV_CALL level_frame(ElementHeader* e) {
    const int32_t v = L.cell->get();
    apply_look(e, kSelfLitAtNight, night_by(v, L.test));
    return v < 0 ? 0.0 : v > Top ? double(Top) : double(v);
}

// The redraw countdown of a gauge. On every draw (service 10) it counts down,
// reads the level and, on a change, remembers the new level and starts again
// at kDraws; while it runs it clears the top bit of the gauge's root element,
// so the background is drawn afresh on the draw that sees the change and on
// the kDraws - 1 after it. It never sets the bit: the host does.
struct RedrawCountdown {
    static constexpr int32_t kDraws = 5;
    int32_t level = 0;
    int32_t count = 0;

    void on_draw(GaugeHeader* gauge, int32_t now) {
        if (count > 0) --count;
        if (now != level) {
            level = now;
            count = kDraws;
        }
        if (count > 0 && gauge && gauge->elements && gauge->elements[0])
            gauge->elements[0]->image_flags &= ~kRedraw;
    }
    // On connect: the current level is the last one seen; a running count
    // goes on.
    void on_connect(int32_t now) { level = now; }
};

}  // namespace kv::kit
