/*
 * Drives the main window through its buttons and checks how it treats settings files, and
 * transfers whose driver cannot start. A file test prepares a temporary folder, queues the answer
 * to the file dialog, clicks, then reads the status panels, the caught message boxes or the saved
 * bytes. The answer has to be queued before the click, which does not return until the dialog
 * closes. File tests run on the shared harness with its simulated controller; the transfer test
 * assembles its window by hand to give it a helper that does not exist.
 */
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>

#include "app/bindings/main_window.hpp"
#include "app/qt/qt_file_chooser.hpp"
#include "app/qt/qt_message_box.hpp"
#include "app/qt_virtual_pump.hpp"
#include "backends/port_backend.hpp"
#include "editor/setup_window.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "support/files_as_nobody.hpp"
#include "window_harness.hpp"

namespace talverk::app {
namespace {

using Harness = fakes::WindowHarness<fakes::QtVirtualPump>;
using fakes::AnswerFileDialog;
using fakes::MessageBoxWatch;

using Byte = std::pair<std::size_t, std::uint8_t>;

// `image`, the factory settings unless told, with `bytes` changed.
image::ConfigImage Edited(std::initializer_list<Byte> bytes,
                          image::ConfigImage image = image::FactoryImage()) {
    // Applied in order, so a later pair for the same position wins. Positions have to lie inside
    // the image.
    for (const auto& [at, value] : bytes) {
        image[at] = value;
    }
    return image;
}

QByteArray Bytes(const image::ConfigImage& image) {
    // The explicit size keeps a zero byte from ending the copy.
    return {reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image::kImageSize)};
}

// Works on its own copy, so the caller's image keeps its old checksum. With the checksum sound, a
// load that stops does so over the values.
QByteArray SoundFile(image::ConfigImage image) {
    image::ComputeChecksum(image);
    return Bytes(image);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, which then fails the comparison with the
    // expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failing check returns from this function only: the test is marked failed but its caller
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void Click(Harness& h, const char* button, const QString& answer) {
    // The queued answer fires in the event loop that the modal dialog runs inside the click. An
    // empty answer cancels the dialog.
    AnswerFileDialog(answer);
    QTest::mouseClick(&h.find<QPushButton>(button), Qt::LeftButton);
}

// Files are opened as a user other than root would open them: root reads and writes past every
// permission otherwise.
using AsOrdinaryUser = testing_support::FilesAsNobody;

}  // namespace

// Qt Test runs each private slot as a test, once for each row added by the slot of the same name
// ending in _data. The names given to QFETCH have to match the columns added there.
class WindowFilesTest : public QObject {
    Q_OBJECT

  private slots:
    // A file the window stops showing at a value no control can show, loaded after a file with
    // other key sequences and saved unedited, comes back byte for byte.
    void loadThenSaveAfterADataErrorGivesTheFileBack_data() {
        QTest::addColumn<QByteArray>("file");
        // TK1 prefix [SHF]A, postamble [Ctl]C, carriage-return code [ENT].
        const std::initializer_list<Byte> keys{
            {6, 0x12}, {7, 0x1C}, {84, 0x14}, {85, 0x21}, {93, 0x5A}};
        // The inner call puts the key sequences into the factory image, then the outer one sets
        // byte 4 to 0x0B, which is 11.
        QTest::newRow("country 11") << SoundFile(Edited({{4, 0x0B}}, Edited(keys)));

        // Past the stop: a separator, send control "Any Key", field output on without a first
        // field (which showing would switch off), raw data, the unchecked tail.
        QTest::newRow("block format 5") << SoundFile(Edited(
            {{50, 5}, {51, 3}, {52, 9}, {90, 0x27}, {94, 0xC8}, {95, 0x49}, {97, 1}, {110, 0x5A}},
            Edited(keys)));

        // The fixed seed gives the same bytes on every run. The test expects a data error from
        // this row, so the noise must not vary.
        std::mt19937 random(2026);
        image::ConfigImage noise{};
        for (std::uint8_t& byte : noise) {
            // Keeps the low eight bits of each 32-bit number.
            byte = static_cast<std::uint8_t>(random());
        }
        QTest::newRow("random bytes") << SoundFile(noise);
    }

