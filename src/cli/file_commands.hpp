#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "image/config_image.hpp"

namespace talverk::cli {

// A settings file that verify accepts, or verify's message on `err` and its exit code.
struct SoundFile {
    std::optional<image::ConfigImage> image;
    int exitCode = 0;
};

// A settings file as show, diff and compare take it: the image, and whether its checksum holds.
struct LoadedFile {
    image::ConfigImage image{};
    bool checksumOk = false;
};

// The file, or the exit code after saying why not: `sizeErrorExit` for a file of the wrong size.
struct LoadResult {
    std::optional<LoadedFile> file;
    int exitCode = 0;
};

LoadResult LoadSettingsFile(const std::filesystem::path& path, int sizeErrorExit,
                            std::ostream& err);

SoundFile LoadSoundFile(const std::filesystem::path& path, std::ostream& err);

// What is wrong with a file of `length` bytes as a settings file: "holds 300 bytes, not 128".
std::string WrongSize(std::uintmax_t length);

// Writes `image` to `path` as a settings file; false after saying why on `err`.
bool SaveSettingsFile(const std::filesystem::path& path, const image::ConfigImage& image,
                      std::ostream& err);

// One "caption: value in before -> value in after" line for each setting that differs; the exit
// code of diff: 0 when none does, 1 otherwise.
int PrintDifferences(const image::ConfigImage& before, const image::ConfigImage& after,
                     std::ostream& out);

int WriteFactoryFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err);
int VerifyFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err);
int ShowFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err);
int DiffFiles(const std::filesystem::path& before, const std::filesystem::path& after,
              std::ostream& out, std::ostream& err);

}  // namespace talverk::cli
