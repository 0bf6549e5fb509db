/*
 * Shows a form label as a QLabel child of the parent, refitted to its caption when the row's width
 * is 0.
 */
#include "app/label_binding.hpp"

#include "app/model_text.hpp"

namespace talverk::app {

LabelBinding::LabelBinding(const form::Label& label, QWidget& parent)
    : KindBinding(label, *new QLabel(&parent)) {}

void LabelBinding::showCaption() {
    view().setText(Shown(model().caption()));
    if (model().row().place.width == 0) {
        view().adjustSize();
    }
}

}  // namespace talverk::app
