// A module's handle on one host variable registered by the systems model.
//
// A cell starts unnamed; its gauge's connect routine names it and connects it.
// Once connected a read or write is one dereference of the cached storage
// pointer. While not connected, every access retries the connect first, and a
// cell that cannot be connected reads 0 and drops writes. A cell never given a
// name (null or empty) cannot be found: it reads 0 and drops writes without
// asking the host.
#pragma once

#include <string_view>
#include <type_traits>

#include "host_services.h"

namespace kv {

#pragma pack(push, 4)
class CellBase {
public:
    constexpr CellBase() = default;
    // A cell that carries its name from the start and connects on first use.
    constexpr explicit CellBase(const char* name) : name_(name) {}

    // Looks the name up again; the cell is connected exactly when the host
    // returned storage for it. A cell without a name is never looked up.
    void connect() {
        if (!named()) {
            value_ = nullptr;
            connected_ = 0;
            return;
        }
        panels()->connect_variable_by_name(&record_, name_);
        value_ = record_.value_ptr;
        connected_ = value_ != nullptr ? 1 : 0;
    }
    void connect(const char* name) {
        name_ = name;
        connect();
    }

    bool connected() const { return connected_ != 0; }
    // Connected, by the storage pointer that get() tests: a caller that has
    // seen it set reads without the connecting path.
    bool ready() const { return value_ != nullptr; }
    bool named() const { return name_ != nullptr && name_[0] != '\0'; }
    const char* name() const { return name_; }

protected:
    // Storage pointer, connecting first if needed; null while unconnectable.
    void* storage() {
        if (!connected_) connect();
        return connected_ ? value_ : nullptr;
    }

    void* value_ = nullptr;
    ModuleVar record_{};
    const char* name_ = "";
    int32_t connected_ = 0;

    friend struct CellLayoutCheck;
};
struct CellLayoutCheck {
    KV_ASSERT_SIZE(CellBase, 40);
    KV_ASSERT_OFFSET(CellBase, record_, 4);
    KV_ASSERT_OFFSET(CellBase, name_, 32);
    KV_ASSERT_OFFSET(CellBase, connected_, 36);
};
#pragma pack(pop)

template <class T>
class SharedCell : public CellBase {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, double>);

public:
    constexpr SharedCell() = default;
    constexpr explicit SharedCell(const char* name) : CellBase(name) {}

    // Connected: two loads, the storage pointer and the value. The pointer is
    // null exactly while the cell is not connected; the retry lies out of line.
    T get() {
        if (T* p = static_cast<T*>(value_)) [[likely]]
            return *p;
        return get_unconnected();
    }

    // The value is read once, before any connect it may trigger.
    void set(const T& value) requires std::is_same_v<T, int32_t> {
        const T v = value;
        if (T* p = static_cast<T*>(value_)) [[likely]]
            *p = v;
        else
            set_unconnected(v);
    }

    // get() != 0, compared where the value lies: one instruction, where the
    // compiler would load the value and test the register. For a test that
    // only picks a branch.
    bool nonzero() requires std::is_same_v<T, int32_t> {
        if (const T* p = static_cast<const T*>(value_)) [[likely]] {
#if defined(__i386__) || defined(__x86_64__)
            bool r;
            asm("cmpl $0, %1" : "=@ccne"(r) : "m"(*p));
            return r;
#else
            return *p != 0;
#endif
        }
        return get_unconnected() != 0;
    }

    void assign(SharedCell& other) requires std::is_same_v<T, int32_t> { set(other.get()); }
    void toggle() requires std::is_same_v<T, int32_t> { set(get() == 0 ? 1 : 0); }

    // Increments wrap at the ends of the 32-bit range instead of overflowing.
    T pre_increment() requires std::is_same_v<T, int32_t> {
        set(add(get(), 1));
        return get();
    }
    T pre_decrement() requires std::is_same_v<T, int32_t> {
        set(add(get(), -1));
        return get();
    }
    T post_increment() requires std::is_same_v<T, int32_t> {
        set(add(get(), 1));
        return add(get(), -1);
    }
    T post_decrement() requires std::is_same_v<T, int32_t> {
        set(add(get(), -1));
        return add(get(), 1);
    }

private:
    [[gnu::cold, gnu::noinline]] T get_unconnected() {
        T* p = static_cast<T*>(storage());
        return p ? *p : T{};
    }
    [[gnu::cold, gnu::noinline]] void set_unconnected(T v) {
        if (T* p = static_cast<T*>(storage())) *p = v;
    }

    static int32_t add(int32_t v, int32_t d) {
        return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(d));
    }
};

using IntCell = SharedCell<int32_t>;   // `b`, `i` and `s` cells
using RealCell = SharedCell<double>;   // `f` cells and the double flag cells

// Whether a cell of that name holds a 64-bit double: `f` cells and seven flag
// cells of the main panels; every other cell is a 32-bit integer.
constexpr bool holds_double(std::string_view name) {
    constexpr std::string_view kDoubleFlags[] = {"b004Main1Var", "b004Main2Var", "b012MainVar", "b022Main1Var",
                                                 "b022Main2Var", "b023MainVar",  "b105MainVar"};
    if (!name.empty() && name[0] == 'f') return true;
    for (std::string_view flag : kDoubleFlags)
        if (name == flag) return true;
    return false;
}

// One row of a connect routine.
struct CellName {
    CellBase* cell;
    const char* name;
};

// Names and connects each cell of the list, in order.
template <size_t N>
void connect_all(const CellName (&list)[N]) {
    for (const CellName& row : list) row.cell->connect(row.name);
}

}  // namespace kv
