// Tooltips: the tooltip parent under the pointer and its text, with each
// placeholder formatted from the module's argument callbacks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/detail.h"
#include "host/host.h"

namespace kvhost {

using detail::box_contains;
using detail::Serving;

std::optional<std::string> Gauge::tooltip(int32_t x, int32_t y) {
    // The innermost (last listed) tooltip parent containing the point.
    const TooltipArea* found = nullptr;
    for (const TooltipArea& t : tooltip_areas_) {
        const bool whole = t.width == 0 && t.height == 0;
        if (whole || box_contains(t.x, t.y, t.width, t.height, x, y))
            if (!found || !whole) found = &t;
    }
    if (!found || !found->tooltip->handler.text) return std::nullopt;
    Serving s(module_.host(), this);
    return format_tooltip(found->tooltip->handler.text, found->tooltip->args,
                          found->tooltip->event_id_or_args);
}

// ------------------------------------------------------------------- tooltips

namespace {
// A placeholder's conversion, handed to printf only when it is flags, width,
// precision and one conversion letter, f or s; anything else is left as text.
// A text conversion takes only the left-justify flag: the others are defined
// for numbers alone.
bool valid_conversion(const std::string& conv) {
    if (conv.empty()) return false;
    const char* const flags = conv.back() == 's' ? "-" : "-+ 0#";
    size_t i = 0;
    while (i < conv.size() && std::strchr(flags, conv[i])) ++i;
    if (i < conv.size() && conv[i] == '0') return false;  // a zero flag the text may not take
    size_t digits = 0;
    while (i < conv.size() && std::isdigit(static_cast<unsigned char>(conv[i])) && digits < 3) ++i, ++digits;
    if (i < conv.size() && conv[i] == '.') {
        ++i;
        digits = 0;
        while (i < conv.size() && std::isdigit(static_cast<unsigned char>(conv[i])) && digits < 3) ++i, ++digits;
    }
    return i + 1 == conv.size() && (conv[i] == 'f' || conv[i] == 's');
}
}  // namespace

std::string format_tooltip(const char* text, const kv::TooltipArg* args, uint32_t count) {
    std::string out;
    if (!text) return out;
    const std::string s(text);
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '%') {
            size_t j = i + 1, n = 0;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])) && j - i < 4) n = n * 10 + (s[j++] - '0');
            const size_t close = (j < s.size() && s[j] == '!') ? s.find('!', j + 1) : std::string::npos;
            if (n >= 1 && n <= count && args && close != std::string::npos) {
                const std::string conv = s.substr(j + 1, close - j - 1);
                if (valid_conversion(conv)) {
                    const kv::TooltipArg& a = args[n - 1];
                    char buf[256];
                    const std::string fmt = "%" + conv;
                    if (conv.back() == 'f') {
                        const double v = a.number ? a.number(0, 0, 0, 0, 0, 0) : 0.0;
                        std::snprintf(buf, sizeof buf, fmt.c_str(), v);
                    } else {
                        const char* t = a.text ? a.text(0, 0, 0, 0, 0, 0) : "";
                        std::snprintf(buf, sizeof buf, fmt.c_str(), t ? t : "");
                    }
                    out += buf;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += s[i++];
    }
    return out;
}

}  // namespace kvhost
