#include "app/setup_program.hpp"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "link/controller_lock.hpp"

namespace talverk::app {

class SetupProgramTest : public QObject {
    Q_OBJECT

  private slots:
    void aSecondInstanceEndsAtOnceWithoutAWindow() {
        const QTemporaryDir folder;
        const std::filesystem::path lockPath =
            folder.filePath(QStringLiteral("lock")).toStdString();
        const link::ControllerLock running(lockPath);
        QVERIFY(running.held());

        bool driverMade = false;
        int argc = 1;
        char name[] = "talverk-setup";
        char* argv[] = {name, nullptr};
        const int result = RunSetupProgram(
            argc, argv, {.lockPath = lockPath, .captionSuffix = {}, .makeDriver = [&driverMade] {
                             driverMade = true;
                             return std::unique_ptr<link::PortDriver>();
                         }});
        QCOMPARE(result, 0);
        QVERIFY(!driverMade);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
};

}  // namespace talverk::app

QTEST_MAIN(talverk::app::SetupProgramTest)
#include "setup_program_test.moc"
