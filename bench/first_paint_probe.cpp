/*
 * Filters the events of the whole application for the first paint of a top-level widget, lets that
 * event through and reports from a zero timer. The report prints the steady-clock time, from which
 * a parent process can subtract its own start reading, then runs the optional callback and quits.
 */
#include "first_paint_probe.hpp"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace talverk::bench {
namespace {

class FirstPaintProbe final : public QObject {
  public:
    FirstPaintProbe(std::function<void(QWidget&)> andThen, QObject* parent)
        : QObject(parent), andThen_(std::move(andThen)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            // Set before the timer fires, so later paints, even of other windows, queue no second
            // report.
            seen_ = true;
            // The window's children are painted and the backing store flushed in this same pass;
            // a zero timer fires once all of it is done.
            QTimer::singleShot(0, this, [this, window = QPointer(static_cast<QWidget*>(watched))] {
                report(*window);
            });
        }
        // True would swallow the paint event and leave the widget undrawn.
        return false;
    }

  private:
    void report(QWidget& window) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("painted %lld %s\n",
                    static_cast<long long>(std::chrono::nanoseconds(now).count()),
                    qPrintable(QGuiApplication::platformName()));
        std::fflush(stdout);
        if (andThen_) {
            andThen_(window);
        }
        QCoreApplication::quit();
    }

    std::function<void(QWidget&)> andThen_;
    bool seen_ = false;
};

}  // namespace

void ReportFirstPaint(std::function<void(QWidget& window)> andThen) {
    QCoreApplication* application = QCoreApplication::instance();
    // The application owns the probe as its parent and must already exist here.
    application->installEventFilter(new FirstPaintProbe(std::move(andThen), application));
}

}  // namespace talverk::bench
