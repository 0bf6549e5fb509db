#pragma once

#include <QGroupBox>

#include "app/bindings/control_binding.hpp"

namespace talverk::app {

// A frame: its caption as the title of the box that holds its controls.
class FrameBinding final : public KindBinding<const form::Frame, QGroupBox> {
  public:
    FrameBinding(const form::Frame& frame, QWidget& parent);

  private:
    void showCaption() override;
};

}  // namespace talverk::app
