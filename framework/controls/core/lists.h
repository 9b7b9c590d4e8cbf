// The building blocks of every family: rows, record arrays laid out at
// compile time, and the gauge's element and mouse lists joined from families.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <utility>

#include "framework/bound.h"
#include "framework/module_entry.h"
#include "framework/shared_cell.h"

namespace kv::kit {

struct Point {
    int32_t x, y;
};
struct Box {
    int32_t x, y, w, h;
};
// A tooltip parent; a row without text has none of its own.
struct Tip {
    const char* text = nullptr;
    Box box{};
};

template <class T, size_t... N>
constexpr std::array<T, (N + ... + 0)> concat(const std::array<T, N>&... parts) {
    std::array<T, (N + ... + 0)> out{};
    size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + at), at += N), ...);
    return out;
}

// One value per row, made by `make(row, index)`.
template <class T, class Row, size_t N, class F>
constexpr std::array<T, N> per_row(const Row (&rows)[N], F make) {
    std::array<T, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = make(rows[i], i);
    return out;
}

template <class T, class Row, size_t N, class F>
constexpr std::array<T, N> per_row(const std::array<Row, N>& rows, F make) {
    std::array<T, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = make(rows[i], i);
    return out;
}

// An element callback's body run where every cell it reads is connected,
// with the connecting reads compiled out (the cells' storage pointers are
// known to be set), and otherwise in a cold copy that connects as it reads.
// The common path then calls nothing, so it saves no registers; the cold copy
// is a callback itself, reached by a jump. A null cell pointer (a row without
// that cell) needs nothing.
template <class Body>
[[gnu::cold, gnu::noinline]] double KV_CALL cold_body(ElementHeader* e) {
    return Body::run(e);
}
// A body that returns a constant or a table entry says so (kLoadedValue):
// its value goes back as it is (returned()).
template <class Body>
[[gnu::always_inline]] inline double returned_by(double value) {
    if constexpr (requires { requires Body::kLoadedValue; })
        return value;
    else
        return returned(value);
}
// A body with a short path (Body::short_run(e, v), false where the body's
// whole form must run) leaves for the cold copy from there too.
template <class Body, class... Cells>
[[gnu::always_inline]] inline double connected_or_cold(ElementHeader* e, const Cells*... cells) {
    if (((cells == nullptr || cells->ready()) && ...)) [[likely]] {
        if constexpr (requires(double& v) { Body::short_run(e, v); }) {
            double v;
            if (Body::short_run(e, v)) [[likely]]
                return returned_by<Body>(v);
        } else {
            return returned_by<Body>(Body::run(e));
        }
    }
    return cold_body<Body>(e);
}

// The part of a body after its look, as a body of its own: its run is the
// body's value(e), its short path the body's short_value(e, v), if it has one.
// Its cold copy reads the value connecting as it reads, the look written.
template <class Body>
struct AfterLook : Body {
    [[gnu::always_inline]] static double run(ElementHeader* e) { return Body::value(e); }
    [[gnu::always_inline]] static bool short_run(ElementHeader* e, double& v)
        requires requires { Body::short_value(e, v); }
    {
        return Body::short_value(e, v);
    }
};
// connected_or_cold for a body that applies its look first (Body::look(e)):
// the lighting cell is tested and the look written before the other cells are
// tested, so that fewer pointers are held at once (a 32-bit callback then
// saves no register). The rest is AfterLook<Body>.
template <class Body, class... Cells>
[[gnu::always_inline]] inline double look_then_connected(ElementHeader* e, const CellBase* level,
                                                         const Cells*... cells) {
    if (!level->ready()) [[unlikely]]
        return cold_body<Body>(e);
    Body::look(e);
    return connected_or_cold<AfterLook<Body>>(e, cells...);
}

// Row i's element callback where each row has its own: `make(std::integral_constant<size_t, I>)`
// is row I's. A callback made per row reads the row's constants as constants.
template <size_t N, class F>
constexpr ElementValueCallback row_callback(F make, size_t i) {
    if constexpr (N == 0) {
        return nullptr;
    } else {
        return [&]<size_t... I>(std::index_sequence<I...>) {
            const ElementValueCallback all[] = {make(std::integral_constant<size_t, I>{})...};
            return all[i];
        }(std::make_index_sequence<N>{});
    }
}

// `make(std::integral_constant<size_t, I>)` for each row I, joined; for areas,
// whose callbacks are instantiated per row.
template <size_t N, class F>
constexpr auto for_rows(F make) {
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return concat(make(std::integral_constant<size_t, I>{})...);
    }(std::make_index_sequence<N>{});
}

