/*
 * Shows the model's selection through OptionRadio::show, which also moves the group's tab stop;
 * the constructor makes the radio button under the given parent.
 */
#include "app/bindings/option_binding.hpp"

#include "app/bindings/model_text.hpp"

namespace talverk::app {

OptionBinding::OptionBinding(form::OptionButton& option, QWidget& parent)
    : KindBinding(option, *new OptionRadio(option, &parent)) {}

void OptionBinding::showValue() {
    view().show(model().selected());
}

void OptionBinding::showCaption() {
    view().setText(FromUtf8(model().caption()));
}

}  // namespace talverk::app
