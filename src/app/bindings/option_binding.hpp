#pragma once

#include "app/bindings/control_binding.hpp"
#include "app/bindings/option_radio.hpp"
#include "form/option_group.hpp"

namespace talverk::app {

// One option button of a group; the radio button hands clicks and releases to the group itself.
class OptionBinding final : public KindBinding<form::OptionButton, OptionRadio> {
  public:
    OptionBinding(form::OptionButton& option, QWidget& parent);

  private:
    void showValue() override;
    void showCaption() override;
};

}  // namespace talverk::app