    void loadThenSaveAfterADataErrorGivesTheFileBack() {
        QFETCH(QByteArray, file);
        Harness h;
        const QTemporaryDir folder;
        // TK1 prefix [SHF]A[F1], TK2 suffix, carriage-return code [SHF][A].
        WriteFile(folder.filePath("before.BIN"),
                  SoundFile(Edited(
                      {{6, 0x12}, {7, 0x1C}, {8, 0x05}, {30, 0x2B}, {31, 0x16}, {93, 0x9C}})));
        Click(h, "OpenFileCmdBtn", folder.filePath("before.BIN"));
        // An empty panel 8 and the prefix text show that the first file really loaded. Only then
        // could its sequences leak into the save below, which is what the comparison would catch.
        QCOMPARE(h.panel(8), QString());
        QCOMPARE(h.find<QLineEdit>("PrefixText(0)").text(), QStringLiteral("[SHF]A[F1]"));

        WriteFile(folder.filePath("unshown.BIN"), file);
        Click(h, "OpenFileCmdBtn", folder.filePath("unshown.BIN"));
        QCOMPARE(h.panel(8), QStringLiteral("Data error"));
        Click(h, "SaveFileCmdBtn", folder.filePath("saved.BIN"));
        // Compared as spaced hex so that a mismatch prints readably.
        QCOMPARE(ReadFile(folder.filePath("saved.BIN")).toHex(' '), file.toHex(' '));
    }

    // No driver: no controller sequence runs, so no panel claims the keyboard was disabled, and
    // one box says why in the words talverk-cli prints after "talverk-cli: ".
    void transferWithoutADriverSaysWhy_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Read") << QStringLiteral("ReadEEPROMCmdBtn");
        QTest::newRow("Write") << QStringLiteral("WriteEEPROMCmdBtn");
    }

    void transferWithoutADriverSaysWhy() {
        QFETCH(QString, button);
        const QTemporaryDir folder;
        // Nothing was put into the folder, so no helper can be started from this path.
        const backends::ChosenDriver chosen = backends::ChooseDriver(
            {.backend = backends::PortBackend::kSimulatedHelper,
             .launch = {.helper = folder.filePath(QStringLiteral("talverk-portd")).toStdString()}});
        // Refers to the driver that chosen holds. Declared in this order, chosen, the pump and the
        // dialogs outlive the setup and the window that use them.
        link::PortDriver& driver = *chosen.driver;
        fakes::QtVirtualPump pump;
        QtFileChooser files;
        QtMessageBox messages;
        editor::SetupWindow setup(driver, pump, files, messages);
        MainWindow window(setup);
        // Set up before start-up so that a box raised that early is caught too. The missing helper
        // must be told of only once a transfer is asked for.
        MessageBoxWatch boxes;
        setup.StartUp();
        window.show();
        QVERIFY(boxes.texts.isEmpty());

        QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
        const auto panel = [&window](int number) {
            return window.findChild<QLabel*>(QStringLiteral("StatusBarPanel%1").arg(number))
                ->text();
        };
        QCOMPARE(panel(4), QString());
        QCOMPARE(panel(6), QString());
        QCOMPARE(panel(8), QStringLiteral("Program error."));
        const QString why = QString::fromStdString(driver.failureMessage());
        QVERIFY(why.startsWith(QStringLiteral("cannot start the port helper ")));
        // The box shows the driver's message with its first letter raised: "cannot start ..."
        // becomes "Cannot start ...". Comparing the whole list also proves there was exactly one
        // box.
        QCOMPARE(boxes.texts, QStringList{why.front().toUpper() + why.mid(1)});
        QVERIFY(!boxes.busyPointer);
    }

