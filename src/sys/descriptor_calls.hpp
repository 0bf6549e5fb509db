#pragma once

#include <cstddef>

namespace talverk::sys {

// The system's own calls on a file descriptor, as each platform names them; errno set on failure.
std::ptrdiff_t ReadSome(int fd, void* buffer, std::size_t size);
std::ptrdiff_t WriteSome(int fd, const void* data, std::size_t size);
bool CloseDescriptor(int fd);

}  // namespace talverk::sys
