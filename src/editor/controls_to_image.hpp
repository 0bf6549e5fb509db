#pragma once

#include <cstdint>

#include "form/main_form.hpp"
#include "image/config_image.hpp"
#include "keys/key_sequences.hpp"

namespace talverk::editor {

// Folds what only the key boxes hold into the image: the eight sequences (each capture starts
// afresh afterwards) and the held carriage-return and separator keys, in either key-entry mode.
void ControlsToImage(image::ConfigImage& image, keys::KeySequences& sequences);

// Before a write to the reader only: settles what the editor lets the user leave half-done. A
// blank first field switches field output off, a blank "First" track gets `lastFirstTrack` back,
// and a block row without a format or a position is switched off.
void PreWriteConsistency(form::MainForm& form, std::int16_t lastFirstTrack);

}  // namespace talverk::editor
