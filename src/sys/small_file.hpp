#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace talverk::sys {

// The whole content of a regular file of at most `limit` bytes, or why not in words: a FIFO, a
// device or a folder is refused without waiting on it, and so is a larger file.
struct SmallFileRead {
    std::optional<std::string> content;
    std::string error;
};

SmallFileRead ReadSmallFile(const std::filesystem::path& path, std::size_t limit);

}  // namespace talverk::sys
