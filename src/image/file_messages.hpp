#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace talverk::image {

// What loading and saving a settings file tell the user, in the window and the CLI alike.
inline constexpr std::string_view kFileSizeError = "File size error";
inline constexpr std::string_view kDataChecksumError = "Data checksum error";
inline constexpr std::string_view kFileWriteError = "File write error";

// Why a file could not be read or written, as talverk-cli says it after its own name: the path
// quoted, then the system's reason.
inline std::string CannotUse(std::string_view verb, const std::filesystem::path& path,
                             std::string_view why) {
    std::ostringstream text;
    text << "cannot " << verb << ' ' << path << ": " << why;
    return std::move(text).str();
}
inline std::string CannotRead(const std::filesystem::path& path, std::string_view why) {
    return CannotUse("read", path, why);
}
inline std::string CannotWrite(const std::filesystem::path& path, std::string_view why) {
    return CannotUse("write", path, why);
}

}  // namespace talverk::image
