/*
 * Puts a carriage return before each line feed: "a\nb" becomes "a\r\nb".
 */
#include "sys/text_file_lines.hpp"

namespace talverk::sys {

std::string TextFileLines(std::string text) {
    std::string lines;
    // Room for one line feed in sixteen characters.
    lines.reserve(text.size() + text.size() / 16);
    for (const char each : text) {
        if (each == '\n') {
            lines += '\r';
        }
        lines += each;
    }
    return lines;
}

}  // namespace talverk::sys
