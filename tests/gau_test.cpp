// The shipped 32-bit modules, inspected with the MinGW binutils and the PE
// resource reader: what the simulator's loader sees of each .gau (machine,
// exports, imported DLLs), that it ships without debug sections, and its
// version resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tools/artgen/bmp.h"
#include "tools/checker/pe_resources.h"

namespace {

namespace fs = std::filesystem;

// The environment variable wins over the compiled-in folder, so the tests can be pointed at
// another build without recompiling.
std::string gau_dir() {
    if (const char* d = std::getenv("KORVAN_GAU_DIR")) return d;
    return KORVAN_DEFAULT_GAU_DIR;
}

// Splits the comma-separated list and drops empty pieces, so "a,,b" gives a and b. No test
// therefore ever sees an empty module name.
std::vector<std::string> deliverables() {
    std::vector<std::string> out;
    std::stringstream list(KORVAN_DELIVERABLES);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) out.push_back(name);
    return out;
}

// Returns what the shell command wrote to standard output. The exit status is dropped and a failed
// popen gives an empty string, so callers must judge success by the text itself. Bytes are
// appended by count, which keeps embedded NULs; the debug link check needs them.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        pclose(p);
    }
    return out;
}

struct PeFacts {
    std::string format;
    std::set<std::string> exports;
    std::set<std::string> dlls;
};

// Reads one objdump report three ways. A field whose pattern is not found stays empty, so a
// missing tool or unreadable file shows up as a failed comparison in the caller.
PeFacts inspect(const std::string& path) {
    PeFacts f;
    const std::string dump = run("i686-w64-mingw32-objdump -p '" + path + "' 2>&1");
    std::smatch m;
    if (std::regex_search(dump, m, std::regex(R"(file format (\S+))"))) f.format = m[1];
    const std::regex dll(R"(DLL Name: (\S+))");
    for (std::sregex_iterator it(dump.begin(), dump.end(), dll), end; it != end; ++it)
        f.dlls.insert((*it)[1]);
    // The export name table: lines "[ n] Name" after "[Ordinal/Name Pointer] Table".
    const size_t table = dump.find("[Ordinal/Name Pointer] Table");
    if (table != std::string::npos) {
        std::istringstream lines(dump.substr(table));
        std::string line;
        std::getline(lines, line);
        // A row must match as a whole line, and reading stops at the first line that does not.
        // Bracketed rows of later tables therefore cannot slip into the exports.
        const std::regex row(R"(^\s*\[\s*\d+\]\s+(\S+)\s*$)");
        while (std::getline(lines, line) && std::regex_match(line, m, row)) f.exports.insert(m[1]);
    }
    return f;
}

class GauTest : public ::testing::Test {
protected:
    // A missing build normally skips the test. With KORVAN_REQUIRE_GAU set, to whatever value, it
    // fails instead, so a run that must cover the modules cannot pass by skipping. In both cases
    // the test body does not run.
    void SetUp() override {
        if (!fs::is_directory(gau_dir())) {
            if (std::getenv("KORVAN_REQUIRE_GAU")) FAIL() << "no Windows build at " << gau_dir();
            GTEST_SKIP() << "the Windows build (cmake --preset windows) has not been made: " << gau_dir();
        }
    }
};

TEST_F(GauTest, EveryModuleIsA32BitDllExportingExactlyItsTwoRecords) {
    // With an empty list the loops in this file would pass without checking anything.
    ASSERT_FALSE(deliverables().empty());
    for (const std::string& name : deliverables()) {
        const std::string path = gau_dir() + "/" + name + ".gau";
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        const PeFacts f = inspect(path);
        EXPECT_EQ(f.format, "pei-i386") << path;
        // Comparing whole sets catches a missing export as well as an extra one, whatever their
        // order in the table.
        EXPECT_EQ(f.exports, (std::set<std::string>{"ImportTable", "Linkage"})) << path;
        // Only system DLLs: the C and C++ runtimes are linked in.
        for (const std::string& dll : f.dlls) {
            // The case of a DLL name varies between import tables, so the comparison uses a
            // lower-case copy while the message shows the name as found.
            std::string lower = dll;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            EXPECT_TRUE(lower == "kernel32.dll" || lower == "msvcrt.dll") << path << " imports " << dll;
        }
    }
}

