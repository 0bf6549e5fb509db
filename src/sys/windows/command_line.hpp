#pragma once

#include <string>
#include <vector>

namespace talverk::sys {

// A Windows command line split as the C runtime splits it, each argument in UTF-8.
std::vector<std::string> Utf8Arguments(const wchar_t* commandLine);

}  // namespace talverk::sys
