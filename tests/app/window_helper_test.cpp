#include <signal.h>
#include <sys/wait.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "app/bindings/main_window.hpp"
#include "app/qt/qt_file_chooser.hpp"
#include "app/qt/qt_message_box.hpp"
#include "app/qt_virtual_pump.hpp"
#include "backends/port_backend.hpp"
#include "editor/setup_window.hpp"
#include "window_harness.hpp"

namespace talverk::app {
namespace {

using namespace std::chrono_literals;
using fakes::MessageBoxWatch;

const QString kHandedBack = QStringLiteral(
    "The port helper ended during the transfer; a fresh one handed the keyboard and mouse back.\n");

// The window over the built simulated helper, started through a script in a folder of its own
// that notes each helper's process and error output, so that a test can kill one as a crash
// would. The helper is a child of this process, as the window's is. `serve` stands in for the
// built helper where told.
class HelperWindow {
  public:
    explicit HelperWindow(const std::string& serve = "exec '" +
                                                     std::string(TALVERK_PORTD_SIM_PATH) +
                                                     "' \"$@\"") {
        std::ofstream(helper_.toStdString())
            << "#!/bin/sh\necho $$ >> '" << qPrintable(folder_.filePath("pids")) << "'\n{\n"
            << serve << "\n} 2>> '" << qPrintable(folder_.filePath("errors")) << "'\n";
        QFile::setPermissions(helper_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setup.StartUp();
        window.show();
    }

    QString panel(int number) {
        return window.findChild<QLabel*>(QStringLiteral("StatusBarPanel%1").arg(number))->text();
    }
    void press(const char* button) {
        QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
    }
    std::vector<pid_t> helpers() const {
        std::ifstream file(folder_.filePath("pids").toStdString());
        std::vector<pid_t> started;
        for (pid_t pid = 0; file >> pid;) {
            started.push_back(pid);
        }
        return started;
    }
    // Kills the helper started last and waits until it has ended, leaving it for the driver to
    // reap.
    void killHelper() {
        const pid_t pid = helpers().back();
        QCOMPARE(::kill(pid, SIGKILL), 0);
        siginfo_t ended{};
        while (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) != 0 &&
               errno == EINTR) {
        }
    }
    // What the helpers wrote to their error output.
    QByteArray errors() const {
        QFile file(folder_.filePath("errors"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The next helper cannot be started.
    void removeHelper() { QVERIFY(QFile::remove(helper_)); }

  private:
    QTemporaryDir folder_;
    QString helper_ = folder_.filePath(QStringLiteral("talverk-portd"));

  public:
    backends::ChosenDriver chosen =
        backends::ChooseDriver({.backend = backends::PortBackend::kSimulatedHelper,
                                .launch = {.helper = helper_.toStdString()}});
    link::PortDriver& driver = *chosen.driver;
    fakes::QtVirtualPump pump;
    QtFileChooser files;
    QtMessageBox messages;
    editor::SetupWindow setup{driver, pump, files, messages};
    MainWindow window{setup};
};

}  // namespace

class WindowHelperTest : public QObject {
    Q_OBJECT

  private slots:
    // Killed at a moment of the transfer's own clock: the fresh helper's hand-back is told in one
    // box with what is known of the reader, and the panels say the keyboard and mouse are back.
    void helperKilledDuringATransfer_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("killedAtMs");
        QTest::addColumn<QString>("reader");
        QTest::newRow("Read, in the frame")
            << QStringLiteral("ReadEEPROMCmdBtn") << 1300
            << QStringLiteral("The reader's settings were not read; the reader was not changed.");
        QTest::newRow("Write, taking the line")
            << QStringLiteral("WriteEEPROMCmdBtn") << 150
            << QStringLiteral("The reader was not written: it holds its settings as before.");
        QTest::newRow("Write, after the frame")
            << QStringLiteral("WriteEEPROMCmdBtn") << 3000
            << QStringLiteral("The reader confirmed the settings: it holds them now.");
    }

    void helperKilledDuringATransfer() {
        QFETCH(QString, button);
        QFETCH(int, killedAtMs);
        QFETCH(QString, reader);
        HelperWindow w;
        MessageBoxWatch boxes;
        w.pump.clock().postAfter(std::chrono::milliseconds(killedAtMs), [&w] { w.killHelper(); });

        w.press(qPrintable(button));

        QCOMPARE(boxes.texts, QStringList{kHandedBack + reader});
        QCOMPARE(w.panel(4), QStringLiteral("Enable"));
        QCOMPARE(w.panel(6), QStringLiteral("Enable"));
        QCOMPARE(w.helpers().size(), 2U);
        QVERIFY(w.errors().contains("handed the keyboard back for a helper that went away"));

        boxes.texts.clear();
        w.press(qPrintable(button));
        QVERIFY(w.panel(8).endsWith(QStringLiteral("EEPROM OK")));
        QCOMPARE(boxes.texts, QStringList{});
    }

    // With no fresh helper to hand them back, the panels keep saying the keyboard and mouse were
    // disabled, and the one box gives the way back by hand.
    void helperKilledDuringATransferAndNoneToHandBack() {
        HelperWindow w;
        MessageBoxWatch boxes;
        w.pump.clock().postAfter(1300ms, [&w] {
            w.killHelper();
            w.removeHelper();
        });

        w.press("ReadEEPROMCmdBtn");

        QCOMPARE(w.panel(4), QStringLiteral("Disable"));
        QCOMPARE(w.panel(6), QStringLiteral("Disable"));
        QCOMPARE(boxes.texts.size(), 1);
        const QString& text = boxes.texts.front();
        QVERIFY2(text.startsWith(QStringLiteral("The port helper ended during the transfer, and a "
                                                "fresh one could not hand the keyboard and mouse "
                                                "back: cannot start the port helper ")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("serio0/drvctl")));
        QVERIFY(text.endsWith(
            QStringLiteral("\nThe reader's settings were not read; the reader was not changed.")));
    }

    // A helper that cannot take the controller from the kernel: nothing is touched, and the box
    // gives its reason.
    void controllerThatCannotBeTakenSaysWhy() {
        HelperWindow w(
            "while read r; do case $r in begin) echo 'fail the port is held: why';; "
            "*) echo ok;; esac; done");
        MessageBoxWatch boxes;

        w.press("WriteEEPROMCmdBtn");

        QCOMPARE(w.panel(8), QStringLiteral("Program error."));
        QCOMPARE(w.panel(4), QString());
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("The port is held: why")});
    }

