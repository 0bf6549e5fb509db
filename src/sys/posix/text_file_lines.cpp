/*
 * Returns the text unchanged, with no conversion of line ends.
 */
#include "sys/text_file_lines.hpp"

namespace talverk::sys {

std::string TextFileLines(std::string text) {
    return text;
}

}  // namespace talverk::sys
