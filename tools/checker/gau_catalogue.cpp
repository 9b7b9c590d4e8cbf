/*
 * Reads a 32-bit PE gauge module as plain bytes and returns its gauges, keyed by name, with the
 * size of each background bitmap. The path runs from the file headers to the section table,
 * through the export directory to `Linkage`, and along the gauge table that follows that record.
 * Addresses can only be turned into file offsets once the image base and sections have been filled
 * in, so the headers come first. Bitmaps come from `read_pe_resources` over the same bytes. Every
 * failure is thrown as a std::runtime_error that starts with the path.
 */
#include "tools/checker/gau_catalogue.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tools/checker/pe_resources.h"

namespace kvcheck {

namespace {

constexpr uint32_t kModuleId = 0x13;        // Linkage word 0
constexpr uint32_t kLinkageVersion = 0x900;  // Linkage word 5
constexpr size_t kMaxGauges = 256;
constexpr size_t kMaxName = 256;

// The file's bytes with bounds-checked little-endian reads. `u16`, `u32` and `c_string` take file
// offsets and work at once; `at_rva` finds nothing until `sections` is filled, and `at_va` also
// needs `image_base`.
struct Image {
    std::string path;
    std::vector<uint8_t> b;
    uint32_t image_base = 0;
    struct Section {
        uint32_t rva, virtual_size, raw_size, raw_offset;
    };
    std::vector<Section> sections;

    [[noreturn]] void fail(const std::string& why) const { throw std::runtime_error(path + ": " + why); }
    uint32_t u16(size_t at) const {
        // Testing `at` before subtracting keeps the unsigned difference from wrapping; `at + 2`
        // could wrap for a huge offset.
        if (at > b.size() || b.size() - at < 2) fail("truncated");
        return uint32_t(b[at] | b[at + 1] << 8);
    }
    uint32_t u32(size_t at) const {
        if (at > b.size() || b.size() - at < 4) fail("truncated");
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    }
    // File offset of `size` bytes at an RVA held in some section's raw data.
    size_t at_rva(uint32_t rva, uint32_t size) const {
        // The range must lie within one section's raw data, not just its virtual size, since a
        // zero-filled tail has no bytes in the file. With rva 0x1000 and raw_offset 0x400, RVA
        // 0x1010 gives offset 0x410. The sums are 64-bit so that large fields cannot wrap.
        for (const Section& s : sections)
            if (rva >= s.rva && uint64_t(rva - s.rva) + size <= s.raw_size &&
                uint64_t(s.raw_offset) + (rva - s.rva) + size <= b.size())
                return size_t(s.raw_offset) + (rva - s.rva);
        fail("a record points outside the file");
    }
    // The same for an address as the module's pointers hold it.
    size_t at_va(uint32_t va, uint32_t size) const {
        // Without this test a smaller address would wrap to a large RVA in the subtraction.
        if (va < image_base) fail("a record points outside the image");
        return at_rva(va - image_base, size);
    }
    std::string c_string(size_t at) const {
        std::string s;
        while (at < b.size() && b[at] && s.size() < kMaxName) s += char(b[at++]);
        // A name of exactly kMaxName characters passes if a zero follows it; one character more
        // fails.
        if (at >= b.size() || b[at]) fail("a gauge name is not terminated");
        return s;
    }
};

}  // namespace

kvhost::ModuleGauges read_gau_catalogue(const std::string& path) {
    Image im{path, {}, 0, {}};
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + path);
        im.b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (im.b.size() < 64 || im.b[0] != 'M' || im.b[1] != 'Z') im.fail("not a Windows module (no MZ header)");
    const size_t pe = im.u32(0x3c);
    if (im.u32(pe) != 0x4550) im.fail("not a Windows module (no PE signature)");
    // The 4-byte signature is followed by the 20-byte COFF header, then the optional header.
    const size_t coff = pe + 4, opt = coff + 20;
    const uint32_t sections = im.u16(coff + 2), optional_size = im.u16(coff + 16);
    if (im.u16(opt) != 0x10b) im.fail("not a 32-bit module");
    im.image_base = im.u32(opt + 28);
    if (im.u32(opt + 92) < 1 || optional_size < 96 + 8) im.fail("no export directory");
    for (uint32_t i = 0; i < sections && i < 96; ++i) {
        const size_t s = opt + optional_size + 40 * size_t(i);
        // Section headers store the virtual size (offset 8) before the RVA (offset 12); the reads
        // are swapped to match the order of `Section`.
        im.sections.push_back({im.u32(s + 12), im.u32(s + 8), im.u32(s + 16), im.u32(s + 20)});
    }

