// A simulator named variable with its units, resolved to host ids on first use.
#pragma once

#include <cmath>

#include "convert.h"
#include "host_services.h"

namespace kv {

class NamedVar {
public:
    static constexpr size_t kTextSize = 128;

    // Both texts are copied with a bounded copy that always terminates: a text
    // longer than the field is cut, never written past it.
    constexpr NamedVar(const char* name, const char* units) {
        copy_text(name_, name);
        copy_text(units_, units);
    }
    NamedVar(const NamedVar&) = delete;
    NamedVar& operator=(const NamedVar&) = delete;

    // The two virtual operations, in this slot order: connect, then the
    // destructor (which resets both ids at unload).
    //
    // connect resolves the ids and returns 1 when both are known. An explicit
    // text replaces the stored one and is always looked up again; without one,
    // an id is looked up only while it is still unresolved.
    virtual int32_t connect(const char* name = nullptr, const char* units = nullptr);
    virtual ~NamedVar();

    // Once both ids are known a read or a write is one call into the host;
    // until then each access tries to resolve them first (out of line).
    int32_t get() {
        if (resolved()) [[likely]]
            return truncate_to_int(panels()->get_named_variable_typed(variable_id_, units_id_));
        return get_unresolved();
    }
    void set(int32_t value) { set_real(static_cast<double>(value)); }
    // Writes a value that is not a whole number (for example an air-start state).
    void set_real(double value) {
        if (resolved()) [[likely]]
            panels()->set_named_variable_typed(variable_id_, value, units_id_);
        else
            set_unresolved(value);
    }
    // 1 if the value read as a whole number is not 0 (its size is 1 or more;
    // not NaN), or the flag is set; the variable is read either way.
    int32_t test(int32_t or_flag) {
        bool set;
        if (resolved()) [[likely]]
            set = std::fabs(panels()->get_named_variable_typed(variable_id_, units_id_)) >= 1.0;
        else
            set = get_unresolved() != 0;
        return (set || or_flag != 0) ? 1 : 0;
    }

    int32_t variable_id() const { return variable_id_; }
    int32_t units_id() const { return units_id_; }
    const char* name() const { return name_; }
    const char* units() const { return units_; }

    static constexpr void copy_text(char (&field)[kTextSize], const char* text) {
        size_t i = 0;
        if (text)
            for (; i + 1 < kTextSize && text[i] != '\0'; ++i) field[i] = text[i];
        for (; i < kTextSize; ++i) field[i] = '\0';
    }

private:
    bool resolved() const { return variable_id_ >= 0 && units_id_ >= 0; }
    [[gnu::cold]] int32_t get_unresolved();
    [[gnu::cold]] void set_unresolved(double value);

    int32_t variable_id_ = -1;
    int32_t units_id_ = -1;
    char name_[kTextSize] = {};
    char units_[kTextSize] = {};

    friend struct NamedVarLayoutCheck;
};

// After the table pointer: the two ids, then the two texts. (GCC lays out a
// class with virtual functions predictably; offsetof on it is only warned of.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct NamedVarLayoutCheck {
    KV_ASSERT_OFFSET(NamedVar, variable_id_, 4);
    KV_ASSERT_OFFSET(NamedVar, units_id_, 8);
    KV_ASSERT_OFFSET(NamedVar, name_, 12);
    KV_ASSERT_OFFSET(NamedVar, units_, 140);
    KV_ASSERT_SIZE(NamedVar, 268);
};
#pragma GCC diagnostic pop

}  // namespace kv
