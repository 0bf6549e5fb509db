/*
 * Passes each text from the key subsystem straight to the window control that displays it, keeping
 * nothing itself.
 */
#include "editor/form_key_texts.hpp"

#include "editor/sequence_controls.hpp"

namespace talverk::editor {

using image::Sequence;

void FormKeyTexts::showSequence(Sequence sequence, std::string_view text) {
    SequenceBox(form_, sequence).setText(text);
}

// Every field other than kCRCode lands in the separator box, so another held key would need its
// own branch.
void FormKeyTexts::showHeldKey(keys::HeldKey field, std::string_view text) {
    (field == keys::HeldKey::kCRCode ? form_.CRCodeText : form_.ExpDateSeparatorText).setText(text);
}

void FormKeyTexts::showSendKey(std::string_view text) {
    form_.SetKeyText.setText(text);
}

void FormKeyTexts::showKeyEntryMode(bool altMode) {
    form_.CountryCombo.setEnabled(!altMode);
}

}  // namespace talverk::editor
