/*
 * Brings the image and the controls into a consistent state from two sides: one function copies
 * the key buffers and held keys into the image, the other corrects half-finished choices in the
 * form.
 */
#include "editor/controls_to_image.hpp"

#include <algorithm>

#include "image/layout.hpp"

namespace talverk::editor {

void ControlsToImage(image::ConfigImage& image, keys::KeySequences& sequences) {
    for (image::Sequence sequence : image::kAllSequences) {
        keys::SequenceBuffer& buffer = sequences.buffer(sequence);
        std::ranges::copy(buffer.bytes, image::SequenceBytes(image, sequence).begin());
        // Only the cursor is reset; the bytes stay in the buffer.
        buffer.cursor = 0;
    }
    image::Set(image, image::kCRCode, sequences.CRCodeValue());
    image::Set(image, image::kExpDateSeparator, sequences.SeparatorValue());
}

// Changes controls only and takes no image. The test for 0 or less covers the blank item and
// negative positions alike.
void PreWriteConsistency(form::MainForm& form, std::int16_t lastFirstTrack) {
    if (form.FieldOrderCombo[0].position() <= 0) {
        form.FieldOutputCheck.setChecked(false);
    }
    if (form.TKOrderCombo[0].position() <= 0) {
        form.TKOrderCombo[0].setPosition(lastFirstTrack);
        form.TKOrderCombo[1].setEnabled(true);
        form.TKOrderCombo[2].setEnabled(true);
    }
    for (std::size_t row = 0; row < form::kBlockCount; ++row) {
        if (form.BlockCombo[row].position() <= 0 || form.StartText[row].text().empty() ||
            form.EndText[row].text().empty()) {
            form.BlockOutputOrderCheck[row].setChecked(false);
        }
    }
}

}  // namespace talverk::editor
