#include "app/option_radio.hpp"

#include <QMouseEvent>

namespace talverk::app {

OptionRadio::OptionRadio(form::OptionGroup& group, int index, QWidget* parent)
    : QRadioButton(parent), group_(group), index_(index) {
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        group_.select(index_);
        // A click on the selected option would clear it; the group has the last word.
        setChecked(group_[index_].selected());
    });
}

void OptionRadio::mouseReleaseEvent(QMouseEvent* event) {
    QRadioButton::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) {
        group_.releaseOver(index_);
    }
}

}  // namespace talverk::app
