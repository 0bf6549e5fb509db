#pragma once

#include <string_view>

#include "image/list_items.hpp"

namespace talverk::editor {

// What the editor and the whole-image commands tell the user in the Status panel.
using image::kDataError;
using image::kInputDataError;
inline constexpr std::string_view kFileSizeError = "File size error";
inline constexpr std::string_view kFileNotSelected = "File is not selected.";
inline constexpr std::string_view kDataChecksumError = "Data checksum error";
inline constexpr std::string_view kFileWriteError = "File write error";

// The Filename panel while no settings file has been loaded.
inline constexpr std::string_view kNoFileName = "N/A";

}  // namespace talverk::editor
