#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace talverk::sys {

// The program's arguments, its name first, in UTF-8. On Windows the C runtime's narrow arguments
// hold only the letters of the ANSI code page, so the wide command line is read instead.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// A path named by an argument: made from UTF-8 on every platform, where the narrow conversion on
// Windows would go through the ANSI code page.
inline std::filesystem::path PathFromArgument(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace talverk::sys
