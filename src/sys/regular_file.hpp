#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "sys/unique_fd.hpp"

namespace talverk::sys {

// A regular file, open, and its size when it was opened; or why not, in words. Anything else at
// the path (a folder, a FIFO, a device such as NUL) is refused without waiting on it.
struct OpenedFile {
    UniqueFd fd;
    std::uintmax_t size = 0;
    // Empty when `fd` is valid.
    std::string error;
};

// Read only, from its start.
OpenedFile OpenToRead(const std::filesystem::path& path);

// Every write landing at its end, and readable, so that its end can be looked at first; made with
// the usual permissions when missing.
OpenedFile OpenToAppend(const std::filesystem::path& path);

}  // namespace talverk::sys
