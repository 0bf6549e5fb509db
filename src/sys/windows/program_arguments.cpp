#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// After windows.h, whose definitions it needs.
#include <shellapi.h>

#include <memory>

#include "sys/program_arguments.hpp"
#include "sys/windows/command_line.hpp"
#include "sys/windows/windows_text.hpp"

namespace talverk::sys {

std::vector<std::string> Utf8Arguments(const wchar_t* commandLine) {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> arguments{
        ::CommandLineToArgvW(commandLine, &count), &::LocalFree};
    std::vector<std::string> utf8;
    if (!arguments) {
        return utf8;
    }
    for (int i = 0; i < count; ++i) {
        utf8.push_back(Utf8FromWide(arguments.get()[i]));
    }
    return utf8;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments = Utf8Arguments(::GetCommandLineW());
    // Should the wide line not split, the narrow arguments still name what the code page has.
    return arguments.empty() ? std::vector<std::string>(argv, argv + argc) : arguments;
}

}  // namespace talverk::sys