    // The exported `Linkage`.
    const uint32_t export_rva = im.u32(opt + 96);
    if (export_rva == 0) im.fail("exports nothing");
    const size_t ex = im.at_rva(export_rva, 40);
    const uint32_t names = im.u32(ex + 24), functions = im.u32(ex + 20);
    const uint32_t function_rvas = im.u32(ex + 28), name_rvas = im.u32(ex + 32), ordinals = im.u32(ex + 36);
    uint32_t linkage_rva = 0;
    // A name's index selects a 16-bit ordinal, and that ordinal selects the function's RVA. If
    // name 2 has ordinal 5, the reads are at ordinals + 4 and function_rvas + 20.
    for (uint32_t i = 0; i < names && i < 4096 && !linkage_rva; ++i)
        if (im.c_string(im.at_rva(im.u32(im.at_rva(name_rvas + 4 * i, 4)), 1)) == "Linkage") {
            const uint32_t ordinal = im.u16(im.at_rva(ordinals + 2 * i, 2));
            if (ordinal >= functions) im.fail("Linkage has a bad ordinal");
            linkage_rva = im.u32(im.at_rva(function_rvas + 4 * ordinal, 4));
        }
    if (!linkage_rva) im.fail("does not export Linkage: not a gauge module");
    const size_t linkage = im.at_rva(linkage_rva, 24);
    if (im.u32(linkage) != kModuleId || im.u32(linkage + 20) != kLinkageVersion)
        im.fail("Linkage has an unknown module id or version");

    // Background bitmap sizes by resource id.
    std::string error;
    const auto resources = kvpe::read_pe_resources(im.b, &error);
    if (!resources) im.fail(error);
    // The first bitmap with this id wins, whatever its language. Width and height are at bytes 4
    // and 8 of the bitmap header; a negative height marks top-down rows, so only its magnitude
    // counts.
    auto bitmap_size = [&](uint32_t id) -> kvhost::GaugeSize {
        for (const kvpe::PeResource& r : *resources)
            if (r.type == kvpe::kResourceBitmap && r.id == id && r.data.size() >= 12) {
                Image d{path, r.data, 0, {}};
                const int32_t w = int32_t(d.u32(4)), h = int32_t(d.u32(8));
                return {w, h < 0 ? -h : h};
            }
        im.fail("no bitmap " + std::to_string(id) + " for a gauge's background");
    };

    // The gauge table ends with a null entry. A gauge header holds its name
    // (word 1) and its element list (word 2), whose first element is the
    // background; an element's word 1 is its bitmap.
    kvhost::ModuleGauges out;
    size_t i = 0;
    for (; i < kMaxGauges; ++i) {
        // The table starts right after the 24 bytes of `Linkage`, so entry 2 is at linkage_rva +
        // 32. Entries are full addresses, hence `at_va` below.
        const uint32_t header_va = im.u32(im.at_rva(linkage_rva + 24 + 4 * uint32_t(i), 4));
        if (!header_va) break;
        const size_t header = im.at_va(header_va, 12);
        const std::string name = im.c_string(im.at_va(im.u32(header + 4), 1));
        const size_t list = im.at_va(im.u32(header + 8), 4);
        const size_t background = im.at_va(im.u32(list), 8);
        if (name.empty() || !out.emplace(name, bitmap_size(im.u32(background + 4))).second)
            im.fail("gauge table has an empty or repeated name '" + name + "'");
    }
    // The null entry must come within the first kMaxGauges slots, so a table holds at most 255
    // gauges.
    if (i == kMaxGauges) im.fail("gauge table has no end");
    if (out.empty()) im.fail("gauge table is empty");
    return out;
}

}  // namespace kvcheck
