/*
 * Collects the resources of a 32-bit or 64-bit PE image that are identified by number at all three
 * levels of the tree, copying out their data. The headers lead to the resource directory and the
 * section table, and a recursive walk then goes down through type, id and language. Reads go
 * through `Reader`, which records a failure instead of throwing, so its flag has to be tested
 * before results are trusted. Malformed input gives nullopt and a reason, while an image without
 * resources gives an empty list.
 */
#include "tools/checker/pe_resources.h"

#include <set>

namespace kvpe {

namespace {

// A read past the end returns 0 and clears `ok`, which is never set again. Callers can therefore
// make a run of reads and test once afterwards.
struct Reader {
    const std::vector<uint8_t>& b;
    bool ok = true;
    bool has(size_t at, size_t n) const { return at <= b.size() && n <= b.size() - at; }
    uint32_t u16(size_t at) {
        if (!has(at, 2)) return ok = false, 0;
        return uint32_t(b[at] | b[at + 1] << 8);
    }
    uint32_t u32(size_t at) {
        if (!has(at, 4)) return ok = false, 0;
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    }
};

struct Section {
    uint32_t rva, virtual_size, raw_size, raw_offset;
};

std::optional<std::vector<PeResource>> fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<PeResource>> read_pe_resources(const std::vector<uint8_t>& image, std::string* error) {
    Reader r{image};
    if (image.size() < 64 || image[0] != 'M' || image[1] != 'Z') return fail(error, "no MZ header");
    const size_t pe = r.u32(0x3c);
    // The 24 bytes cover the signature and the whole COFF header, so the two field reads below
    // cannot fail.
    if (!r.has(pe, 24) || image[pe] != 'P' || image[pe + 1] != 'E' || image[pe + 2] || image[pe + 3])
        return fail(error, "no PE signature");
    const size_t coff = pe + 4;
    const uint32_t sections = r.u16(coff + 2);
    const uint32_t optional_size = r.u16(coff + 16);
    const size_t opt = coff + 20;
    const uint32_t magic = r.u16(opt);
    size_t dirs_at;
    // The directories start 16 bytes later in the 64-bit header. In both layouts their count is
    // the word just before them, which is why it is read at dirs_at - 4.
    if (magic == 0x10b) dirs_at = opt + 96;
    else if (magic == 0x20b) dirs_at = opt + 112;
    else return fail(error, "unknown optional header magic");
    const uint32_t dir_count = r.u32(dirs_at - 4);
    // Resources are the third directory, so three 8-byte entries must fit in the optional header.
    if (!r.ok || dirs_at + 8 * 3 > opt + optional_size) return fail(error, "optional header too short");
    if (dir_count < 3) return std::vector<PeResource>{};
    const uint32_t res_rva = r.u32(dirs_at + 16), res_size = r.u32(dirs_at + 20);
    if (res_rva == 0 || res_size == 0) return std::vector<PeResource>{};

    std::vector<Section> table;
    const size_t sec_at = opt + optional_size;
    for (uint32_t i = 0; i < sections && i < 96; ++i) {
        const size_t s = sec_at + 40 * size_t(i);
        table.push_back({r.u32(s + 12), r.u32(s + 8), r.u32(s + 16), r.u32(s + 20)});
    }
    if (!r.ok) return fail(error, "section table runs past the end");
    // File offset of an RVA, or SIZE_MAX when no section's raw data holds it.
    auto offset_of = [&](uint32_t rva, uint32_t size) -> size_t {
        for (const Section& s : table) {
            // The range must fit both the section's extent and its raw data. The file's length is
            // not tested here, so callers follow up with `Reader::has`.
            const uint64_t end = uint64_t(s.rva) + std::max(s.virtual_size, s.raw_size);
            if (rva >= s.rva && uint64_t(rva) + size <= end && uint64_t(rva - s.rva) + size <= s.raw_size)
                return size_t(s.raw_offset) + (rva - s.rva);
        }
        return SIZE_MAX;
    };
    const size_t base = offset_of(res_rva, 16);
    // Checking the whole directory size once means that any offset kept below `size` in the walk
    // is inside the file.
    if (base == SIZE_MAX || !r.has(base, res_size)) return fail(error, "resource directory outside the file");

    std::vector<PeResource> out;
    std::set<uint32_t> seen;  // directory offsets, against loops
    // Walks one directory level: type, then id, then language.
    struct Walk {
        Reader& r;
        size_t base;
        uint32_t size;
        std::set<uint32_t>& seen;
        decltype(offset_of)& to_file;
        std::vector<PeResource>& out;
        bool bad = false;
        void dir(uint32_t off, int level, PeResource path) {
            // A directory reached a second time counts as malformed even without a loop, so each
            // is walked at most once.
            if (bad || level > 2 || off + 16 > size || !seen.insert(off).second) return void(bad = true);
            const uint32_t named = r.u16(base + off + 12), ids = r.u16(base + off + 14);
            // Entries are 8 bytes after a 16-byte header: two entries at offset 0 need a size of
            // at least 32.
            if (off + 16 + 8 * uint64_t(named + ids) > size) return void(bad = true);
            for (uint32_t i = 0; i < named + ids && !bad; ++i) {
                const size_t e = base + off + 16 + 8 * size_t(i);
                const uint32_t name = r.u32(e), target = r.u32(e + 4);
                if (name & 0x80000000u) continue;  // a named entry: not ours
                // A fresh copy for each entry keeps the ids of one branch out of its siblings.
                PeResource p = path;
                (level == 0 ? p.type : level == 1 ? p.id : p.language) = name;
                // The high bit marks a subdirectory, and the other 31 bits are its offset from the
                // directory's start. Data may appear only at the language level, and
                // subdirectories only above it.
                if (target & 0x80000000u) {
                    if (level == 2) return void(bad = true);
                    dir(target & 0x7fffffffu, level + 1, p);
                } else {
                    if (level != 2 || target + 16 > size) return void(bad = true);
                    const uint32_t rva = r.u32(base + target), len = r.u32(base + target + 4);
                    // Unlike the other offsets in the tree, this is an RVA of the image and must
                    // go through the section table.
                    const size_t at = to_file(rva, len);
                    if (at == SIZE_MAX || !r.has(at, len)) return void(bad = true);
                    p.data.assign(r.b.begin() + at, r.b.begin() + at + len);
                    out.push_back(std::move(p));
                }
            }
        }
    } walk{r, base, res_size, seen, offset_of, out};
    walk.dir(0, 0, PeResource{});
    // One bad entry discards everything collected so far; no partial list is returned.
    if (walk.bad || !r.ok) return fail(error, "malformed resource directory");
    return out;
}

}  // namespace kvpe
