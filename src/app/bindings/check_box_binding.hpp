#pragma once

#include <QCheckBox>

#include "app/bindings/control_binding.hpp"
#include "form/check_box.hpp"

namespace talverk::app {

// A check box; a click or a toggle sets the model, whose handler has the last word on the check
// mark.
class CheckBoxBinding final : public KindBinding<form::CheckBox, QCheckBox> {
  public:
    CheckBoxBinding(form::CheckBox& box, QWidget& parent);

  private:
    void showValue() override;
    void showCaption() override;
};

}  // namespace talverk::app
