#pragma once

#include "editor/file_chooser.hpp"

namespace talverk::app {

// Qt's own file dialog (not the desktop's), so that its filter also matches lower-case names and
// a test can answer it: the dialog is the child "CommonDialog1" of the active window.
class QtFileChooser final : public editor::FileChooser {
  public:
    std::optional<std::filesystem::path> chooseFileToOpen(std::string_view filter) override;
    std::optional<std::filesystem::path> chooseFileToSave(std::string_view filter) override;
};

}  // namespace talverk::app
