/*
 * Dumps the names defined in the installed helper with nm and searches that text, so that a build
 * which links simulator, image, editor or form code into the shipped program fails here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace talverk::portd {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The demangled names the program defines.
std::string DefinedSymbols(const std::string& program) {
    const std::string command = "nm -C --defined-only '" + program + "'";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string symbols;
    if (!pipe) {
        return symbols;
    }
    char chunk[4096];
    for (std::size_t count = 0; (count = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;) {
        symbols.append(chunk, count);
    }
    return symbols;
}

TEST(InstalledHelperTest, CarriesNoEmulator) {
    const std::string symbols = DefinedSymbols(TALVERK_PORTD_PATH);
    // An nm that cannot run or read the program yields an empty text, and the checks below would
    // pass on it; a name that must be present shows there was something to search.
    ASSERT_THAT(symbols, HasSubstr("talverk::ports::HardwarePortDriver"))
        << "the symbols were read";
    for (const char* name :
         {"talverk::emulator::", "SimulatedController", "SimulatedReader", "VirtualClockPump",
          "FactoryImage", "talverk::image::", "talverk::editor::", "talverk::form::"}) {
        EXPECT_THAT(symbols, Not(HasSubstr(name)));
    }
}

}  // namespace
}  // namespace talverk::portd
