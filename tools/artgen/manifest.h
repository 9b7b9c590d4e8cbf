// Per-module art manifests: what the element records cannot tell about a
// picture (its size where it is fixed, its drawing style, a label, options).
// The format is described in tools/artgen/README.md.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kvart {

struct Size {
    int32_t width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// "WxH" with both parts positive; nullopt otherwise.
std::optional<Size> parse_size(const std::string& text);

struct ArtRow {
    uint32_t id = 0;
    std::string style;
    std::optional<Size> size;
    std::map<std::string, std::string> options;  // key=value; a bare word maps to ""
    int line = 0;

    bool has(const std::string& key) const { return options.count(key) != 0; }
    std::string option(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback) const;
    std::optional<Size> size_option(const std::string& key) const;
};

// The engraved legend of one control: the words on the panel next to it, and
// for a selector the word at each of its positions.
struct LegendRow {
    std::string gauge;    // gauge name, or "*" for every gauge of the module
    std::string tooltip;  // the control's tooltip text without placeholders
    std::string text;     // "" (written -) for no legend
    std::vector<std::string> positions;  // selector positions, lowest value first
    int line = 0;
    // A caption row names a box of the gauge that no control's box marks (an
    // instrument without a tooltip, a column of counters): gauge pixels.
    bool caption = false;
    double x = 0, y = 0, w = 0, h = 0;
    bool inside = false;  // the caption stands in its box (a gap in a row), not beside it
};

struct Manifest {
    std::string source;  // file name, for messages
    std::map<uint32_t, ArtRow> rows;
    std::vector<LegendRow> legends;
    std::map<std::string, std::string> settings;  // `set key=value` rows
    const ArtRow* find(uint32_t id) const;
    // The legend row of a control, or null when the manifest gives none.
    const LegendRow* legend(const std::string& gauge, const std::string& tooltip) const;
    std::string setting(const std::string& key, const std::string& fallback = "") const;
};

// The styles a row may name.
const std::vector<std::string>& known_styles();

// "#rrggbb" (or "rrggbb"); nullopt when malformed.
std::optional<std::array<uint8_t, 3>> parse_colour(const std::string& text);

// Parses a manifest; throws std::runtime_error naming source:line on a bad
// row (unknown style, malformed size or option, an id listed twice).
Manifest parse_manifest(const std::string& text, const std::string& source);
// Reads <dir>/<module>.art; an absent file is an empty manifest.
Manifest load_manifest(const std::string& dir, const std::string& module);

}  // namespace kvart
