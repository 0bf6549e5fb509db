#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "describe/word_rules.hpp"

namespace talverk::describe {

// "Off", or "FORMAT, Start N, End N", a position the window refuses noted as an input data error.
std::string BlockText(const image::ConfigImage& image, std::size_t record);
// The inverse, a format read as the window stores its item.
Reason ReadBlock(std::size_t record, std::string_view value, image::ConfigImage& image);

}  // namespace talverk::describe
