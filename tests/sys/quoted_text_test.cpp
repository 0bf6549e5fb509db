/*
 * Compares quoted texts with a table: readable ones, accented letters included, stay as they are,
 * while control, invisible and malformed bytes become escapes.
 */
#include "sys/quoted_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace talverk::sys {
namespace {

TEST(QuotedTextTest, ShowsWhatATerminalWouldHideAsBytes) {
    struct Case {
        std::string_view text;
        std::string quoted;
    };
    // The text starting with a null byte needs its explicit length 3, as it would be empty when
    // read as a C string. Doubling a typed backslash keeps four typed characters such as \x1B
    // apart from the escaped byte 1B.
    for (const Case& each : {
             Case{"Set Transmit Speed", "\"Set Transmit Speed\""},
             Case{"[SHF]A \xC3\xA9\xE2\x82\xAC", "\"[SHF]A \xC3\xA9\xE2\x82\xAC\""},  // é€
             Case{"a\x1B[2Jb\x7F", "\"a\\x1B[2Jb\\x7F\""},
             Case{std::string_view("\0\t\r", 3), "\"\\x00\\x09\\x0D\""},
             Case{"\xEF\xBB\xBFOn", "\"\\xEF\\xBB\\xBFOn\""},  // byte-order mark
             Case{"\xC2\x85\xC2\xAD\xE2\x80\x8B\xE2\x80\xAE",
                  "\"\\xC2\\x85\\xC2\\xAD\\xE2\\x80\\x8B\\xE2\\x80\\xAE\""},
             Case{"O\xFFn\xC3", "\"O\\xFFn\\xC3\""},                         // no part of UTF-8
             Case{"\xC0\xAF\xED\xA0\x80", "\"\\xC0\\xAF\\xED\\xA0\\x80\""},  // overlong, surrogate
             Case{"C:\\x1B \\\x1B", "\"C:\\\\x1B \\\\\\x1B\""},              // typed, not a byte
         }) {
        EXPECT_EQ(QuotedText(each.text), each.quoted);
    }
}

}  // namespace
}  // namespace talverk::sys
