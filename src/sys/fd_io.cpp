/*
 * Repeats single reads and writes on a descriptor until everything is through. Both WriteFully
 * forms end in PutFully's loop, the byte form by viewing its bytes as text.
 */
#include "sys/fd_io.hpp"

#include <cerrno>

#include "sys/descriptor_calls.hpp"
#include "sys/put_fully.hpp"

namespace talverk::sys {

std::ptrdiff_t ReadFully(int fd, std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const std::ptrdiff_t n = ReadSome(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        // The end of the input, so the count may fall short: a 10-byte buffer that gets 6 bytes
        // and then 0 returns 6.
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::ptrdiff_t>(done);
}

bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    return WriteFully(fd,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteFully(int fd, std::string_view text) {
    return PutFully(text.data(), text.size(),
                    [fd](const char* data, std::size_t size) { return WriteSome(fd, data, size); });
}

}  // namespace talverk::sys
