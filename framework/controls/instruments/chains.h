// Chains: the one way to nest an instrument. An instrument is a column of
// elements, each the child of the one before (a card, its bezel, its
// pointers, ...), the last carrying a tail list where one is needed (its
// row's `below`, set with `carrying(row, list)`; the list a family list from
// `element_list`, whose heads may be chains themselves).
//
// One row a link, of the families below; each row is drawn as its family
// draws it, so a day/lit pair is its day needle with the lit twin as its only
// child, and the next link hangs under the lit twin. `single(row)` draws a
// needle or moving-image row as one picture with the row's own flags and
// look. The chain fills in the child links; the rows' callbacks are their
// families' own, one per row.
//
//   constexpr auto kClock = std::tuple{
//       single(ShapedRow{.cell = real("fClockHourVar"), .shape = {.scale = 30}, .day = {1032, {7, 25}},
//                        .at = {1120, 200}}),
//       single(ShapedRow{.cell = real("fClockMinuteVar"), .shape = {.scale = 6}, .day = {1031, {3, 33}},
//                        .at = {1120, 200}}),
//   };
//   using Clock = Chain<kClock, &g_main, kNight>;
#pragma once

#include <array>
#include <tuple>
#include <type_traits>

#include "framework/controls/core/lighting.h"
#include "framework/controls/core/lists.h"
#include "framework/controls/instruments/off_dials.h"
#include "framework/controls/moving/moving_images.h"
#include "framework/controls/moving/shaped_needles.h"
#include "framework/controls/moving/sliders.h"
#include "framework/controls/moving/sprites.h"
#include "framework/controls/pictures/gear.h"
#include "framework/controls/pictures/lit_rules.h"

namespace kv::kit {

// A row drawn as one picture with its own look, not as a day/lit pair.
template <class Row>
struct Single {
    Row row;
};
template <class Row>
constexpr Single<Row> single(Row row) {
    return {row};
}

constexpr auto row_of(const auto& part) {
    if constexpr (requires { part.row; }) return part.row;
    else return part;
}

// The family that draws a link of each row kind.
template <class Part>
struct LinkFamily;
template <template <const auto&, GaugeHeader*, const Lighting&, bool> class F, bool Paired>
struct PairableLink {
    template <const auto& R, GaugeHeader* G, const Lighting& L>
    using type = F<R, G, L, Paired>;
};
template <template <const auto&, GaugeHeader*, const Lighting&> class F>
struct PlainLink {
    template <const auto& R, GaugeHeader* G, const Lighting& L>
    using type = F<R, G, L>;
};
template <>
struct LinkFamily<ShapedRow> : PairableLink<ShapedNeedles, true> {};
template <>
struct LinkFamily<Single<ShapedRow>> : PairableLink<ShapedNeedles, false> {};
template <>
struct LinkFamily<MovingRow> : PairableLink<MovingImages, true> {};
template <>
struct LinkFamily<Single<MovingRow>> : PairableLink<MovingImages, false> {};
template <>
struct LinkFamily<SpriteRow> : PairableLink<Sprites, true> {};
template <>
struct LinkFamily<SliderRow> : PairableLink<DisplaySliders, true> {};
template <>
struct LinkFamily<LightRow> : PairableLink<WarningLights, false> {};  // a single light with its own look
template <>
struct LinkFamily<LitFaceRow> : PlainLink<LitFaces> {};
template <>
struct LinkFamily<NightFaceRow> : PlainLink<NightFaces> {};
template <>
struct LinkFamily<GearRow> : PlainLink<GearParts> {};  // by the row's part
template <>
struct LinkFamily<OffDialRow> : PlainLink<OffDials> {};

// A record a module writes itself (a background, a lit overlay, a face:
// kv::static_image, kv::icon, level_overlay ...) as a link. The last link
// keeps the children the record names (its tail); the others carry the next.
template <class Record>
struct Drawn {
    Record record;
    ElementHeader** below = nullptr;
};
template <class Record>
constexpr Drawn<Record> drawn(Record record) {
    return {record};
}
template <const auto& R>
struct DrawnRecords {
    using Record = decltype(R[0].record);
    static constinit inline std::array<Record, std::size(R)> records = per_row<Record>(R, [](const auto& r, size_t) {
        Record out = r.record;
        if (r.below) out.header.children = r.below;
        return out;
    });
    static constexpr auto elements() { return headers(records); }
};
template <class Record>
struct LinkFamily<Drawn<Record>> {
    template <const auto& R, GaugeHeader*, const Lighting&>
    using type = DrawnRecords<R>;
};

// The lighting of a chain of records only: no family reads it.
inline constexpr Lighting kNoLighting = {nullptr, kAboveZero};

// Rows of one kind as a chain's parts (a std::array), the last carrying
// `tail`.
template <class Row, size_t N>
constexpr std::array<Row, N> ending_in(std::array<Row, N> rows, ElementHeader** tail) {
    rows[N - 1].below = tail;
    return rows;
}

// Link I of a chain: its row, carrying link I + 1 (the last link keeps its
// own `below`), drawn by its family.
template <const auto& Parts, GaugeHeader* G, const Lighting& L, size_t I>
struct ChainLink {
    static constexpr size_t N = std::tuple_size_v<std::remove_cvref_t<decltype(Parts)>>;
    using Part = std::remove_cvref_t<decltype(std::get<I>(Parts))>;

    static constexpr ElementHeader* next_head() {
        if constexpr (I + 1 < N) return ChainLink<Parts, G, L, I + 1>::head();
        else return nullptr;
    }
    static constinit inline std::array<ElementHeader*, 2> next = {next_head(), nullptr};
    static constexpr auto rows = [] {
        auto r = row_of(std::get<I>(Parts));
        if constexpr (I + 1 < N) r.below = next.data();
        return std::array{r};
    }();
    using Family = typename LinkFamily<Part>::template type<rows, G, L>;
    static constexpr ElementHeader* head() { return Family::elements()[0]; }
};

// A chain of rows (a std::tuple, or a std::array of rows of one kind, drawn in
// order, each lying over the one before). Its head goes into its parent's child list.
template <const auto& Parts, GaugeHeader* G, const Lighting& L = kNoLighting>
struct Chain {
    static constexpr std::array<ElementHeader*, 1> elements() { return {ChainLink<Parts, G, L, 0>::head()}; }
    // The chain as a list of its own (a gauge's root list, a tail).
    static constinit inline std::array<ElementHeader*, 2> list_of = {ChainLink<Parts, G, L, 0>::head(), nullptr};
    static constexpr ElementHeader** list() { return list_of.data(); }
    static constexpr std::array<MouseRect, 0> tooltips() { return {}; }
    static constexpr std::array<MouseRect, 0> areas() { return {}; }
    // The head element of link I, for tools and tests.
    template <size_t I>
    static constexpr ElementHeader* element() { return ChainLink<Parts, G, L, I>::head(); }
};

}  // namespace kv::kit
