#pragma once

#include "form/check_box.hpp"
#include "form/key_box.hpp"
#include "form/main_form.hpp"
#include "image/layout.hpp"

namespace talverk::editor {

// The box that shows a sequence and the check box that switches it on.
form::KeyBox& SequenceBox(form::MainForm& form, image::Sequence sequence);
form::CheckBox& EnableCheck(form::MainForm& form, image::Sequence sequence);

}  // namespace talverk::editor
