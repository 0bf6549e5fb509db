/*
 * Runs the setup programs' start-up code inside the test process and checks how a start ends when
 * the lock file is already taken, then the desktop name and the built-in icons. The tests of a
 * start put the lock in a temporary folder and take it themselves, as a bare lock or as a running
 * instance. They then construct a SecondStart, which calls RunSetupProgram with standard error
 * redirected to a file and keeps the exit code, the text and whether a driver was asked for. The
 * lock must be held before that construction, since the whole start happens in the constructor.
 */
#include "app/setup_program.hpp"

#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/hardware_setup_program.hpp"
#include "app/instance/front_requests.hpp"
#include "app/instance/single_instance.hpp"
#include "app/simulated_setup_program.hpp"
#include "link/controller_lock.hpp"

namespace talverk::app {
namespace {

// What reaches standard error while it lives.
class StandardErrorCapture {
  public:
    // Text buffered earlier is flushed first so that it stays out of the file. If the file cannot
    // be opened, `saved_` stays -1, nothing is redirected and text() comes back empty.
    StandardErrorCapture() {
        std::fflush(stderr);
        if (file_.open()) {
            saved_ = ::dup(STDERR_FILENO);
            ::dup2(file_.handle(), STDERR_FILENO);
        }
    }
    // A copy would restore and close the same saved descriptor a second time.
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    ~StandardErrorCapture() { restore(); }

    // Ends the capture before reading, so later output goes to the real standard error. The
    // redirected descriptor shared the file's offset, which writing left at the end, hence the
    // seek to 0.
    QString text() {
        restore();
        file_.seek(0);
        return QString::fromUtf8(file_.readAll());
    }

  private:
    void restore() {
        if (saved_ < 0) {
            return;
        }
        // Both buffers must empty while descriptor 2 still leads to the file, or the last text
        // would miss the capture.
        std::cerr.flush();
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        // Makes a second call do nothing: text() restores first, then the destructor calls again.
        saved_ = -1;
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

// A second start of `program` under a lock of the test's own; it must end without making a driver.
struct SecondStart {
    // Takes the program by value, so replacing makeDriver leaves the caller's copy as it was.
    explicit SecondStart(SetupProgram program) {
        program.makeDriver = [this] {
            driverMade = true;
            return std::unique_ptr<link::PortDriver>();
        };
        int argc = 1;
        // The same name serves both programs, yet the simulated one is expected to report as
        // talverk-setup-sim, so its message prefix does not come from argv.
        char name[] = "talverk-setup";
        char* argv[] = {name, nullptr};
        StandardErrorCapture capture;
        result = RunSetupProgram(argc, argv, program);
        standardError = capture.text();
    }

    // Neither 0 nor 1, the two exit codes the tests expect.
    int result = -1;
    QString standardError;
    bool driverMade = false;
};

// Keeps the test off the lock of an installed program. `folder` must outlive the returned
// program's use, as its destructor deletes the directory.
SetupProgram InFolder(SetupProgram program, const QTemporaryDir& folder) {
    program.lockPath = folder.filePath(QStringLiteral("window.lock")).toStdString();
    return program;
}

}  // namespace

class SetupProgramTest : public QObject {
    Q_OBJECT

