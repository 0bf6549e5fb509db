#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace talverk::sys {

// Reads until `buffer` is full or the input ends, through interrupted and short reads; the count
// read, or -1 with errno set.
std::ptrdiff_t ReadFully(int fd, std::span<std::uint8_t> buffer);

// Writes all of `bytes`, through interrupted and short writes; false with errno set.
bool WriteFully(int fd, std::span<const std::uint8_t> bytes);
bool WriteFully(int fd, std::string_view text);

}  // namespace talverk::sys
