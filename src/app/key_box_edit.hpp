#pragma once

#include <QLineEdit>

#include "form/key_box.hpp"

namespace talverk::app {

// The widget of a key box: read-only, grey, and every key goes to the model instead of being
// typed, Tab, Shift+Tab and Alt combinations included. Auto-repeat arrives as presses only.
class KeyBoxEdit final : public QLineEdit {
  public:
    KeyBoxEdit(form::KeyBox& box, QWidget* parent);

  protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    form::KeyBox& box_;
};

}  // namespace talverk::app
