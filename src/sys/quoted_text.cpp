/*
 * Makes text of any content fit for a message. QuotedText walks it one UTF-8 sequence at a time:
 * Utf8Length checks and measures the sequence, CodePoint decodes it, and Unseen decides whether
 * its bytes are escaped. CodePoint does no checking of its own, so the measuring has to come
 * first.
 */
#include "sys/quoted_text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "sys/hex_text.hpp"

namespace talverk::sys {
namespace {

bool Continues(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80;
}

// Needs a whole sequence that Utf8Length accepted, since its size is the index into the masks. The
// lead byte gives its low bits and each later byte six more: C2 AD gives 0x02, then 0x02 << 6 |
// 0x2D = 0xAD, the soft hyphen.
char32_t CodePoint(std::string_view sequence) {
    constexpr std::array<std::uint8_t, 5> kLeadBits{0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<std::uint8_t>(sequence[0]) & kLeadBits[sequence.size()];
    for (char c : sequence.substr(1)) {
        code = code << 6 | (static_cast<std::uint8_t>(c) & 0x3F);
    }
    return code;
}

// Controls, soft hyphen, zero-width and direction marks, and the byte-order mark.
constexpr std::array<std::pair<char32_t, char32_t>, 7> kUnseen{{{0x00, 0x1F},
                                                                {0x7F, 0x9F},
                                                                {0xAD, 0xAD},
                                                                {0x200B, 0x200F},
                                                                {0x2028, 0x202E},
                                                                {0x2060, 0x206F},
                                                                {0xFEFF, 0xFEFF}}};

bool Unseen(char32_t code) {
    return std::ranges::any_of(
        kUnseen, [code](const auto& range) { return code >= range.first && code <= range.second; });
}

}  // namespace

std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
        // be a surrogate, as ED A0 80 would be U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + 1 >= text.size()) {
        return 0;
    }
    const auto second = static_cast<std::uint8_t>(text[at + 1]);
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (!Continues(text, at + k)) {
            return 0;
        }
    }
    return length;
}

std::string QuotedText(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8Length(text, at);
        // A byte that starts no sequence is still taken as a piece of one, so the loop always
        // advances and the next byte is tried afresh.
        const std::string_view character = text.substr(at, std::max<std::size_t>(length, 1));
        if (length == 0 || Unseen(CodePoint(character))) {
            for (char c : character) {
                quoted += "\\x" + HexText(static_cast<std::uint8_t>(c));
            }
        } else if (character == "\\") {
            quoted += "\\\\";
        } else {
            quoted += character;
        }
        at += character.size();
    }
    return quoted + "\"";
}

}  // namespace talverk::sys
