#include "editor/settings_files.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_messages.hpp"
#include "image/checksum.hpp"
#include "image/file_messages.hpp"
#include "image/settings_file.hpp"

namespace talverk::editor {
namespace {

constexpr std::size_t kShownExtensionLength = 3;
// Marks a name whose extension was cut, which would otherwise name another file.
constexpr std::string_view kCut = "\u2026";

}  // namespace

std::string ShownFileName(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.size() > dot + 1 + kShownExtensionLength) {
        name.resize(dot + 1 + kShownExtensionLength);
        name += kCut;
    }
    return name;
}

LoadOutcome LoadSettingsFile(FileChooser& files, MessageBox& messages, form::StatusPanelBar& panels,
                             image::ConfigImage& image) {
    const std::optional<std::filesystem::path> chosen = files.chooseFileToOpen(kSettingsFileFilter);
    panels.ShowFileName(kNoFileName);
    if (!chosen) {
        panels.ShowFileName({});
        panels.ShowStatus(kFileNotSelected);
        return LoadOutcome::kNotChosen;
    }
    panels.ShowFile(ShownFileName(*chosen), chosen->string());
    const image::SettingsFileRead read = image::ReadSettingsFile(*chosen);
    switch (read.outcome) {
        case image::ReadOutcome::kOk:
            break;
        case image::ReadOutcome::kTooLong:
            panels.ShowStatus(kFileSizeError);
            // The length, and the read position, which is still at the start.
            messages.showMessage(std::to_string(read.length) + " 0");
            panels.ShowFileName(kNoFileName);
            return LoadOutcome::kNotChosen;
        case image::ReadOutcome::kTooShort:
            panels.ShowStatus(kFileSizeError);
            return LoadOutcome::kRefused;
        case image::ReadOutcome::kCannotOpen:
            panels.ShowStatus(kFileSizeError);
            messages.showMessage(image::CannotRead(*chosen, read.error));
            return LoadOutcome::kRefused;
    }
    // A damaged file stays out of the image: the controls keep showing the settings before it,
    // and a later save or write must carry what they show, not a mix of the two.
    image::ConfigImage loaded = image;
    image::ApplySettingsFile(read, loaded);
    if (!image::VerifyChecksum(loaded)) {
        panels.ShowStatus(kDataChecksumError);
        return LoadOutcome::kChecksumFailed;
    }
    image = loaded;
    return LoadOutcome::kLoaded;
}

void SaveSettingsFile(FileChooser& files, MessageBox& messages, panels::StatusPanels& panels,
                      const image::ConfigImage& image) {
    const std::optional<std::filesystem::path> chosen = files.chooseFileToSave(kSettingsFileFilter);
    if (!chosen) {
        return;
    }
    if (const std::optional<std::string> why = image::WriteSettingsFile(*chosen, image)) {
        panels.ShowStatus(kFileWriteError);
        messages.showMessage(image::CannotWrite(*chosen, *why));
    }
}

}  // namespace talverk::editor
