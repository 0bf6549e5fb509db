/*
 * Shows a label's caption in a QLabel.
 */
#include "app/bindings/label_binding.hpp"

#include "app/bindings/model_text.hpp"

namespace talverk::app {

LabelBinding::LabelBinding(const form::Label& label, QWidget& parent)
    : KindBinding(label, *new QLabel(&parent)) {}

void LabelBinding::showCaption() {
    view().setText(Shown(model().caption()));
    // Without a catalogue width, the label is resized to fit each new caption.
    if (model().row().place.width == 0) {
        view().adjustSize();
    }
}

}  // namespace talverk::app
