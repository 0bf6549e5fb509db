#include "sys/fd_io.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace talverk::sys {
namespace {

// `put(data, size)` as ::write answers, repeated until every byte is out.
template <typename Put>
bool PutFully(const char* data, std::size_t size, Put put) {
    while (size > 0) {
        const ssize_t count = put(data, size);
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

}  // namespace

ssize_t ReadFully(int fd, std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    return WriteFully(fd,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteFully(int fd, std::string_view text) {
    return PutFully(text.data(), text.size(),
                    [fd](const char* data, std::size_t size) { return ::write(fd, data, size); });
}

bool SendFully(int socket, std::string_view text) {
    return PutFully(text.data(), text.size(), [socket](const char* data, std::size_t size) {
        return ::send(socket, data, size, MSG_NOSIGNAL);
    });
}

}  // namespace talverk::sys
