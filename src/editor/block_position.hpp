#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace talverk::editor {

// A block's start or end as typed: a plain decimal number with optional sign, fraction and
// exponent, blanks around it allowed, whose value lies in 1..109 before rounding. The position is
// that value rounded to the nearest integer, halves to the even one. Digit grouping, currency
// signs and hexadecimal are not numbers here, whatever the locale.
std::optional<std::uint8_t> ParseBlockPosition(std::string_view text);

}  // namespace talverk::editor
