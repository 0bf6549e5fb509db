#pragma once

#include <cerrno>
#include <cstddef>

namespace talverk::sys {

// `put(data, size)` as ::write answers, repeated until every byte is out; false with errno set.
template <typename Put>
bool PutFully(const char* data, std::size_t size, Put put) {
    while (size > 0) {
        const auto count = put(data, size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            // Nothing taken and no reason given: it would never finish.
            errno = EIO;
            return false;
        }
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace talverk::sys
