/*
 * Runs Qt's event loop one pass at a time, and makes timers whose ticks arrive during such passes.
 */
#include "app/qt/qt_event_pump.hpp"

#include <QCoreApplication>
#include <QEventLoop>

#include "app/qt/qt_one_shot_timer.hpp"

namespace talverk::app {

void QtEventPump::processPending() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Returns after one batch of events, so a caller waiting for a condition tests it again and calls
// once more.
void QtEventPump::waitForEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

std::unique_ptr<events::OneShotTimer> QtEventPump::createTimer() {
    return std::make_unique<QtOneShotTimer>();
}

}  // namespace talverk::app
