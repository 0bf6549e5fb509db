/*
 * Builds the parts that tie the form to the image, then forwards whole-window operations to free
 * functions, supplying the shared state.
 */
#include "editor/settings_editor.hpp"

#include "editor/connect_key_boxes.hpp"
#include "editor/controls_to_image.hpp"
#include "editor/show_config_image.hpp"

namespace talverk::editor {

// Members are built in declaration order, which matters here: sequences_ takes texts_, and the
// capture and editing parts take sequences_.
SettingsEditor::SettingsEditor(form::MainForm& form, image::ConfigImage& image,
                               events::EventPump& pump)
    : form_(form),
      image_(image),
      texts_(form),
      sequences_(image, texts_),
      capture_(sequences_),
      singleKeys_(sequences_, image, texts_),
      stringEditing_(form, sequences_),
      trackOptions_(form, image),
      blockOutputOrder_(form, image),
      fieldOutputOrder_(form, image, sequences_, pump),
      interfaceSettings_(form, image, sequences_) {
    ConnectKeyBoxes(form_, capture_, singleKeys_, stringEditing_);
}

void SettingsEditor::ShowConfigImage() {
    // The qualifier is needed: unqualified, the name would find this member, which takes no
    // arguments.
    editor::ShowConfigImage(form_, image_, sequences_);
}

void SettingsEditor::ControlsToImage() {
    editor::ControlsToImage(image_, sequences_);
}

void SettingsEditor::PreWriteConsistency() {
    editor::PreWriteConsistency(form_, trackOptions_.LastFirstTrack());
}

}  // namespace talverk::editor
