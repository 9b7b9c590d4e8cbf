// Records the name of every ConnectVariableByName a module makes while it is
// installed in a host's services table.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

struct ConnectLog {
    static inline std::vector<std::string>* names = nullptr;
    static inline kv::ConnectVariableFn original = nullptr;
    static void KV_CALL hook(kv::ModuleVar* record, const char* name) {
        names->push_back(name ? name : "(null)");
        original(record, name);
    }
};
