/*
 * Returns the text as it came, with its line ends untouched.
 */
#include "cli/text_file_lines.hpp"

namespace talverk::cli {

std::string TextFileLines(std::string text) {
    return text;
}

}  // namespace talverk::cli
