#pragma once

#include "form/main_form.hpp"
#include "image/config_image.hpp"
#include "keys/key_sequences.hpp"

namespace talverk::editor {

// Sets every control of the first two pages from the image, switches the key-entry mode to the
// stored one and loads the key sequences and held keys. Each control that changes runs its
// handler as a user's change would, so the image ends normalised as the handlers write it. A value
// no list can show stops the showing with "Data error"; the image is not repaired, and the
// sequences and held keys are loaded as stored all the same, unshown.
void ShowConfigImage(form::MainForm& form, image::ConfigImage& image,
                     keys::KeySequences& sequences);

}  // namespace talverk::editor
