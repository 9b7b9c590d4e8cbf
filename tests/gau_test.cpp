// The shipped 32-bit modules, inspected with the MinGW binutils: what the
// simulator's loader sees of each .gau (machine, exports, imported DLLs).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string gau_dir() {
    if (const char* d = std::getenv("KORVAN_GAU_DIR")) return d;
    return KORVAN_DEFAULT_GAU_DIR;
}

std::vector<std::string> deliverables() {
    std::vector<std::string> out;
    std::stringstream list(KORVAN_DELIVERABLES);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) out.push_back(name);
    return out;
}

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
        const std::regex row(R"(^\s*\[\s*\d+\]\s+(\S+)\s*$)");
        while (std::getline(lines, line) && std::regex_match(line, m, row)) f.exports.insert(m[1]);
    }
    return f;
}

class GauTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_directory(gau_dir())) {
            if (std::getenv("KORVAN_REQUIRE_GAU")) FAIL() << "no Windows build at " << gau_dir();
            GTEST_SKIP() << "the Windows build (cmake --preset windows) has not been made: " << gau_dir();
        }
    }
};

TEST_F(GauTest, EveryModuleIsA32BitDllExportingExactlyItsTwoRecords) {
    ASSERT_FALSE(deliverables().empty());
    for (const std::string& name : deliverables()) {
        const std::string path = gau_dir() + "/" + name + ".gau";
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        const PeFacts f = inspect(path);
        EXPECT_EQ(f.format, "pei-i386") << path;
        EXPECT_EQ(f.exports, (std::set<std::string>{"ImportTable", "Linkage"})) << path;
        // Only system DLLs: the C and C++ runtimes are linked in.
        for (const std::string& dll : f.dlls) {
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
    EXPECT_EQ(inspect(dll).exports, (std::set<std::string>{"Extra", "Linkage"}));
    fs::remove_all(dir);
}

}  // namespace
