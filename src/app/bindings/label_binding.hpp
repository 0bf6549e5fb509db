#pragma once

#include <QLabel>

#include "app/bindings/control_binding.hpp"

namespace talverk::app {

// A label; one without a width in the catalogue takes that of its caption.
class LabelBinding final : public KindBinding<const form::Label, QLabel> {
  public:
    LabelBinding(const form::Label& label, QWidget& parent);

  private:
    void showCaption() override;
};

}  // namespace talverk::app
