#pragma once

#include <string>
#include <string_view>

namespace talverk::sys {

// UTF-16 as Windows' wide calls give it, in UTF-8.
std::string Utf8FromWide(std::wstring_view text);

// A Windows error code (GetLastError) in words: where the C library has an errno of the same
// meaning, its words, so that messages read as on other systems; otherwise the system's own.
std::string WindowsErrorText(unsigned long error);

}  // namespace talverk::sys
