#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/json_output.hpp"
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

// A 128-byte file, whatever its checksum, or the exit code after saying why not on `err`.
struct LoadResult {
    std::optional<LoadedFile> file;
    int exitCode = 0;
};

LoadResult LoadSettingsFile(const std::filesystem::path& path, int sizeErrorExit,
                            std::ostream& err);

// What show prints: every setting as "Caption: value", after "Data checksum error" when the
// checksum fails.
void PrintSettingsText(const LoadedFile& file, std::ostream& out);

// `unsoundExit` is the exit code of a file of the wrong size or checksum.
SoundFile LoadSoundFile(const std::filesystem::path& path, int unsoundExit, std::ostream& err);

// What is wrong with a file of `length` bytes as a settings file: "holds 300 bytes, not 128".
std::string WrongSize(std::uintmax_t length);

// Writes `image` to `path` as a settings file; false after saying why on `err`.
bool SaveSettingsFile(const std::filesystem::path& path, const image::ConfigImage& image,
                      std::ostream& err);

// What differs between two settings, as diff prints it for two files and compare for a file and
// the reader: a "Data checksum error: NAME" line for each side whose checksum fails, then one
// "caption: value in a -> value in b" line for each setting that differs; with `json`, in the
// shape of json_output.hpp instead. The exit code of diff: 0 when none differs, 1 otherwise.
int PrintDifferences(const JsonFile& a, const image::ConfigImage& before, const JsonFile& b,
                     const image::ConfigImage& after, bool json, std::ostream& out);

int WriteFactoryFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err);
int VerifyFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err);
// With `json`, in the shapes of json_output.hpp; the exit codes stay.
int ShowFile(const std::filesystem::path& path, bool json, std::ostream& out, std::ostream& err);
int DiffFiles(const std::filesystem::path& before, const std::filesystem::path& after, bool json,
              std::ostream& out, std::ostream& err);

}  // namespace talverk::cli
