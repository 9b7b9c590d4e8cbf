// Module code allocates nothing at run time: no built module even links to an
// allocation function. (The C++ deleting destructor of a class with a virtual
// destructor brings in operator delete, which never runs for static objects.)
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include "host/host.h"

namespace {

// Runs nm on the module and returns its text. Error output is merged in, so a failed run can be
// told by its "nm:" prefix; the result is empty if the command can't be started.
std::string undefined_symbols(const std::string& path) {
    std::string out;
    if (FILE* p = popen(("nm -D --undefined-only '" + path + "' 2>&1").c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        pclose(p);
    }
    return out;
}

bool allocates(const std::string& symbol) {
    static const char* const kAllocators[] = {"malloc", "calloc", "realloc", "strdup", "strndup",
                                              "aligned_alloc", "posix_memalign", "memalign", "valloc",
                                              "_Znwm", "_Znam", "_ZnwmRKSt9nothrow_t", "_ZnamRKSt9nothrow_t",
                                              "_ZnwmSt11align_val_t", "_ZnamSt11align_val_t"};
    // Drops the version suffix. A name without '@' is kept whole, because find() then returns
    // npos.
    const std::string bare = symbol.substr(0, symbol.find('@'));
    // Whole names are compared, so operator delete (_ZdlPvm) does not count.
    for (const char* a : kAllocators)
        if (bare == a) return true;
    return false;
}

TEST(ModuleImports, NoModuleLinksToAnAllocator) {
    std::stringstream list(KORVAN_DELIVERABLES);
    int checked = 0;
    for (std::string name; std::getline(list, name, ',');) {
        if (name.empty()) continue;
        const std::string path = kvhost::Host::modules_dir() + "/" + name + ".so";
        const std::string symbols = undefined_symbols(path);
        // Without this check an unreadable module would yield no symbols to test and pass.
        ASSERT_TRUE(!symbols.empty() && symbols.find("nm:") == std::string::npos)
            << "nm could not read " << path << ": " << symbols;
        std::istringstream lines(symbols);
        // nm prints an undefined symbol without an address, so each line is just two words: the
        // kind and the name.
        for (std::string kind, symbol; lines >> kind >> symbol;)
            EXPECT_FALSE(allocates(symbol)) << name << " imports " << symbol;
        ++checked;
    }
    // An empty module list must fail rather than pass with nothing checked.
    EXPECT_GT(checked, 0);
}

TEST(ModuleImports, AllocatorNamesAreRecognised) {
    EXPECT_TRUE(allocates("malloc@GLIBC_2.2.5"));
    EXPECT_TRUE(allocates("_Znwm@GLIBCXX_3.4"));
    EXPECT_FALSE(allocates("_ZdlPvm@CXXABI_1.3.9"));
    EXPECT_FALSE(allocates("__cxa_atexit@GLIBC_2.2.5"));
}

}  // namespace
