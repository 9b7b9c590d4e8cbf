// Records every name a module hands to ConnectVariableByName, in order, while
// it is installed.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace test_logs {

class ConnectLog {
public:
    // The host must outlive the log, because the destructor writes the saved pointer back through
    // it.
    explicit ConnectLog(kvhost::Host& host) : host_(host), original_(host.panels()->connect_variable_by_name) {
        current_ = this;
        host.panels()->connect_variable_by_name = &hook;
    }
    ~ConnectLog() {
        host_.panels()->connect_variable_by_name = original_;
        current_ = nullptr;
    }
    ConnectLog(const ConnectLog&) = delete;
    ConnectLog& operator=(const ConnectLog&) = delete;

    std::vector<std::string> names;

private:
    // Static because the panel table holds a plain function pointer, so it finds its log through
    // current_; hence one log at a time.
    static void KV_CALL hook(kv::ModuleVar* record, const char* name) {
        current_->names.push_back(name ? name : "(null)");
        // Forwards the untouched name, null included, so the variable still connects.
        current_->original_(record, name);
    }
    static inline ConnectLog* current_ = nullptr;
    kvhost::Host& host_;
    kv::ConnectVariableFn original_;
};

}  // namespace test_logs
