#pragma once

#include <QLineEdit>

#include "app/qt/repeat_release_filter.hpp"
#include "events/event_pump.hpp"
#include "form/key_box.hpp"

namespace talverk::app {

// The widget of a key box: read-only, grey, without a context menu, and every key goes to the
// model instead of being typed, Tab, Shift+Tab, Alt combinations and the Menu key included, but
// Page Down and Page Up alone, which move the focus to the next or previous control: no reader
// sequence can hold them (the reader's key table has no navigation keys), and pressed alone
// they would only empty the box, as Delete or a double-click still do. Auto-repeat arrives as
// presses only.
class KeyBoxEdit final : public QLineEdit {
  public:
    // What the box's tool tip adds.
    static constexpr const char* kWayOut = "Page Down or Page Up leaves it.";

    // `pump` times the wait for a repeat's press and must outlive the widget.
    KeyBoxEdit(form::KeyBox& box, events::EventPump& pump, QWidget* parent);

  protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void key(const QKeyEvent& key);
    // Moves the focus on for the box's way out; false for any other key.
    bool leave(const QKeyEvent& key);

    form::KeyBox& box_;
    RepeatReleaseFilter releases_;
};

}  // namespace talverk::app