    // Killed between transfers: the next press starts a fresh helper before it touches the line,
    // and runs no hand-back for a controller nobody held.
    void helperKilledBetweenTransfers_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("status");
        QTest::newRow("Read") << QStringLiteral("ReadEEPROMCmdBtn")
                              << QStringLiteral("Read EEPROM OK");
        QTest::newRow("Write") << QStringLiteral("WriteEEPROMCmdBtn")
                               << QStringLiteral("Write EEPROM OK");
    }

    void helperKilledBetweenTransfers() {
        QFETCH(QString, button);
        QFETCH(QString, status);
        HelperWindow w;
        MessageBoxWatch boxes;
        w.killHelper();

        w.press(qPrintable(button));

        QCOMPARE(w.panel(8), status);
        QCOMPARE(boxes.texts, QStringList{});
        QCOMPARE(w.helpers().size(), 2U);
        QCOMPARE(w.errors(), QByteArray());
    }

    // A fresh helper that cannot be started: the line is left alone and the box says why.
    void helperKilledBetweenTransfersAndNoneToStart() {
        HelperWindow w;
        MessageBoxWatch boxes;
        w.killHelper();
        w.removeHelper();

        w.press("ReadEEPROMCmdBtn");

        QCOMPARE(w.panel(8), QStringLiteral("Program error."));
        QCOMPARE(w.panel(4), QString());
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.front().startsWith(QStringLiteral("Cannot start the port helper ")),
                 qPrintable(boxes.texts.front()));
    }
};

}  // namespace talverk::app

QTEST_MAIN(talverk::app::WindowHelperTest)
#include "window_helper_test.moc"
