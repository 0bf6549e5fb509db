#pragma once

#include <QLineEdit>

#include "app/qt/repeat_release_filter.hpp"
#include "events/event_pump.hpp"
#include "form/key_box.hpp"

namespace talverk::app {

// The widget of a key box: read-only, grey, without a context menu, and every key goes to the
// model instead of being typed, Tab, Shift+Tab, Alt combinations and the Menu key included.
// Auto-repeat arrives as presses only.
class KeyBoxEdit final : public QLineEdit {
  public:
    // `pump` times the wait for a repeat's press and must outlive the widget.
    KeyBoxEdit(form::KeyBox& box, events::EventPump& pump, QWidget* parent);

  protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void key(const QKeyEvent& key);

    form::KeyBox& box_;
    RepeatReleaseFilter releases_;
};

}  // namespace talverk::app
