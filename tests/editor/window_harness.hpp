#pragma once

#include "editor/connect_key_boxes.hpp"
#include "editor/form_key_texts.hpp"
#include "editor/string_editing.hpp"
#include "form/fill_control_lists.hpp"
#include "form/main_form.hpp"
#include "image/config_image.hpp"
#include "keys/key_sequences.hpp"
#include "keys/sequence_capture.hpp"
#include "keys/single_key_fields.hpp"

namespace talverk::editor::fakes {

// The window's model with its string editing and key boxes wired, as after start-up step 3.
struct WindowHarness {
    WindowHarness() {
        ConnectKeyBoxes(form, capture, singleKeys, stringEditing);
        form::FillControlLists(form);
    }

    form::MainForm form;
    image::ConfigImage image{};
    FormKeyTexts texts{form};
    keys::KeySequences sequences{image, texts};
    keys::SequenceCapture capture{sequences};
    keys::SingleKeyFields singleKeys{sequences, image, texts};
    StringEditing stringEditing{form, sequences};
};

}  // namespace talverk::editor::fakes
