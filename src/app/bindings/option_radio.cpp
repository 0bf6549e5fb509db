#include "app/bindings/option_radio.hpp"

#include <QMouseEvent>

namespace talverk::app {

OptionRadio::OptionRadio(form::OptionButton& option, QWidget* parent)
    : QRadioButton(parent), option_(option) {
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        option_.select();
        // A click on the selected option would clear it; the group has the last word.
        setChecked(option_.selected());
    });
}

void OptionRadio::mouseReleaseEvent(QMouseEvent* event) {
    QRadioButton::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) {
        option_.mouseButtonReleased();
    }
}

}  // namespace talverk::app
