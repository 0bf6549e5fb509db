#include "app/bindings/check_box_binding.hpp"

#include "app/bindings/model_text.hpp"

namespace talverk::app {

CheckBoxBinding::CheckBoxBinding(form::CheckBox& box, QWidget& parent)
    : KindBinding(box, *new QCheckBox(&parent)) {
    // A toggle, not only a click: assistive technology's Toggle action sets the box without one.
    forwardValue(&QCheckBox::toggled, &form::CheckBox::setChecked);
}

void CheckBoxBinding::showValue() {
    view().setChecked(model().checked());
}

void CheckBoxBinding::showCaption() {
    view().setText(FromUtf8(model().caption()));
}

}  // namespace talverk::app
