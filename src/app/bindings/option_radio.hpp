#pragma once

#include <QRadioButton>

#include "form/option_group.hpp"

namespace talverk::app {

// One option button of a group, a radio button exclusive among its frame's. The group decides
// which is selected, so a click never checks the widget itself; a release of the mouse over it
// reaches the group after the click, and a toggle that comes without a click (assistive
// technology's Toggle action) selects it as a click does. The group is one tab stop, its selected
// option (or the first while none is), and the arrow keys move within it.
class OptionRadio final : public QRadioButton {
  public:
    OptionRadio(form::OptionButton& option, QWidget* parent);

    // Checks or clears the widget as the group says, and makes the group's tab stop follow.
    void show(bool selected);

  protected:
    void nextCheckState() override {}
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void select();
    void makeSelectedTheStop();

    form::OptionButton& option_;
};

}  // namespace talverk::app
