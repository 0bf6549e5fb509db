// Key events in the window's key boxes as the platform delivers them: each goes to the widget that
// has the focus when it arrives, with the time the platform gives it.
#include "app/key_box_edit.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <vector>

#include "app/qt_virtual_pump.hpp"
#include "window_harness.hpp"

namespace talverk::app {
namespace {

// One key event: press or release, the key, its modifiers and the platform's time (0: none).
struct Stroke {
    bool press;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    std::uint64_t time = 0;
};

// The window on the virtual clock, with settings files in a folder of its own.
struct KeyWindow : fakes::WindowHarness<fakes::QtVirtualPump> {
    void click(const char* name) { QTest::mouseClick(&find<QWidget>(name), Qt::LeftButton); }
    void showPage(int page) {
        auto& tabs = find<QTabBar>("qt_tabwidget_tabbar");
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(page).center());
    }
    // What the desktop does when a window comes up or a dialog over it closes.
    static void Activate(QWidget& window) {
        window.activateWindow();
        QApplication::processEvents();
    }
    // Each key event to whichever widget has the focus by then.
    static void Send(const std::vector<Stroke>& strokes) {
        for (const Stroke& stroke : strokes) {
            QKeyEvent event(stroke.press ? QEvent::KeyPress : QEvent::KeyRelease, stroke.key,
                            stroke.modifiers);
            event.setTimestamp(stroke.time);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        }
    }
    // "Load from File" of `settings`, its dialog confirmed with Enter; the Enter comes up after
    // the dialog has closed, in whatever then has the focus.
    void loadConfirmingWithEnter(const image::ConfigImage& settings) {
        const QString path = folder.filePath(QStringLiteral("loaded.BIN"));
        fakes::WriteSoundSettingsFile(settings, path);
        QTimer::singleShot(0, [path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            dialog->selectFile(path);
            Activate(*dialog);
            Send({{true, Qt::Key_Return, Qt::NoModifier, 1000}});
        });
        click("OpenFileCmdBtn");
        Activate(window);
        Send({{false, Qt::Key_Return, Qt::NoModifier, 1090}});
    }
    // "Save to File"; the bytes saved.
    image::SettingsFileRead save() {
        const QString path = folder.filePath(QStringLiteral("saved.BIN"));
        fakes::AnswerFileDialog(path);
        click("SaveFileCmdBtn");
        return image::ReadSettingsFile(path.toStdString());
    }

    QTemporaryDir folder;
};

}  // namespace

class KeyBoxEditTest : public QObject {
    Q_OBJECT

  private slots:
    void releaseOfAKeyPressedElsewhereChangesNothing_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("focus");
        QTest::newRow("preamble") << 78 << 0x41 << QStringLiteral("PreambleText");
        QTest::newRow("separator") << 95 << 0x2F << QStringLiteral("ExpDateSeparatorText");
    }

    void releaseOfAKeyPressedElsewhereChangesNothing() {
        QFETCH(int, byte);
        QFETCH(int, value);
        QFETCH(QString, focus);
        KeyWindow w;
        image::ConfigImage settings = image::FactoryImage();
        image::Set(settings, image::kAltModeBit, 1);
        settings[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(value);
        w.showPage(1);
        w.loadConfirmingWithEnter(settings);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);

        QCOMPARE(int(w.save().bytes[static_cast<std::size_t>(byte)]), value);
    }
};

}  // namespace talverk::app

QTEST_MAIN(talverk::app::KeyBoxEditTest)
#include "key_box_edit_test.moc"
