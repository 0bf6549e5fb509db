#pragma once

#include "editor/block_output_order.hpp"
#include "editor/field_output_order.hpp"
#include "editor/form_key_texts.hpp"
#include "editor/interface_settings.hpp"
#include "editor/string_editing.hpp"
#include "editor/track_options.hpp"
#include "events/event_pump.hpp"
#include "form/main_form.hpp"
#include "image/config_image.hpp"
#include "keys/key_sequences.hpp"
#include "keys/sequence_capture.hpp"
#include "keys/single_key_fields.hpp"

namespace talverk::editor {

// Every editing control of the window connected to the image: each writes its field the moment
// it changes, and the key boxes capture into the sequences and held keys. Form, image and pump
// must outlive it.
class SettingsEditor {
  public:
    SettingsEditor(form::MainForm& form, image::ConfigImage& image, events::EventPump& pump);
    SettingsEditor(const SettingsEditor&) = delete;
    SettingsEditor& operator=(const SettingsEditor&) = delete;

    void ShowConfigImage();
    void ControlsToImage();
    void PreWriteConsistency();

    keys::KeySequences& sequences() { return sequences_; }
    const TrackOptions& trackOptions() const { return trackOptions_; }

  private:
    form::MainForm& form_;
    image::ConfigImage& image_;
    FormKeyTexts texts_;
    keys::KeySequences sequences_;
    keys::SequenceCapture capture_;
    keys::SingleKeyFields singleKeys_;
    StringEditing stringEditing_;
    TrackOptions trackOptions_;
    BlockOutputOrder blockOutputOrder_;
    FieldOutputOrder fieldOutputOrder_;
    InterfaceSettings interfaceSettings_;
};

}  // namespace talverk::editor