    // The Status panel keeps its word; the box names the file and says why.
    void fileErrorsNameTheFileAndTheReason_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("Load a file nobody may read")
            << QStringLiteral("OpenFileCmdBtn") << QStringLiteral("locked.BIN")
            << QStringLiteral("File size error") << QStringLiteral("Cannot read");
        // This file does not exist yet, so saving has to create it, which the folder's permissions
        // refuse.
        QTest::newRow("Save into a folder nobody may write")
            << QStringLiteral("SaveFileCmdBtn") << QStringLiteral("new.BIN")
            << QStringLiteral("File write error") << QStringLiteral("Cannot write");
    }

    void fileErrorsNameTheFileAndTheReason() {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(QString, status);
        QFETCH(QString, said);
        Harness h;
        const QTemporaryDir folder;
        const QString locked = folder.filePath(QStringLiteral("locked.BIN"));
        // Written while the folder still allows it; the permissions are taken away afterwards.
        fakes::WriteSoundSettingsFile(image::FactoryImage(), locked);
        QVERIFY(QFile::setPermissions(locked, {}));
        // The execute bits let the other user pass through the folder, so loading fails at the
        // locked file itself and not on the way to it. Without a write bit, no new file can be
        // created.
        const QFile::Permissions readOnly =
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(folder.path(), readOnly));
        const QString path = folder.filePath(file);
        MessageBoxWatch boxes;
        {
            // Held only around the click, so the permission changes before and after it are not
            // made as the other user.
            const AsOrdinaryUser user;
            Click(h, qPrintable(button), path);
        }
        // The temporary folder needs its write bit back to delete its contents at the end. This
        // comes before the comparisons because a failing one leaves the test at once.
        QVERIFY(QFile::setPermissions(folder.path(), readOnly | QFile::WriteOwner));
        QCOMPARE(h.panel(8), status);
        QCOMPARE(boxes.texts, QStringList{said + " \"" + path + "\": Permission denied"});
    }

    void fileNamePanelShowsACutNameWithAnEllipsis_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("custA.BIN") << QStringLiteral("custA.BIN");
        // An ellipsis in the shown text marks where the name is cut; the pieces on either side
        // have to appear at the start and end of the panel.
        QTest::newRow("long extension")
            << QStringLiteral("custA.binary") << QStringLiteral("custA.bin\u2026");
        QTest::newRow("wider than the panel")
            << QStringLiteral("north-depot-reader-04-after-the-firmware-update.BIN")
            << QStringLiteral("north\u2026.BIN");
    }

    void fileNamePanelShowsACutNameWithAnEllipsis() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        Harness h;
        const QTemporaryDir folder;
        const QString path = folder.filePath(name);
        fakes::WriteSoundSettingsFile(image::FactoryImage(), path);
        Click(h, "OpenFileCmdBtn", path);
        QCOMPARE(h.panel(8), QString());
        const QLabel& panel = h.find<QLabel>("StatusBarPanel2");
        const QString text = panel.text();
        // How much survives a cut depends on the font, so only the ends are checked. For
        // "north….BIN" the text must start with "north", end with ".BIN" and contain an ellipsis.
        // For "custA.bin…" the second piece is empty and matches any ending. For "custA.BIN" no
        // ellipsis may appear.
        QVERIFY2(text.startsWith(shown.section(u'\u2026', 0, 0)) &&
                     text.endsWith(shown.section(u'\u2026', 1)) &&
                     text.contains(u'\u2026') == shown.contains(u'\u2026'),
                 qPrintable(text));
        QVERIFY(panel.fontMetrics().horizontalAdvance(text) <= panel.contentsRect().width());
        // The tooltip keeps the full path even when the panel cuts the name.
        QCOMPARE(panel.toolTip(), path);

        // Cancelling the dialog clears the tooltip of the file loaded before.
        Click(h, "OpenFileCmdBtn", {});
        QCOMPARE(panel.toolTip(), QString());
    }

    // A name typed without its extension finds the file a save gave the extension to, whether
    // typed alone or as a full path, from the dialog's folder or another.
    void openDialogFindsANameTypedWithoutItsExtension_data() {
        QTest::addColumn<bool>("fullPath");
        QTest::addColumn<bool>("fromElsewhere");
        QTest::newRow("name") << false << false;
        QTest::newRow("full path") << true << false;
        // Here the dialog stands in a folder without the file, so only the typed path can lead to
        // it.
        QTest::newRow("full path, dialog in another folder") << true << true;
    }

    void openDialogFindsANameTypedWithoutItsExtension() {
        QFETCH(bool, fullPath);
        QFETCH(bool, fromElsewhere);
        Harness h;
        const QTemporaryDir folder;
        const QTemporaryDir elsewhere;
        fakes::WriteSoundSettingsFile(image::FactoryImage(), folder.filePath("reader1.BIN"));
        bool refused = false;
        // The queued steps write to refused while the click below is still running, so the local
        // variable outlives their use of it.
        fakes::TypeIntoFileDialog(fromElsewhere ? elsewhere.path() : folder.path(),
                                  fullPath ? folder.filePath("reader1") : QStringLiteral("reader1"),
                                  &refused);
        QTest::mouseClick(&h.find<QPushButton>("OpenFileCmdBtn"), Qt::LeftButton);
        // True would mean the dialog raised a warning box instead of accepting the name.
        QVERIFY(!refused);
        QCOMPARE(h.panel(2), QStringLiteral("reader1.BIN"));
        QCOMPARE(h.panel(8), QString());
    }
};

}  // namespace talverk::app

// Supplies main() with a QApplication, which the widgets need. The .moc include below is required
// because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(talverk::app::WindowFilesTest)
#include "window_files_test.moc"
