#include "app/instance/close_signals.hpp"

#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QtTest>
#include <csignal>
#include <optional>

namespace talverk::app {

class CloseSignalsTest : public QObject {
    Q_OBJECT

  private slots:
    void aSignalAsksForOneCloseFromTheEventLoop() {
        int closes = 0;
        const CloseSignals handling([&closes] { ++closes; });
        std::raise(SIGTERM);
        std::raise(SIGHUP);
        QCOMPARE(closes, 0);
        QCoreApplication::processEvents();
        QCOMPARE(closes, 1);
    }

    // A handler may still be running on another thread while the main thread takes the handling
    // down; what it writes then must land neither in a descriptor opened since nor in a request
    // to the next handling.
    void aSignalCaughtOnTheWayOutGoesNowhereElse() {
        int closes = 0;
        std::optional<CloseSignals> first(std::in_place, [&closes] { ++closes; });
        struct sigaction installed {};
        sigaction(SIGTERM, nullptr, &installed);
        first.reset();

        QTemporaryFile opened;
        QVERIFY(opened.open());
        installed.sa_handler(SIGTERM);
        QCOMPARE(opened.size(), 0);

        const CloseSignals next([&closes] { ++closes; });
        QCoreApplication::processEvents();
        QCOMPARE(closes, 0);
    }
};

}  // namespace talverk::app

QTEST_MAIN(talverk::app::CloseSignalsTest)
#include "close_signals_test.moc"
