#pragma once

#include <filesystem>
#include <string>

#include "editor/file_chooser.hpp"
#include "editor/message_box.hpp"
#include "form/status_panel_bar.hpp"
#include "image/config_image.hpp"
#include "panels/status_panels.hpp"

namespace talverk::editor {

// The Filename panel's text for a chosen file: the file's own name, its extension cut to three
// characters and an ellipsis after a cut one. Folder names play no part, dots in them included.
std::string ShownFileName(const std::filesystem::path& path);

enum class LoadOutcome {
    kNotChosen,       // cancelled, or refused as over-long
    kRefused,         // too short, empty or unreadable; the image is unchanged
    kChecksumFailed,  // the image holds the file's bytes, but they do not verify
    kLoaded,
};

// Asks for a settings file and reads it into the image, telling every failure in the Status
// panel, and the chosen file in the Filename panel with its whole path. A file that cannot be read
// is a "File size error" with the reason and the path in a message box. It leaves the controls to
// the caller.
LoadOutcome LoadSettingsFile(FileChooser& files, MessageBox& messages, form::StatusPanelBar& panels,
                             image::ConfigImage& image);

// Asks for a file name and stores image bytes 0 to 127 there at once or not at all. A cancelled
// dialog writes nothing and says nothing; a failed write shows "File write error", and the file
// and the reason in a message box.
void SaveSettingsFile(FileChooser& files, MessageBox& messages, panels::StatusPanels& panels,
                      const image::ConfigImage& image);

}  // namespace talverk::editor
