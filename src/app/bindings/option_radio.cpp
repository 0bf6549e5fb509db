/*
 * Keeps a radio button in step with its option in the model. A click or an outside toggle runs
 * select, which asks the model first and then shows what the model answers. Showing a selected
 * option also hands the group's tab stop to it.
 */
#include "app/bindings/option_radio.hpp"

#include <QMouseEvent>
#include <algorithm>

namespace talverk::app {

OptionRadio::OptionRadio(form::OptionButton& option, QWidget* parent)
    : QRadioButton(parent), option_(option) {
    // Until an option is checked, the one with index 0 takes Tab and the others take focus by
    // click only.
    setFocusPolicy(option.row().index == 0 ? Qt::StrongFocus : Qt::ClickFocus);
    connect(this, &QAbstractButton::clicked, this, &OptionRadio::select);
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked) {
            select();
        }
    });
}

void OptionRadio::select() {
    option_.select();
    show(option_.selected());
}

void OptionRadio::show(bool selected) {
    // An exclusive button that is checked refuses to be cleared.
    setAutoExclusive(false);
    // Checking emits toggled, which enters select again; once the model reports the option
    // selected, the nested setChecked changes nothing and the round ends.
    setChecked(selected);
    setAutoExclusive(true);
    if (selected) {
        makeSelectedTheStop();
    }
}

void OptionRadio::makeSelectedTheStop() {
    const auto group = parentWidget()->findChildren<OptionRadio*>(Qt::FindDirectChildrenOnly);
    // With none checked the focus policies stay as they are; otherwise no option would be left for
    // Tab to reach.
    if (std::ranges::none_of(group, [](const OptionRadio* other) { return other->isChecked(); })) {
        return;
    }
    for (OptionRadio* other : group) {
        other->setFocusPolicy(other->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void OptionRadio::focusInEvent(QFocusEvent* event) {
    // Qt makes the option that has the focus the group's stop.
    QRadioButton::focusInEvent(event);
    makeSelectedTheStop();
}

void OptionRadio::mouseReleaseEvent(QMouseEvent* event) {
    QRadioButton::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) {
        option_.mouseButtonReleased();
    }
}

}  // namespace talverk::app
