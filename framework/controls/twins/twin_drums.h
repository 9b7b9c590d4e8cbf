// Drums: moving images, a strip seen through its window (bitmap + 1) and
// scrolled between the ends of each axis' range by a shaped reading. The y
// callback applies the row's lighting rule. A value beyond the range is handed
// to the host as it is; the host holds the picture at the range's end.
//
//   {twin(1046, 1063), kLitAboveZero, {283, 233}, {0, 0}, fixed(-1), {0, 9}, Source{p, kAsRead.remainder(10).whole()}}
#pragma once

#include "framework/controls/twins/twins.h"

namespace kv::kit::twins {

struct Range {
    double start, end;
};

struct DrumData {
    Source x, y;
    Show show;
};
// A drum of one row known when compiling (and one half of it): its
// readings and show are constants.
template <const auto& R, size_t I>
struct RowDrumX {
    [[gnu::always_inline]] static double run(ElementHeader*) { return read_fixed([] { return R[I].x; }); }
    [[gnu::always_inline]] static bool short_run(ElementHeader*, double& v) { return read_short([] { return R[I].x; }, v); }
    static double KV_CALL callback(ElementHeader* e) { return connected_or_cold<RowDrumX>(e, R[I].x.cell); }
};
template <const auto& R, size_t I, Half H>
struct RowDrumY {
    static constexpr Show show = show_of(R[I].rule, H);
    [[gnu::always_inline]] static double run(ElementHeader* e) {
        apply_show_fixed<show>(e);
        return value(e);
    }
    [[gnu::always_inline]] static double value(ElementHeader*) { return read_fixed([] { return R[I].y; }); }
    [[gnu::always_inline]] static bool short_value(ElementHeader*, double& v) { return read_short([] { return R[I].y; }, v); }
    static double KV_CALL callback(ElementHeader* e) { return shown_then_connected<RowDrumY>(e, R[I].y.cell); }
};

struct DrumRow {
    Twin art;
    LitRule rule;
    Point at;
    Range x_range;
    Source x;
    Range y_range;
    Source y;
};

template <const auto& R, GaugeHeader* G, Pairing P>
struct Drums : TwinRecords<R, Drums<R, G, P>, MovingImageElement, DrumData, P> {
    static constexpr MovingImageElement record_of(const DrumRow& r, Half h, ElementHeader** children) {
        const size_t i = static_cast<size_t>(&r - R);
        constexpr size_t N = std::size(R);
        return moving_image(r.art.bitmap(h), r.at.x, r.at.y, r.art.flags(h), G, r.x_range.start, r.x_range.end,
                            row_callback<N>([](auto k) { return &RowDrumX<R, k>::callback; }, i), r.y_range.start,
                            r.y_range.end,
                            h == Half::kDay ? row_callback<N>([](auto k) { return &RowDrumY<R, k, Half::kDay>::callback; }, i)
                                            : row_callback<N>([](auto k) { return &RowDrumY<R, k, Half::kLit>::callback; }, i),
                            children);
    }
    static constexpr DrumData data_of(const DrumRow& r, Half h) { return {r.x, r.y, show_of(r.rule, h)}; }
};

}  // namespace kv::kit::twins
