#pragma once

#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

namespace talverk::testing_support {

// What `fd` gives until its end; on a descriptor that does not block, what is there now.
inline std::string ReadAll(int fd) {
    std::string text;
    std::array<char, 512> chunk;
    while (true) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return text;
        }
        text.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

}  // namespace talverk::testing_support
