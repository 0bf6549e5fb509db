/*
 * Passes each request to one POSIX call without retrying, so short counts and EINTR reach the
 * caller; ReadFully loops over them.
 */
#include "sys/descriptor_calls.hpp"

#include <unistd.h>

namespace talverk::sys {

std::ptrdiff_t ReadSome(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

std::ptrdiff_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    // pread leaves the descriptor's own file position where it was.
    return ::pread(fd, buffer, size, static_cast<off_t>(offset));
}

std::ptrdiff_t WriteSome(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

bool CloseDescriptor(int fd) {
    return ::close(fd) == 0;
}

}  // namespace talverk::sys
