#pragma once

#include <QRadioButton>

#include "form/option_group.hpp"

namespace talverk::app {

// One option button of a group. The group decides which is selected, so the widget never toggles
// itself; a release of the mouse over it reaches the group after the click.
class OptionRadio final : public QRadioButton {
  public:
    OptionRadio(form::OptionButton& option, QWidget* parent);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    form::OptionButton& option_;
};

}  // namespace talverk::app
