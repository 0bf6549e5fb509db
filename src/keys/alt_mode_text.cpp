/*
 * Turns a one-byte character code into UTF-8 by way of its code point, which a table supplies for
 * 0x80 to 0x9F and which equals the code everywhere else.
 */
#include "keys/alt_mode_text.hpp"

#include <array>

namespace talverk::keys {
namespace {

// Code points of 0x80 to 0x9F; the five unassigned codes keep their C1 control code points.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are the longest form needed, as the largest code point passed in is 0x2122. Code
// 0xE9 takes the two-byte branch and gives C3 A9; code 0x80 maps to 0x20AC and gives E2 82 AC.
std::string Utf8(char32_t codePoint) {
    std::string text;
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return text;
}

}  // namespace

std::string AltModeCharacter(std::uint8_t code) {
    if (code == 0) {
        return {};
    }
    if (code >= 0x80 && code <= 0x9F) {
        return Utf8(kHighControls[code - 0x80]);
    }
    return Utf8(code);
}

}  // namespace talverk::keys
