#pragma once

#include "app/bindings/control_binding.hpp"
#include "app/bindings/drop_down_box.hpp"
#include "form/drop_down_list.hpp"

namespace talverk::app {

// A drop-down list; the user's pick sets the model's position.
class DropDownListBinding final : public KindBinding<form::DropDownList, DropDownBox> {
  public:
    DropDownListBinding(form::DropDownList& list, QWidget& parent);

  private:
    void showValue() override;
    void showItems() override;
};

}  // namespace talverk::app
