#pragma once

#include "app/bindings/control_binding.hpp"
#include "app/bindings/key_box_edit.hpp"
#include "events/event_pump.hpp"
#include "form/key_box.hpp"

namespace talverk::app {

// A key box; the edit hands every key but its way out, every double-click and focus event to the
// model itself. Its tool tip tells the way out.
class KeyBoxBinding final : public KindBinding<form::KeyBox, KeyBoxEdit> {
  public:
    // `pump` must outlive the widget.
    KeyBoxBinding(form::KeyBox& box, QWidget& parent, events::EventPump& pump);

  private:
    void showText() override;
    QString toolTipShown(QString toolTip) const override;
};

}  // namespace talverk::app
