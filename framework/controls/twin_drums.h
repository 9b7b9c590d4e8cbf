// Drums: moving images, a strip seen through its window (bitmap + 1) and
// scrolled between the ends of each axis' range by a shaped reading. The y
// callback applies the row's lighting rule. A value beyond the range is handed
// to the host as it is; the host holds the picture at the range's end.
//
//   {twin(1046, 1063), kV3, {283, 233}, {0, 0}, constant(-1), {0, 9}, Reading{p, kAsIs.remainder(10).whole()}}
#pragma once

#include "framework/controls/twins.h"

namespace kv::kit::twins {

struct Range {
    double start, end;
};

struct DrumData {
    Reading x, y;
    Show show;
};
inline double KV_CALL drum_x(ElementHeader* e) { return bound_data<MovingImageElement, DrumData>(e).x.read(); }
inline double KV_CALL drum_y(ElementHeader* e) {
    const DrumData& d = bound_data<MovingImageElement, DrumData>(e);
    apply_show(e, d.show);
    return d.y.read();
}

struct DrumRow {
    Twin art;
    LitRule rule;
    Point at;
    Range x_range;
    Reading x;
    Range y_range;
    Reading y;
};

template <const auto& R, GaugeHeader* G, Pairing P>
struct Drums : TwinRecords<R, Drums<R, G, P>, MovingImageElement, DrumData, P> {
    static constexpr MovingImageElement record_of(const DrumRow& r, Half h, ElementHeader** children) {
        return moving_image(r.art.bitmap(h), r.at.x, r.at.y, r.art.flags(h), G, r.x_range.start, r.x_range.end, drum_x,
                            r.y_range.start, r.y_range.end, drum_y, children);
    }
    static constexpr DrumData data_of(const DrumRow& r, Half h) { return {r.x, r.y, show_of(r.rule, h)}; }
};

}  // namespace kv::kit::twins
