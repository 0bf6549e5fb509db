#pragma once

#include <string_view>

#include "image/file_messages.hpp"
#include "image/list_items.hpp"

namespace talverk::editor {

// What the editor and the whole-image commands tell the user in the Status panel.
using image::kDataChecksumError;
using image::kDataError;
using image::kFileSizeError;
using image::kFileWriteError;
using image::kInputDataError;
inline constexpr std::string_view kFileNotSelected = "File is not selected.";

// The Filename panel while no settings file has been loaded.
inline constexpr std::string_view kNoFileName = "N/A";

}  // namespace talverk::editor
