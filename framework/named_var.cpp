#include "named_var.h"

namespace kv {

NamedVar::~NamedVar() {
    // The optimiser treats plain stores into an object whose life is ending as
    // dead and drops them; volatile stores stay, so the ids do read -1 after
    // unload.
    *static_cast<volatile int32_t*>(&variable_id_) = -1;
    *static_cast<volatile int32_t*>(&units_id_) = -1;
}

int32_t NamedVar::connect(const char* name, const char* units) {
    if (name) {
        copy_text(name_, name);
        variable_id_ = panels()->named_variable_id(name_);
    } else if (variable_id_ < 0) {
        variable_id_ = panels()->named_variable_id(name_);
    }
    if (units) {
        copy_text(units_, units);
        units_id_ = panels()->units_id(units_);
    } else if (units_id_ < 0) {
        units_id_ = panels()->units_id(units_);
    }
    return (variable_id_ >= 0 && units_id_ >= 0) ? 1 : 0;
}

int32_t NamedVar::get_unresolved() {
    if (!connect()) return 0;
    return truncate_to_int(panels()->get_named_variable_typed(variable_id_, units_id_));
}

void NamedVar::set_unresolved(double value) {
    if (connect()) panels()->set_named_variable_typed(variable_id_, value, units_id_);
}

}  // namespace kv
