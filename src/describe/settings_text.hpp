#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "image/config_image.hpp"

namespace talverk::describe {

// Why a settings text cannot be read, and on which line (counted from 1; 0 for the whole text).
struct TextError {
    std::size_t line = 0;
    std::string reason;
};

struct SettingsFromText {
    image::ConfigImage image{};
    std::optional<TextError> error;
};

// Reads the lines DescribeSettings gives, "Caption: value", back into an image with a fresh
// checksum. Lines may come in any order; each setting must be given exactly once, and the lines
// of bits the words leave open at most once, and the words must hold with them. A byte-order mark,
// the checksum line and a "Data checksum error" first line are skipped, and so are blank lines.
// Every image's description reads back to that image.
SettingsFromText ReadSettingsText(std::string_view text);

}  // namespace talverk::describe
