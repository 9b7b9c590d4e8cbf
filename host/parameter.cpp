// A placement's parameter text: the host keeps the text and writes its address
// into the gauge header's parameter word.
#include "host/host.h"

namespace kvhost {

void Gauge::set_parameter(std::optional<std::string> text) {
    if (text) {
        auto kept = std::make_unique<std::string>(std::move(*text));
        header_->parameter = kept->c_str();
        parameter_ = std::move(kept);
    } else {
        header_->parameter = nullptr;
        parameter_.reset();
    }
}

}  // namespace kvhost
