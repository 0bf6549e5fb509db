#pragma once

#include <cstddef>
#include <cstdint>

namespace talverk::sys {

// The system's own calls on a file descriptor, as each platform names them; errno set on failure.
std::ptrdiff_t ReadSome(int fd, void* buffer, std::size_t size);
// From `offset` of a file, wherever that leaves its position: a file open to append still gets
// every write at its end.
std::ptrdiff_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset);
std::ptrdiff_t WriteSome(int fd, const void* data, std::size_t size);
bool CloseDescriptor(int fd);

}  // namespace talverk::sys
