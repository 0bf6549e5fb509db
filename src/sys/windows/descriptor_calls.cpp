#include "sys/descriptor_calls.hpp"

#include <io.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace talverk::sys {

// The C runtime counts in unsigned int: a larger request is simply a short read or write.
std::ptrdiff_t ReadSome(int fd, void* buffer, std::size_t size) {
    return ::_read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

std::ptrdiff_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    if (::_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) {
        return -1;
    }
    return ReadSome(fd, buffer, size);
}

std::ptrdiff_t WriteSome(int fd, const void* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

bool CloseDescriptor(int fd) {
    return ::_close(fd) == 0;
}

}  // namespace talverk::sys
