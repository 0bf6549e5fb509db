/*
 * Passes each timeout of the QTimer on to the tick handler set at that moment.
 */
#include "app/qt/qt_one_shot_timer.hpp"

namespace talverk::app {

QtOneShotTimer::QtOneShotTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    // The handler is looked up at the timeout, so it can be set after construction; without one a
    // tick does nothing.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (handler_) {
            handler_();
        }
    });
}

}  // namespace talverk::app
