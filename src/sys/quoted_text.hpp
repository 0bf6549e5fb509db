#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talverk::sys {

// The length of the UTF-8 sequence starting at `at`; 0 when none starts there. Overlong forms,
// surrogates and code points beyond U+10FFFF are none.
std::size_t Utf8Length(std::string_view text, std::size_t at);

// `text` in double quotes for a message, each byte of a character a terminal would not show
// (control and invisible formatting characters, bytes no part of UTF-8) as \xNN, and a backslash
// as \\, so that a typed "\xEF" does not pass for the byte.
std::string QuotedText(std::string_view text);

}  // namespace talverk::sys
