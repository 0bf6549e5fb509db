/*
 * Reads a whole file into memory under a size cap, giving either its content or the reason in
 * words.
 */
#include "sys/small_file.hpp"

#include <cerrno>
#include <cstdint>
#include <span>
#include <vector>

#include "sys/error_text.hpp"
#include "sys/fd_io.hpp"
#include "sys/regular_file.hpp"

namespace talverk::sys {

SmallFileRead ReadSmallFile(const std::filesystem::path& path, std::size_t limit) {
    const OpenedFile file = OpenToRead(path);
    if (!file.fd.valid()) {
        return {std::nullopt, file.error};
    }
    // One byte more than the limit tells a file that grew since it was opened.
    std::vector<std::uint8_t> buffer(limit + 1);
    // A file already over the limit is not read at all: the count is set to limit + 1, which the
    // check below refuses. With a limit of 10, a count of 10 passes and 11 does not.
    const std::ptrdiff_t count = file.size > limit ? static_cast<std::ptrdiff_t>(buffer.size())
                                                   : ReadFully(file.fd.get(), buffer);
    if (count < 0) {
        return {std::nullopt, ErrorText(errno)};
    }
    if (static_cast<std::size_t>(count) > limit) {
        return {std::nullopt, "larger than " + std::to_string(limit) + " bytes"};
    }
    return {std::string(buffer.begin(), buffer.begin() + count), {}};
}

}  // namespace talverk::sys
