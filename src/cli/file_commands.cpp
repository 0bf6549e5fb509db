/*
 * Carries out the commands that work on settings files alone and lends their loading, saving and
 * printing to the reader commands. LoadSettingsFile separates files that cannot be loaded from
 * those that load with a bad checksum; LoadSoundFile builds on it and refuses the latter too.
 * Loaders print their own error and return an exit code, so a caller only has to pass that code
 * on.
 */
#include "cli/file_commands.hpp"

#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_app.hpp"
#include "cli/json_output.hpp"
#include "describe/settings_description.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "image/file_messages.hpp"
#include "image/settings_file.hpp"

namespace talverk::cli {

// Gives either a file or the exit code to leave with. A file that cannot be opened gives
// kExitUsage whatever the caller chose; sizeErrorExit covers only a wrong length.
LoadResult LoadSettingsFile(const std::filesystem::path& path, int sizeErrorExit,
                            std::ostream& err) {
    const image::SettingsFileRead read = image::ReadSettingsFile(path);
    switch (read.outcome) {
        case image::ReadOutcome::kCannotOpen:
            err << "talverk-cli: " << image::CannotRead(path, read.error) << '\n';
            return {std::nullopt, kExitUsage};
        case image::ReadOutcome::kTooShort:
        case image::ReadOutcome::kTooLong:
            err << image::kFileSizeError << ": " << path << ' ' << WrongSize(read.length) << '\n';
            return {std::nullopt, sizeErrorExit};
        case image::ReadOutcome::kOk:
            break;
    }
    LoadedFile file;
    image::ApplySettingsFile(read, file.image);
    // A bad checksum is recorded and not refused, so that show and diff can still print such a
    // file.
    file.checksumOk = image::VerifyChecksum(file.image);
    return {file, kExitOk};
}

// The checksum warning goes to the same stream, ahead of the settings, which are printed
// regardless.
void PrintSettingsText(const LoadedFile& file, std::ostream& out) {
    if (!file.checksumOk) {
        out << image::kDataChecksumError << '\n';
    }
    for (const auto& line : describe::DescribeSettings(file.image)) {
        out << line.label << ": " << line.value << '\n';
    }
}

// A length of 1 gives "holds 1 byte, not " and the image size; 0 and 2 take the plural.
std::string WrongSize(std::uintmax_t length) {
    return "holds " + std::to_string(length) + (length == 1 ? " byte" : " bytes") + ", not " +
           std::to_string(image::kImageSize);
}

bool SaveSettingsFile(const std::filesystem::path& path, const image::ConfigImage& image,
                      std::ostream& err) {
    // A value here is the error; an empty result means the file was written.
    if (const auto error = image::WriteSettingsFile(path, image)) {
        err << "talverk-cli: " << image::CannotWrite(path, *error) << '\n';
        return false;
    }
    return true;
}

int WriteFactoryFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
    if (!SaveSettingsFile(path, image::FactoryImage(), err)) {
        return kExitFailed;
    }
    out << "Factory settings written to " << path.string() << '\n';
    return kExitOk;
}

// unsoundExit serves both a wrong length and a failed checksum: verify passes 1, as the check is
// its purpose, while apply passes 2, as a bad file is then a usage error.
SoundFile LoadSoundFile(const std::filesystem::path& path, int unsoundExit, std::ostream& err) {
    const LoadResult loaded = LoadSettingsFile(path, unsoundExit, err);
    if (!loaded.file) {
        return {std::nullopt, loaded.exitCode};
    }
    if (!loaded.file->checksumOk) {
        err << image::kDataChecksumError << ": " << path << '\n';
        return {std::nullopt, unsoundExit};
    }
    return {loaded.file->image, kExitOk};
}

int VerifyFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
    const SoundFile file = LoadSoundFile(path, kExitFailed, err);
    if (!file.image) {
        return file.exitCode;
    }
    out << "OK\n";
    return kExitOk;
}

// A failed checksum does not change the exit code: the settings are printed, marked as unsound,
// and the result is 0.
int ShowFile(const std::filesystem::path& path, bool json, std::ostream& out, std::ostream& err) {
    const LoadResult loaded = LoadSettingsFile(path, kExitUsage, err);
    if (!loaded.file) {
        return loaded.exitCode;
    }
    if (json) {
        PrintSettingsJson({path.string(), loaded.file->checksumOk},
                          describe::DescribeSettings(loaded.file->image), out);
    } else {
        PrintSettingsText(*loaded.file, out);
    }
    return kExitOk;
}

int DiffFiles(const std::filesystem::path& before, const std::filesystem::path& after, bool json,
              std::ostream& out, std::ostream& err) {
    // The first file that cannot be loaded ends the command, so when both are bad only the first
    // is reported.
    const LoadResult left = LoadSettingsFile(before, kExitUsage, err);
    if (!left.file) {
        return left.exitCode;
    }
    const LoadResult right = LoadSettingsFile(after, kExitUsage, err);
    if (!right.file) {
        return right.exitCode;
    }
    return PrintDifferences({before.string(), left.file->checksumOk}, left.file->image,
                            {after.string(), right.file->checksumOk}, right.file->image, json, out);
}

int PrintDifferences(const JsonFile& a, const image::ConfigImage& before, const JsonFile& b,
                     const image::ConfigImage& after, bool json, std::ostream& out) {
    const auto changes = describe::DiffSettings(before, after);
    if (json) {
        PrintDiffJson(a, b, changes, out);
    } else {
        for (const JsonFile* side : {&a, &b}) {
            if (!side->checksumOk) {
                out << image::kDataChecksumError << ": " << side->file << '\n';
            }
        }
        for (const auto& change : changes) {
            out << change.label << ": " << change.before << " -> " << change.after << '\n';
        }
    }
    // The exit code follows the described changes alone, in both output forms: two files without
    // changes give 0 even when a checksum warning was printed.
    return changes.empty() ? kExitOk : kExitFailed;
}

}  // namespace talverk::cli
