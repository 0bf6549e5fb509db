#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace talverk::sys {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 of FIPS 180-4, for naming what a log row was made from.
Sha256Digest Sha256(std::span<const std::uint8_t> message);
// The digest in lowercase hexadecimal, 64 characters.
std::string Sha256Hex(std::span<const std::uint8_t> message);

}  // namespace talverk::sys
