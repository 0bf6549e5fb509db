#pragma once

#include <filesystem>

namespace talverk::sys {

// The folder a file of this path is in; "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path);

// A name nobody else uses, hidden, in the target's folder so that replacing the target from it
// stays atomic.
std::filesystem::path TemporaryName(const std::filesystem::path& target);

}  // namespace talverk::sys
