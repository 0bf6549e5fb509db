#pragma once

#include "app/bindings/control_binding.hpp"
#include "app/bindings/status_bar_widget.hpp"
#include "form/status_panel_bar.hpp"

namespace talverk::app {

// The status bar; the user does nothing with it.
class StatusBarBinding final : public KindBinding<const form::StatusPanelBar, StatusBarWidget> {
  public:
    StatusBarBinding(const form::StatusPanelBar& bar, QWidget& parent);

  private:
    void showText() override;
};

}  // namespace talverk::app
