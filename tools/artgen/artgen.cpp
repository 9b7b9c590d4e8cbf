/*
 * Renders each planned picture to a bitmap, then brings the rest of the output directory in line
 * with the plan. write_module_art drives it: the picture loop gathers the ids and a running
 * digest, which resource_script needs, so the script comes after the loop. layout_text depends on
 * the plan alone.
 */
#include "artgen.h"

#include <cstdio>
#include <filesystem>

#include "draw.h"

namespace kvart {

namespace fs = std::filesystem;

std::string resource_script(const std::string& module, const std::vector<uint32_t>& ids, uint64_t digest) {
    char head[160];
    std::snprintf(head, sizeof head, "// %s pictures, written by korvan-artgen (digest %016llx).\n", module.c_str(),
                  static_cast<unsigned long long>(digest));
    std::string rc = head;
    for (uint32_t id : ids) rc += std::to_string(id) + " BITMAP \"" + std::to_string(id) + ".bmp\"\n";
    return rc;
}

std::string layout_text(const Plan& plan) {
    std::string out = "# " + plan.module + " layout: gauge kind x y w h size \"text\" \"control\"\n";
    auto line = [&](const std::string& gauge, const char* kind, const Box& b, double size, const std::string& text,
                    const std::string& control) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s %s %.1f %.1f %.1f %.1f %.2f ", gauge.c_str(), kind, b.x, b.y, b.w, b.h, size);
        out += buf + ("\"" + text + "\" \"" + control + "\"\n");
    };
    for (const GaugeLayout& l : plan.layouts) {
        for (const Legend& g : l.legends) line(l.gauge, g.position ? "position" : "legend", g.box, g.size, g.text, g.control);
        // An unplaced word has no box or size of its own, so its owner's box and size 0 are
        // printed.
        for (const Legend& g : l.unplaced) line(l.gauge, "unplaced", g.owner, 0, g.text, g.control);
        for (const Numeral& n : l.numerals) line(l.gauge, "numeral", n.box, n.size, n.text, "");
    }
    return out;
}

WriteResult write_module_art(const Plan& plan, const std::string& dir) {
    WriteResult result;
    // Needed even for a plan without pictures, since the directory scan below throws on a missing
    // directory.
    fs::create_directories(dir);
    uint64_t digest = 1469598103934665603ull;  // FNV-1a over every picture in id order
    std::vector<uint32_t> ids;
    for (const auto& [id, picture] : plan.pictures) {
        const std::vector<uint8_t> bytes = encode_bmp(render(picture));
        // Hashes the encoded bytes, headers and palette included, so a palette change alters the
        // digest too. The product wraps modulo 2^64.
        for (uint8_t b : bytes) digest = (digest ^ b) * 1099511628211ull;
        if (write_file_if_changed(dir + "/" + std::to_string(id) + ".bmp", bytes)) ++result.written;
        else ++result.unchanged;
        ids.push_back(id);
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string stem = entry.path().stem().string();
        // Only names made wholly of digits are candidates for removal: 12.bmp is, logo.bmp and
        // 12a.bmp stay.
        if (entry.path().extension() != ".bmp" || stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (!plan.pictures.count(uint32_t(std::stoul(stem)))) {
            fs::remove(entry.path());
            ++result.removed;
        }
    }
    const std::string rc = resource_script(plan.module, ids, digest);
    // The script and the layout are not counted in the result, which covers bitmaps only.
    write_file_if_changed(dir + "/" + plan.module + ".rc", std::vector<uint8_t>(rc.begin(), rc.end()));
    const std::string layout = layout_text(plan);
    write_file_if_changed(dir + "/layout.txt", std::vector<uint8_t>(layout.begin(), layout.end()));
    return result;
}

}  // namespace kvart
