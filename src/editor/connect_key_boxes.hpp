#pragma once

#include "editor/string_editing.hpp"
#include "form/main_form.hpp"
#include "keys/sequence_capture.hpp"
#include "keys/single_key_fields.hpp"

namespace talverk::editor {

// Hands the key, double-click and focus events of the window's eleven key boxes to the key
// subsystem. Everything passed in must outlive the form's handlers.
void ConnectKeyBoxes(form::MainForm& form, keys::SequenceCapture& capture,
                     keys::SingleKeyFields& singleKeys, StringEditing& stringEditing);

}  // namespace talverk::editor
