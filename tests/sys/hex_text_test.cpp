/*
 * Turns numbers into hexadecimal text and back, first as a round trip over all 256 byte values,
 * then with a table of accepted and rejected inputs.
 */
#include "sys/hex_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talverk::sys {
namespace {

TEST(HexTextTest, EveryByteIsTwoUppercaseDigitsThatParseBack) {
    for (unsigned value = 0; value <= 0xFF; ++value) {
        const std::string text = HexText(value);
        SCOPED_TRACE(text);
        ASSERT_EQ(text.size(), 2U);
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(ParseHex(text, 0xFF), value);
    }
    EXPECT_EQ(HexText(0x0A), "0A");
    EXPECT_EQ(HexText(0xC2), "C2");
    EXPECT_EQ(HexLiteral(0x07), "0x07");
    // A wider value keeps all its digits rather than losing the high ones.
    EXPECT_EQ(HexText(0x1F0), "1F0");
}

TEST(HexTextTest, ParseTakesTheWholeTextWithinTheLimitOnly) {
    struct Case {
        std::string_view text;
        unsigned max;
        std::optional<unsigned> value;
    };
    // Lower case and leading zeros are accepted and the limit is inclusive, while a prefix, sign,
    // space or stray letter rejects the whole text. "100" is 256, one above 0xFF; ten F's need 40
    // bits, more than a 32-bit unsigned holds.
    const Case cases[] = {
        {"60", 0xFF, 0x60},           {"c2", 0xFF, 0xC2},
        {"064", 0xFFFF, 0x64},        {"FFFF", 0xFFFF, 0xFFFF},
        {"100", 0xFF, std::nullopt},  {"", 0xFF, std::nullopt},
        {"0x60", 0xFF, std::nullopt}, {"6 0", 0xFF, std::nullopt},
        {"-1", 0xFF, std::nullopt},   {"+1", 0xFF, std::nullopt},
        {"6G", 0xFF, std::nullopt},   {"FFFFFFFFFF", 0xFFFF, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseHex(c.text, c.max), c.value);
    }
}

}  // namespace
}  // namespace talverk::sys
