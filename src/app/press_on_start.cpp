/*
 * Clicks the button named in TALVERK_SETUP_PRESS from a zero timer that dies with the window; an
 * empty or unknown name presses nothing.
 */
#include "app/press_on_start.hpp"

#include <QAbstractButton>
#include <QTimer>

namespace talverk::app {

void PressOnStart(QWidget& window) {
    const QString name = qEnvironmentVariable("TALVERK_SETUP_PRESS");
    if (name.isEmpty()) {
        return;
    }
    QTimer::singleShot(0, &window, [&window, name] {
        if (auto* button = window.findChild<QAbstractButton*>(name)) {
            button->click();
        }
    });
}

}  // namespace talverk::app