  private slots:
    // %1 stays open here because the lock path differs with each run's temporary folder; the test
    // fills it in.
    void aStartWhileTheLockIsHeldElsewhereSaysWhyAndEnds_data() {
        QTest::addColumn<bool>("simulated");
        QTest::addColumn<QString>("line");
        QTest::newRow("talverk-setup")
            << false
            << QStringLiteral(
                   "talverk-setup: the keyboard controller is in use by another program, such as "
                   "talverk-cli read or write or another user's talverk-setup (it holds %1)\n");
        QTest::newRow("talverk-setup-sim")
            << true
            << QStringLiteral(
                   "talverk-setup-sim: another user's talverk-setup-sim is running on "
                   "this machine (it holds %1)\n");
    }
    void aStartWhileTheLockIsHeldElsewhereSaysWhyAndEnds() {
        QFETCH(bool, simulated);
        QFETCH(QString, line);
        const QTemporaryDir folder;
        const SetupProgram program =
            InFolder(simulated ? SimulatedSetupProgram() : HardwareSetupProgram(), folder);
        const link::ControllerLock transfer(program.lockPath);
        QVERIFY(transfer.held());

        const SecondStart start(program);
        // Compares the whole text, so one stray warning on standard error fails the test too.
        QCOMPARE(start.standardError, line.arg(QString::fromStdString(program.lockPath)));
        QCOMPARE(start.result, 1);
        QVERIFY(!start.driverMade);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void aSecondStartBringsTheRunningWindowToTheFront() {
        const QTemporaryDir folder;
        const SetupProgram program = InFolder(SimulatedSetupProgram(), folder);
        const SingleInstance running(program.lockPath);
        QCOMPARE(running.start(), SingleInstance::Start::kFirst);
        QWidget window;
        QWidget other;
        window.show();
        other.show();
        // Gives the focus away first; were `window` already active, the last check would pass
        // without any request.
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        // Declared after `window`, which it refers to, and so destroyed before it.
        const FrontRequests requests(running.frontRequests(), window);
        // The offscreen platform cannot raise a window and says so; on X the window comes to the
        // front through the server.
        if (QGuiApplication::platformName() == u"offscreen") {
            // Qt also fails a test whose ignored message never comes, so this is set on the
            // offscreen platform alone.
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        }

        const SecondStart start(program);
        QCOMPARE(start.standardError,
                 QStringLiteral("talverk-setup-sim: already running; its window comes to the "
                                "front\n"));
        QCOMPARE(start.result, 0);
        QVERIFY(!start.driverMade);
        QTRY_VERIFY(window.isActiveWindow());
    }

    void aWindowIsNamedForItsMenuEntryAndShowsItsIcon_data() {
        QTest::addColumn<bool>("simulated");
        QTest::addColumn<QString>("desktopFileName");
        QTest::newRow("talverk-setup") << false << QStringLiteral("org.talverk.setup");
        QTest::newRow("talverk-setup-sim") << true << QStringLiteral("org.talverk.setup.sim");
    }
    void aWindowIsNamedForItsMenuEntryAndShowsItsIcon() {
        QFETCH(bool, simulated);
        QFETCH(QString, desktopFileName);
        // Changes application-wide state, so the second row has to replace the name the first one
        // left.
        SetDesktopIdentity(simulated ? SimulatedSetupProgram() : HardwareSetupProgram());

        QCOMPARE(QGuiApplication::desktopFileName(), desktopFileName);
        QVERIFY2(
            QFileInfo::exists(QStringLiteral(TALVERK_DATA_DIR "/%1.desktop").arg(desktopFileName)),
            "no menu entry of that name");
        // Drawn from the icon built in: no icon theme here has it.
        const QWidget window;
        QVERIFY(!window.windowIcon().pixmap(32).isNull());
    }

    // The built-in icon is the menu entries' SVG drawn beforehand: a changed SVG needs them drawn
    // again. Another Qt may smooth edges a little differently, hence the tolerance.
    void theBuiltInIconIsTheMenuEntrysIconDrawn() {
        const QIcon drawn(QStringLiteral(TALVERK_DATA_DIR "/org.talverk.setup.svg"));
        for (const int size : kProgramIconSizes) {
            const QImage built =
                QImage(ProgramIconFile(size)).convertToFormat(QImage::Format_ARGB32);
            const QImage fresh =
                drawn.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            // A file that fails to load gives an empty image, which stops here before the loops
            // read pixels outside it.
            QCOMPARE(built.size(), QSize(size, size));
            QCOMPARE(fresh.size(), built.size());
            int worst = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QRgb a = built.pixel(x, y);
                    const QRgb b = fresh.pixel(x, y);
                    // Keeps the largest difference in a single channel, not a sum: red 10 against
                    // 12 and blue 30 against 60 give 30, which is over the limit of 24.
                    worst = std::max(
                        {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                }
            }
            QVERIFY2(
                worst <= 24,
                qPrintable(QStringLiteral("%1 px: a channel differs by %2").arg(size).arg(worst)));
        }
    }
};

}  // namespace talverk::app

QTEST_MAIN(talverk::app::SetupProgramTest)
#include "setup_program_test.moc"
