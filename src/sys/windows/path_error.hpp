#pragma once

#include <filesystem>
#include <string>

namespace talverk::sys {

// Why `path` could not be opened or made, from the Windows error code, in POSIX's words where
// POSIX is more precise: a folder where a file was wanted, a file where a folder was.
std::string PathErrorText(const std::filesystem::path& path, unsigned long error);

}  // namespace talverk::sys
