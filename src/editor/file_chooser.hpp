#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace talverk::editor {

// The filter every settings-file dialog offers: one entry, description and pattern.
inline constexpr std::string_view kSettingsFileFilter = "Binary files(*.BIN)|*.BIN";

// The window's file dialogs. Empty when the user cancels.
class FileChooser {
  public:
    virtual ~FileChooser() = default;

    virtual std::optional<std::filesystem::path> chooseFileToOpen(std::string_view filter) = 0;
    virtual std::optional<std::filesystem::path> chooseFileToSave(std::string_view filter) = 0;
};

}  // namespace talverk::editor
