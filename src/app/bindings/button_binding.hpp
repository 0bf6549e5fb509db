#pragma once

#include <QPushButton>
#include <functional>

#include "app/bindings/control_binding.hpp"
#include "form/command_button.hpp"

namespace talverk::app {

// A command button; a click goes to `press`, which clicks the model.
class ButtonBinding final : public KindBinding<form::CommandButton, QPushButton> {
  public:
    using Press = std::function<void(form::CommandButton& button)>;

    ButtonBinding(form::CommandButton& button, QWidget& parent, Press press);

  private:
    void showCaption() override;
};

}  // namespace talverk::app
