#include "sys/small_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <vector>

#include "sys/atomic_file.hpp"
#include "sys/fd_io.hpp"
#include "sys/unique_fd.hpp"

namespace talverk::sys {

SmallFileRead ReadSmallFile(const std::filesystem::path& path, std::size_t limit) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below anyway.
    const UniqueFd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (!fd.valid()) {
        return {std::nullopt, ErrorText(errno)};
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        return {std::nullopt, ErrorText(errno)};
    }
    if (auto why = NotARegularFile(status.st_mode)) {
        return {std::nullopt, std::move(*why)};
    }
    // One byte more than the limit tells a file that grew since fstat.
    std::vector<std::uint8_t> buffer(limit + 1);
    const ssize_t count = static_cast<std::size_t>(status.st_size) > limit
                              ? static_cast<ssize_t>(buffer.size())
                              : ReadFully(fd.get(), buffer);
    if (count < 0) {
        return {std::nullopt, ErrorText(errno)};
    }
    if (static_cast<std::size_t>(count) > limit) {
        return {std::nullopt, "larger than " + std::to_string(limit) + " bytes"};
    }
    return {std::string(buffer.begin(), buffer.begin() + count), {}};
}

}  // namespace talverk::sys
