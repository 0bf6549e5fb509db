/*
 * Passes a push button's clicks, with the model button, to the `press` callback, and shows the
 * model's caption with its access key.
 */
#include "app/bindings/button_binding.hpp"

#include "app/bindings/model_text.hpp"
#include "form/control_names.hpp"

namespace talverk::app {

ButtonBinding::ButtonBinding(form::CommandButton& button, QWidget& parent, Press press)
    : KindBinding(button, *new QPushButton(&parent)) {
    connect(&QPushButton::clicked, [&button, press = std::move(press)] { press(button); });
}

void ButtonBinding::showCaption() {
    view().setText(FromUtf8(form::WithAccessKey(model().row(), model().caption())));
}

}  // namespace talverk::app