TEST_F(GauTest, InspectionSeesAnExportThatShouldNotBeThere) {
    // The check above must be able to fail: a DLL built with an extra export
    // shows it in the table the test reads.
    const fs::path dir = fs::temp_directory_path() / "kv-gau-probe";
    fs::create_directories(dir);
    const std::string src = (dir / "probe.c").string(), dll = (dir / "probe.dll").string();
    FILE* f = std::fopen(src.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("__declspec(dllexport) int Linkage = 1;\n__declspec(dllexport) int Extra = 2;\n", f);
    std::fclose(f);
    run("i686-w64-mingw32-gcc -shared -o '" + dll + "' '" + src + "' 2>&1");
    ASSERT_TRUE(fs::is_regular_file(dll));
    // A mismatch here does not end the test, so the probe folder is still removed.
    EXPECT_EQ(inspect(dll).exports, (std::set<std::string>{"Extra", "Linkage"}));
    fs::remove_all(dir);
}

// Section names of a PE image, as objdump lists them.
std::vector<std::string> sections(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream dump(run("i686-w64-mingw32-objdump -h '" + path + "' 2>&1"));
    // A section row is an index, a name and an eight-digit hex size. The heading and the flag
    // lines under each row do not fit, and an error message gives an empty list.
    const std::regex row(R"(^\s*\d+\s+(\S+)\s+[0-9a-f]{8}\s)");
    std::smatch m;
    for (std::string line; std::getline(dump, line);)
        if (std::regex_search(line, m, row)) out.push_back(m[1]);
    return out;
}

TEST_F(GauTest, ModulesShipWithoutDebugSectionsAndLinkTheirDebugFile) {
    for (const std::string& name : deliverables()) {
        const std::string path = gau_dir() + "/" + name + ".gau";
        SCOPED_TRACE(path);
        const std::vector<std::string> s = sections(path);
        ASSERT_FALSE(s.empty());
        EXPECT_NE(std::find(s.begin(), s.end(), ".text"), s.end());
        // Searching backwards from position 0 makes this a prefix test: ".debug_info" gives 0 and
        // fails, while ".gnu_debuglink" does not match.
        for (const std::string& section : s) EXPECT_NE(section.rfind(".debug_", 0), 0u) << section;
        // The debug link names the file kept beside the build; that file holds
        // the debug information.
        EXPECT_NE(std::find(s.begin(), s.end(), ".gnu_debuglink"), s.end());
        // Standard error is discarded so that the output holds nothing but the section's bytes.
        const std::string link = run("i686-w64-mingw32-objcopy --dump-section .gnu_debuglink=/dev/stdout '" + path +
                                     "' /dev/null 2>/dev/null");
        // The file name ends at the first NUL; padding and a checksum follow it. Empty output
        // gives an empty name, which fails the comparison.
        EXPECT_EQ(link.substr(0, link.find('\0')), name + ".gau.debug");
        const std::string debug = gau_dir() + "/debug/" + name + ".gau.debug";
        ASSERT_TRUE(fs::is_regular_file(debug)) << debug;
        const std::vector<std::string> d = sections(debug);
        EXPECT_NE(std::find(d.begin(), d.end(), ".debug_info"), d.end()) << debug;
    }
}

// A VS_VERSIONINFO tree: each node is a key, a value (binary bytes or text)
// and children, laid out on 32-bit boundaries.
struct VersionNode {
    std::string key;
    // Filled for binary nodes; a text node leaves it empty and sets the text instead.
    std::vector<uint8_t> value;
    std::string text;  // a text value, as ASCII
    std::vector<VersionNode> children;
};

// Parses the node at offset `at` and, by recursion, its children, each confined to its parent's
// range. One malformed node makes the whole parse fail. Alignment is computed on offsets into `b`,
// so `b` must start where the resource starts.
std::optional<VersionNode> parse_version(const std::vector<uint8_t>& b, size_t at, size_t end) {
    auto word = [&](size_t i) { return uint16_t(b[i] | b[i + 1] << 8); };
    auto align = [&](size_t i) { return (i + 3) & ~size_t(3); };
    if (at + 6 > end) return std::nullopt;
    const size_t length = word(at), value_length = word(at + 2), type = word(at + 4);
    // A length below 6 cannot cover the header, and a zero length would keep the child loop from
    // advancing.
    if (length < 6 || at + length > end) return std::nullopt;
    const size_t stop = at + length;
    VersionNode n;
    size_t i = at + 6;
    for (; i + 1 < stop && word(i) != 0; i += 2) n.key += char(word(i));
    // Steps over the key's terminator, then to the next boundary. For "VS_VERSION_INFO" the 15
    // characters end at 36, the terminator at 38, and the value starts at 40.
    i = align(i + 2);
    // Text lengths count 16-bit characters, binary lengths count bytes.
    const size_t value_bytes = type == 1 ? value_length * 2 : value_length;
    if (i + value_bytes > stop) return std::nullopt;
    if (type == 1)
        for (size_t k = 0; k + 1 < value_bytes && word(i + k) != 0; k += 2) n.text += char(word(i + k));
    else
        n.value.assign(b.begin() + i, b.begin() + i + value_bytes);
    for (i = align(i + value_bytes); i < stop; ) {
        auto child = parse_version(b, i, stop);
        if (!child) return std::nullopt;
        // A child's length excludes the padding after it, so the next sibling starts at the
        // rounded-up offset. The length was already checked by the recursive call.
        i = align(i + word(i));
        n.children.push_back(std::move(*child));
    }
    return n;
}

TEST_F(GauTest, EveryModuleCarriesTheProjectVersionAndNamesItself) {
    for (const std::string& name : deliverables()) {
        const std::string path = gau_dir() + "/" + name + ".gau";
        SCOPED_TRACE(path);
        std::string why;
        const auto resources = kvpe::read_pe_resources(kvart::read_file(path).value(), &why);
        ASSERT_TRUE(resources) << why;
        const kvpe::PeResource* version = nullptr;
        for (const auto& r : *resources)
            if (r.type == 16) version = &r;  // RT_VERSION
        ASSERT_NE(version, nullptr) << "no version resource";
        const auto root = parse_version(version->data, 0, version->data.size());
        ASSERT_TRUE(root);
        EXPECT_EQ(root->key, "VS_VERSION_INFO");
        // The fixed part: signature, then the file version as two words of
        // two 16-bit halves each.
        ASSERT_EQ(root->value.size(), 52u);
        // Reads little-endian. The size check above keeps the offsets used below within the value.
        auto dword = [&](size_t i) {
            return uint32_t(root->value[i] | root->value[i + 1] << 8 | root->value[i + 2] << 16 | root->value[i + 3] << 24);
        };
        EXPECT_EQ(dword(0), 0xFEEF04BDu);
        // The words 0x00010002 and 0x00030000 give "1.2.3"; the low half of the second word is not
        // compared.
        const std::string fixed = std::to_string(dword(8) >> 16) + "." + std::to_string(dword(8) & 0xFFFF) + "." +
                                  std::to_string(dword(12) >> 16);
        EXPECT_EQ(fixed, KORVAN_VERSION);
        // Flattens the string tables into one map; if a key occurs in several tables, the last one
        // counts.
        std::map<std::string, std::string> strings;
        for (const VersionNode& block : root->children)
            if (block.key == "StringFileInfo")
                for (const VersionNode& table : block.children)
                    for (const VersionNode& s : table.children) strings[s.key] = s.text;
        EXPECT_EQ(strings["FileVersion"], KORVAN_VERSION);
        EXPECT_EQ(strings["OriginalFilename"], name + ".gau");
        // A missing key reads as an empty string, in which the non-empty module name cannot be
        // found, so absence fails too.
        EXPECT_NE(strings["FileDescription"].find(name), std::string::npos) << strings["FileDescription"];
    }
}

}  // namespace
