#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace talverk::sys {

// Uppercase hexadecimal, at least two digits: the form bytes and ports take on the port
// primitives and in the helper's lines ("C2", "0A", "64").
inline std::string HexText(unsigned value) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value & 0x0F]);
        value >>= 4;
    } while (value != 0 || text.size() < 2);
    return text;
}

// The same digits after "0x", for people to read: "0xC2".
inline std::string HexLiteral(unsigned value) {
    return "0x" + HexText(value);
}

// The whole text as one hexadecimal number no larger than `max`; no sign, no prefix, either case.
inline std::optional<unsigned> ParseHex(std::string_view text, unsigned max) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    if (error != std::errc{} || stop != end || value > max) {
        return std::nullopt;
    }
    return value;
}

}  // namespace talverk::sys
