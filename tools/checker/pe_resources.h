// A small, bounds-checked reader of the resource directory of a PE image (a
// Windows DLL such as a .gau module): which resources it holds and their bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvpe {

inline constexpr uint32_t kResourceBitmap = 2;  // RT_BITMAP

struct PeResource {
    uint32_t type = 0;  // numeric type (names are skipped)
    uint32_t id = 0;    // numeric id
    uint32_t language = 0;
    std::vector<uint8_t> data;
};

// Every numerically typed and numbered resource of the image. Returns nullopt
// with the reason in `error` when the file is not a well-formed PE image or a
// directory points outside it; an image without resources gives an empty list.
std::optional<std::vector<PeResource>> read_pe_resources(const std::vector<uint8_t>& image,
                                                         std::string* error = nullptr);

}  // namespace kvpe
