#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace talverk::image {

// Bytes the reader's EEPROM and a settings file hold.
inline constexpr std::size_t kImageSize = 128;
// The working copy carries one spare element that is never stored, sent or checksummed.
inline constexpr std::size_t kWorkingSize = kImageSize + 1;

using ConfigImage = std::array<std::uint8_t, kWorkingSize>;

}  // namespace talverk::image
