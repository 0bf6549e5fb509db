// The window's real event pump and its timers, on real time: intervals are kept short and only
// their lower bounds are checked, never how fast anything runs.
#include "app/qt/qt_event_pump.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtTest>
#include <chrono>
#include <memory>
#include <vector>

namespace talverk::app {
namespace {

using namespace std::chrono_literals;

// A spinning wait would take thousands of passes over a few tens of milliseconds; a blocking one
// wakes for the tick and the odd event of the platform's own.
constexpr int kMostPassesOfABlockingWait = 10;

}  // namespace

class QtEventPumpTest : public QObject {
    Q_OBJECT

    QtEventPump pump_;

    std::unique_ptr<events::OneShotTimer> timer(std::chrono::milliseconds interval,
                                                events::OneShotTimer::TickHandler handler) {
        std::unique_ptr<events::OneShotTimer> made = pump_.createTimer();
        made->setInterval(interval);
        made->setTickHandler(std::move(handler));
        return made;
    }

    // Waits until `done` holds; returns the waits it took.
    int waitUntil(const bool& done) {
        int passes = 0;
        while (!done) {
            pump_.waitForEvents();
            ++passes;
        }
        return passes;
    }

  private slots:
    void init() {
        // What the platform left pending would wake the first wait.
        pump_.processPending();
    }

    void waitReturnsOnceATickWasProcessedAndBlocksMeanwhile() {
        int ticks = 0;
        bool ticked = false;
        auto once = timer(40ms, [&] {
            ++ticks;
            ticked = true;
        });
        QCOMPARE(once->interval(), 40ms);
        once->start();
        QVERIFY(once->isActive());

        const int passes = waitUntil(ticked);
        QVERIFY2(passes <= kMostPassesOfABlockingWait, qPrintable(QString::number(passes)));
        QVERIFY(!once->isActive());

        // A single shot: a sentinel twice as long sees no second tick.
        bool later = false;
        auto sentinel = timer(80ms, [&] { later = true; });
        sentinel->start();
        waitUntil(later);
        QCOMPARE(ticks, 1);
    }

    void stoppedTimerNeverTicks() {
        bool stoppedTicked = false;
        auto stopped = timer(10ms, [&] { stoppedTicked = true; });
        stopped->start();
        stopped->stop();
        QVERIFY(!stopped->isActive());

        bool sentinelTicked = false;
        auto sentinel = timer(60ms, [&] { sentinelTicked = true; });
        sentinel->start();
        waitUntil(sentinelTicked);
        QVERIFY(!stoppedTicked);
    }

    void restartedTimerTicksAfterItsFullInterval() {
        QElapsedTimer sinceRestart;
        qint64 tickedAfter = -1;
        int ticks = 0;
        auto restarted = timer(200ms, [&] {
            ++ticks;
            tickedAfter = sinceRestart.elapsed();
        });
        restarted->start();

        bool halfway = false;
        auto half = timer(60ms, [&] { halfway = true; });
        half->start();
        waitUntil(halfway);
        QCOMPARE(ticks, 0);
        sinceRestart.start();
        restarted->start();

        bool done = false;
        auto sentinel = timer(400ms, [&] { done = true; });
        sentinel->start();
        waitUntil(done);
        QCOMPARE(ticks, 1);
        QVERIFY2(tickedAfter >= 200, qPrintable(QString::number(tickedAfter)));
    }

    // A tick handler that waits itself, as a transfer started from a click does: the inner wait
    // sees its own timer, and the outer one returns after the handler.
    void nestedWaitsEachSeeTheirTick() {
        std::vector<int> order;
        bool innerTicked = false;
        auto inner = timer(20ms, [&] {
            order.push_back(2);
            innerTicked = true;
        });
        bool outerDone = false;
        auto outer = timer(10ms, [&] {
            order.push_back(1);
            inner->start();
            const int passes = waitUntil(innerTicked);
            QVERIFY(passes <= kMostPassesOfABlockingWait);
            order.push_back(3);
            outerDone = true;
        });
        outer->start();
        QVERIFY(waitUntil(outerDone) <= kMostPassesOfABlockingWait);
        QCOMPARE(order, (std::vector<int>{1, 2, 3}));
    }
};

}  // namespace talverk::app

QTEST_MAIN(talverk::app::QtEventPumpTest)
#include "qt_event_pump_test.moc"
