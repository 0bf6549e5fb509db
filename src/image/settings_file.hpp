#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "image/config_image.hpp"

namespace talverk::image {

// A settings file is image bytes 0 to 127, nothing before or after.
enum class ReadOutcome {
    kOk,
    kCannotOpen,  // missing, a directory or other non-file, no permission, or a read failed
    kTooShort,    // 0 to 127 bytes
    kTooLong,     // more than 128 bytes
};

struct SettingsFileRead {
    ReadOutcome outcome = ReadOutcome::kCannotOpen;
    // Known for every outcome but kCannotOpen.
    std::uintmax_t length = 0;
    // The file's content when the outcome is kOk.
    std::array<std::uint8_t, kImageSize> bytes{};
    // The system's reason when the outcome is kCannotOpen.
    std::string error;
};

// Learns the length from the file system, so an over-long file is never read.
SettingsFileRead ReadSettingsFile(const std::filesystem::path& path);

// Puts the bytes of a sound read into image bytes 0 to 127; the spare element stays as it was.
// False, and the image untouched, for any other outcome.
bool ApplySettingsFile(const SettingsFileRead& read, ConfigImage& image);

// Writes image bytes 0 to 127 to a temporary file beside `path` and renames it over `path`, so
// `path` holds either its old content or the complete new one. Only a regular file is replaced:
// anything else at `path` (a FIFO, a device, a folder, a dangling link) is refused and left as it
// is; through a link to a regular file, that file is replaced and the link kept. A new file gets
// the usual permissions, a replaced one keeps its mode, and its owner and group where the saver
// may give them. Returns the reason on failure.
std::optional<std::string> WriteSettingsFile(const std::filesystem::path& path,
                                             const ConfigImage& image);

}  // namespace talverk::image