// The headers of an array of records, in order: plain records, or records
// with their data behind them (Bound).
template <class Record, size_t N>
constexpr std::array<ElementHeader*, N> headers(std::array<Record, N>& records) {
    std::array<ElementHeader*, N> out{};
    for (size_t i = 0; i < N; ++i) {
        if constexpr (requires { records[i].record.header; }) out[i] = &records[i].record.header;
        else out[i] = &records[i].header;
    }
    return out;
}

constexpr std::array<MouseRect, 1> area(Box b, int32_t cursor, uint32_t events, MouseCallback callback) {
    return {mouse_child(b.x, b.y, b.w, b.h, cursor, events, callback)};
}

// The tooltip parents of the rows that have one.
template <const auto& R>
constexpr auto tooltips_of() {
    constexpr size_t n = [] {
        size_t k = 0;
        for (const auto& r : R) k += r.tip.text != nullptr;
        return k;
    }();
    std::array<MouseRect, 3 * n> out{};
    size_t at = 0;
    for (const auto& r : R) {
        if (!r.tip.text) continue;
        const TooltipBox t = tooltip_box(r.tip.text, r.tip.box.x, r.tip.box.y, r.tip.box.w, r.tip.box.h);
        out[at++] = t.parent;
        out[at++] = t.tooltip;
        out[at++] = t.end;
    }
    return out;
}

// What a family offers when it has no elements or no areas of its own.
template <const auto& R>
struct Family {
    static constexpr size_t N = std::size(R);
    static constexpr auto tooltips() { return tooltips_of<R>(); }
    static constexpr std::array<ElementHeader*, 0> elements() { return {}; }
    static constexpr std::array<MouseRect, 0> areas() { return {}; }
};

// A family drawn as one icon a row: Derived::icon_of(row) is the record the host
// sees, Derived::data_of(row) what its callback reads behind it.
template <const auto& R, class Derived, class Data, class Base = Family<R>>
struct IconRecords : Base {
    using Record = Bound<IconElement, Data>;
    static constinit inline std::array<Record, std::size(R)> records = per_row<Record>(
        R, [](const auto& r, size_t) { return Record{Derived::icon_of(r), Derived::data_of(r)}; });
    static constexpr auto elements() { return headers(records); }
};

// One action area a row: Derived::area_of(row) gives its box, cursor and
// events, Derived::act(i, flags) what the pointer does there. Each row gets a
// mouse callback of its own, since the host tells a callback nothing but the
// point and the event.
struct AreaSpec {
    Box box;
    int32_t cursor;
    uint32_t events;
};
template <const auto& R, class Derived, class Base = Family<R>>
struct RowAreas : Base {
    // A family whose action needs the point (levers) takes it as well.
    template <size_t I>
    static int32_t KV_CALL handle(const MousePoint* point, uint32_t flags) {
        if constexpr (requires { Derived::act(I, MousePoint{}, flags); })
            Derived::act(I, point ? *point : MousePoint{0, 0}, flags);
        else
            Derived::act(I, flags);
        return 1;
    }
    static constexpr auto areas() {
        return for_rows<std::size(R)>([](auto i) {
            const AreaSpec a = Derived::area_of(R[i]);
            return area(a.box, a.cursor, a.events, handle<i>);
        });
    }
};

// A gauge's root child list: the families' elements in drawing order, then null.
template <class... F>
constexpr auto element_list() {
    return concat(F::elements()..., std::array<ElementHeader*, 1>{nullptr});
}

template <class... F>
constexpr auto tooltips() {
    return concat(std::array<MouseRect, 0>{}, F::tooltips()...);
}
template <class... F>
constexpr auto areas() {
    return concat(std::array<MouseRect, 0>{}, F::areas()...);
}
// The whole list: the outer parent (the whole gauge) around tooltip parents,
// then action areas.
template <size_t T, size_t A>
constexpr auto mouse_list(const std::array<MouseRect, T>& tips, const std::array<MouseRect, A>& acts) {
    return concat(std::array{mouse_parent(0, 0, 0, 0)}, tips, acts, std::array{mouse_end_parent(), mouse_end()});
}

// A list whose tooltip parents and action areas interleave: the outer parent
// around the blocks in the order given.
template <class... Blocks>
constexpr auto mouse_list_of(const Blocks&... blocks) {
    return concat(std::array{mouse_parent(0, 0, 0, 0)}, blocks..., std::array{mouse_end_parent(), mouse_end()});
}

template <class Data>
Data& icon_data(ElementHeader* e) {
    return bound_data<IconElement, Data>(e);
}
template <class Data>
Data& needle_data(ElementHeader* e) {
    return bound_data<NeedleElement, Data>(e);
}

}  // namespace kv::kit
