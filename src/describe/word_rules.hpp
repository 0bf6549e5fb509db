#pragma once

// What the rules of the description share: list items, data errors, bytes in hexadecimal, and
// reading words back by trying the values of a few bits.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/config_image.hpp"
#include "image/layout.hpp"

namespace talverk::describe {

inline constexpr std::string_view kNone = "(none)";

// Why words cannot be read back; none when they can.
using Reason = std::optional<std::string>;
using Show = std::function<std::string(const image::ConfigImage&)>;

std::string HexList(std::span<const std::uint8_t> bytes);
std::string DataError(std::uint8_t value);

template <std::size_t N>
std::string Item(const std::array<std::string_view, N>& items, int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= N || items[item].empty()) {
        return std::string(kNone);
    }
    return std::string(items[item]);
}

std::string NoSuchItem(std::string_view value);

// The inverse of a rule over a few bits: the first of their values that the rule words so. Lists,
// options, check boxes and single keys are all worded this way, so their captions and items are
// read through the very tables that word them.
Reason ReadByTrial(std::span<const image::Field> fields, const Show& show, std::string_view value,
                   image::ConfigImage& image);

// "0x1C"
std::optional<std::uint8_t> ParseByte(std::string_view text);
// "00 1C 5A"
std::optional<std::vector<std::uint8_t>> ParseHexList(std::string_view text);

}  // namespace talverk::describe
