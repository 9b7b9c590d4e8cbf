// Chains: an instrument drawn as a column of elements, each the only child of
// the one before (a card, its bezel, its pointers, ...). One part a row, of
// any element kind; the chain fills in the child links and the needles' dial
// tables. The chain's head goes into its parent's child list.
//
//   constexpr auto kClock = std::tuple{
//       angle_needle<kNight>(real("fClockHourVar"), 30, {1032, {7, 25}}, {1120, 200}, kSelfLitAtNight),
//       angle_needle<kNight>(real("fClockMinuteVar"), 6, {1031, {3, 33}}, {1120, 200}, kSelfLitAtNight),
//   };
//   using Clock = Chain<kClock, &g_main>;
#pragma once

#include <tuple>
#include <type_traits>

#include "framework/controls/pictures/icons.h"
#include "framework/controls/core/lighting.h"
#include "framework/controls/core/lists.h"
#include "framework/controls/moving/needles.h"
#include "framework/controls/core/shapes.h"

namespace kv::kit {

// One element of a chain: its record (without children or value callback),
// the data its callback reads, and for a needle on a dial the dial's points.
// `Kind` says what the part shows: Kind::body<D>(e) is its value for data D,
// for Kind::kLighting; the chain gives each part a callback of its own, with
// the part's data as D (constants, where the body can test them when
// compiling).
template <class Record, class Data, class K>
struct Part {
    using Kind = K;
    Record record;
    Data data;
    Dial dial{};
};

// The image flags of a picture that follows a look: 0x87 for the lit half of
// a pair, 0x83 otherwise.
constexpr uint32_t flags_of(Look look) { return look.by_day ? 0x87u : 0x83u; }

// Part I's value callback: its kind's body with the part's data as constants,
// run once the lighting cell and the cells the data name (data.cells(), where
// it has any) are connected.
template <const auto& Parts, size_t I>
struct PartCallback {
    using P = std::remove_cvref_t<decltype(std::get<I>(Parts))>;
    using Kind = typename P::Kind;
    static constexpr auto d = std::get<I>(Parts).data;
    [[gnu::always_inline]] static double run(ElementHeader* e) { return Kind::template body<d>(e); }
    static double KV_CALL callback(ElementHeader* e) {
        if constexpr (requires { d.cells(); })
            return [e]<size_t... C>(std::index_sequence<C...>) {
                return connected_or_cold<PartCallback>(e, Kind::kLighting.cell, d.cells()[C]...);
            }(std::make_index_sequence<d.cells().size()>{});
        else
            return connected_or_cold<PartCallback>(e, Kind::kLighting.cell);
    }
};

// Where a record kind takes its value callback.
constexpr void set_value_callback(NeedleElement& r, ElementValueCallback c) { r.callback = c; }
constexpr void set_value_callback(IconElement& r, ElementValueCallback c) { r.callback = c; }
constexpr void set_value_callback(MovingImageElement& r, ElementValueCallback c) { r.y_callback = c; }

template <const auto& Parts, GaugeHeader* G, size_t I>
struct ChainLink {
    using Tuple = std::remove_cvref_t<decltype(Parts)>;
    static constexpr size_t N = std::tuple_size_v<Tuple>;
    static constexpr const auto& part = std::get<I>(Parts);
    using P = std::remove_cvref_t<decltype(part)>;
    using Record = decltype(P::record);
    using Data = decltype(P::data);

    static constexpr ElementHeader* next_head() {
        if constexpr (I + 1 < N) return ChainLink<Parts, G, I + 1>::head();
        else return nullptr;
    }
    static constinit inline std::array<NonlinearityPoint, 15> table = points_of(part.dial);
    static constinit inline std::array<ElementHeader*, 2> next = {next_head(), nullptr};
    static constinit inline Bound<Record, Data> record = [] {
        Bound<Record, Data> b{part.record, part.data};
        set_value_callback(b.record, &PartCallback<Parts, I>::callback);
        b.record.header.gauge = G;
        if constexpr (I + 1 < N) b.record.header.children = next.data();
        if constexpr (std::is_same_v<Record, NeedleElement>) {
            if (part.dial.count > 0) {
                b.record.table = table.data();
                b.record.table_entries = part.dial.count;
            }
        }
        return b;
    }();
    static constexpr ElementHeader* head() { return &record.record.header; }
};

// A chain of parts (a std::tuple of Part values, drawn in order, each lying
// over the one before).
template <const auto& Parts, GaugeHeader* G>
struct Chain {
    static constexpr std::array<ElementHeader*, 1> elements() { return {ChainLink<Parts, G, 0>::head()}; }
    static constexpr std::array<MouseRect, 0> tooltips() { return {}; }
    static constexpr std::array<MouseRect, 0> areas() { return {}; }
    // The element of part I, for tools and tests.
    template <size_t I>
    static constexpr ElementHeader* element() { return ChainLink<Parts, G, I>::head(); }
};

// ------------------------------------------------------------------- parts

// A part's needle record: its art turning about `pivot`, flags by its look.
constexpr NeedleElement part_needle(NeedleArt art, Point pivot, Look look, int32_t turn = 0) {
    return needle(art.bitmap, pivot.x, pivot.y, art.pivot.x, art.pivot.y, flags_of(look), nullptr, nullptr, nullptr,
                  0, turn);
}

// A needle on a dial showing a double cell through a shape; `turn` is its
// turn limit.
template <const Shape& S>
struct ShapeRef {
    constexpr Shape operator()() const { return S; }
};
template <const Lighting& L, const Shape& S>
struct ReadValue {
    static constexpr const Lighting& kLighting = L;
    template <const ScaledData& D>
    [[gnu::always_inline]] static double body(ElementHeader* e) {
        apply_look(e, D.look, is_night<L>());
        return shaped_fixed<ShapeRef<S>>(D.cell->get());
    }
};
template <const Lighting& L, const Shape& S = kAsRead>
constexpr Part<NeedleElement, ScaledData, ReadValue<L, S>> dial_needle(RealCell* cell, NeedleArt art, Point pivot,
                                                                      const Dial& dial, Look look, int32_t turn = 0) {
    return {part_needle(art, pivot, look, turn), {cell, 1.0, look}, dial};
}

// An icon of one cell: one frame while the cell is non-zero, drawn self-lit
// at night; `flags` its image flags.
template <const Lighting& L>
struct LitLamp {
    static constexpr const Lighting& kLighting = L;
    template <const CellRef& D>
    [[gnu::always_inline]] static double body(ElementHeader* e) {
        apply_look(e, kSelfLitAtNight, is_night<L>());
        return D.cell->get() != 0 ? 0.0 : -1.0;
    }
};
template <const Lighting& L>
constexpr Part<IconElement, CellRef, LitLamp<L>> lamp_part(IntCell* cell, uint32_t bitmap, Point at, uint32_t flags) {
    return {icon(bitmap, at.x, at.y, 1, flags, nullptr, nullptr), {cell}};
}

// A face of two frames, day and night, drawn self-lit at night.
template <const Lighting& L>
struct DayNightFace {
    static constexpr const Lighting& kLighting = L;
    template <const int32_t&>
    [[gnu::always_inline]] static double body(ElementHeader* e) {
        return day_night_body<L>(e);
    }
};
template <const Lighting& L>
constexpr Part<IconElement, int32_t, DayNightFace<L>> face_part(uint32_t bitmap, Point at, uint32_t flags) {
    return {icon(bitmap, at.x, at.y, 2, flags, nullptr, nullptr), 0};
}

}  // namespace kv::kit
