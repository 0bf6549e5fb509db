#pragma once

#include <string_view>

namespace talverk::image {

// What loading and saving a settings file tell the user, in the window and the CLI alike.
inline constexpr std::string_view kFileSizeError = "File size error";
inline constexpr std::string_view kDataChecksumError = "Data checksum error";
inline constexpr std::string_view kFileWriteError = "File write error";

}  // namespace talverk::image
