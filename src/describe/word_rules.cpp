#include "describe/word_rules.hpp"

#include "image/list_items.hpp"
#include "sys/hex_text.hpp"
#include "sys/quoted_text.hpp"

namespace talverk::describe {

using image::ConfigImage;
using image::Field;

std::string HexList(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += sys::HexText(byte);
    }
    return text;
}

std::string DataError(std::uint8_t value) {
    return sys::HexLiteral(value) + " " + std::string(image::kDataError);
}

std::string NoSuchItem(std::string_view value) {
    return "no such item " + sys::QuotedText(value);
}

// The inverse of a rule over a few bits: the first of their values that the rule words so. Lists,
// options, check boxes and single keys are all worded this way, so their captions and items are
// read through the very tables that word them.
Reason ReadByTrial(std::span<const Field> fields, const Show& show, std::string_view value,
                   ConfigImage& image) {
    std::vector<Field> bits;
    for (Field field : fields) {
        for (int bit = 0; bit < 8; ++bit) {
            if ((field.mask >> bit & 1) != 0) {
                bits.push_back({field.byte, static_cast<std::uint8_t>(1 << bit)});
            }
        }
    }
    for (unsigned trial = 0; trial < 1U << bits.size(); ++trial) {
        for (std::size_t k = 0; k < bits.size(); ++k) {
            image::Set(image, bits[k], static_cast<std::uint8_t>(trial >> k & 1));
        }
        if (show(image) == value) {
            return std::nullopt;
        }
    }
    for (Field bit : bits) {
        image::Set(image, bit, 0);
    }
    return NoSuchItem(value);
}

std::optional<std::uint8_t> ParseByte(std::string_view text) {
    if (!text.starts_with("0x") && !text.starts_with("0X")) {
        return std::nullopt;
    }
    const auto value = sys::ParseHex(text.substr(2), 0xFF);
    return value && text.size() == 4 ? std::optional(static_cast<std::uint8_t>(*value))
                                     : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ParseHexList(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    while (!text.empty()) {
        const auto value = sys::ParseHex(text.substr(0, 2), 0xFF);
        if (!value || text.size() < 2 || (text.size() > 2 && text[2] != ' ')) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(*value));
        text.remove_prefix(std::min<std::size_t>(text.size(), 3));
    }
    return bytes;
}

}  // namespace talverk::describe
