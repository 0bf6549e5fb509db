// Key events in the window's key boxes from a real X server: an Xvfb of the test's own, the window
// on Qt's xcb platform over the simulated reader, and keys and clicks sent through XTEST as a
// keyboard and a mouse send them, auto-repeat included.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/qt/qt_event_pump.hpp"
#include "window_harness.hpp"
#include "x_test_hands.hpp"
#include "xvfb_server.hpp"

namespace talverk::app {
namespace {

// Long enough for the server, Qt, and a release that waits for its repeat's press.
constexpr int kSettleMs = 300;
constexpr int kGiveUpMs = 10000;
// A key is held until the server has repeated it this often: more than three seconds bring at the
// server's default rate (the first after 660 ms, then 25 a second). The test's server repeats
// after 100 ms and then every 10 ms, so that takes well under a second.
constexpr int kRepeats = 60;
const std::vector<std::string> kFastRepeat = {"-ardelay", "100", "-arinterval", "10"};

QByteArray Bytes(std::initializer_list<std::uint8_t> bytes) {
    QByteArray all(static_cast<qsizetype>(image::kSequenceLength), 0);
    std::copy(bytes.begin(), bytes.end(), all.begin());
    return all;
}

// Counts the key presses that reach a widget, the server's repeats among them.
class PressCounter : public QObject {
  public:
    explicit PressCounter(QWidget& widget) { widget.installEventFilter(this); }

    int presses() const { return presses_; }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        presses_ += event->type() == QEvent::KeyPress ? 1 : 0;
        return false;
    }

  private:
    int presses_ = 0;
};

// What a held key did: how often the server repeated it, and the bytes the box stored.
struct Hold {
    int repeats;
    QByteArray stored;
};

// The window on a real event loop, driven by XTEST.
struct XWindow : fakes::WindowHarness<QtEventPump> {
    bool ready() { return hands.connected() && QTest::qWaitForWindowActive(&window); }

    QPoint centre(QWidget& widget) { return widget.mapToGlobal(widget.rect().center()); }
    void click(const char* name, int count = 1) {
        hands.click(centre(find<QWidget>(name)), count);
        QTest::qWait(kSettleMs);
    }
    void showPage(int page) {
        auto& tabs = find<QTabBar>("qt_tabwidget_tabbar");
        hands.click(tabs.mapToGlobal(tabs.tabRect(page).center()));
        QTRY_COMPARE(tabs.currentIndex(), page);
    }
    void tap(const char* key) {
        hands.press(key);
        hands.release(key);
    }
    // `digits` typed on the keypad with Alt held.
    void altCode(std::string_view digits) {
        hands.press("Alt_L");
        for (const char digit : digits) {
            tap(QByteArray("KP_").append(digit).constData());
        }
        hands.release("Alt_L");
        // Not in the same millisecond as the next press of Alt, as no hand could.
        QTest::qWait(kSettleMs);
    }
    // The postamble box emptied with a double-click, `key` held there until the server has
    // repeated it kRepeats times (or kGiveUpMs have passed), inside `around` held as well when one
    // is given.
    Hold holdInEmptyPostamble(const char* key, const char* around = nullptr) {
        click("PostambleText", 2);
        if (around != nullptr) {
            hands.press(around);
        }
        const PressCounter counter(find<QWidget>("PostambleText"));
        hands.press(key);
        // The first press is the key's own; a server that stops short shows in the repeats.
        static_cast<void>(
            QTest::qWaitFor([&counter] { return counter.presses() > kRepeats; }, kGiveUpMs));
        hands.release(key);
        if (around != nullptr) {
            hands.release(around);
        }
        QTest::qWait(kSettleMs);
        return {counter.presses() - 1, sequence(image::Sequence::kPostamble)};
    }

    // A click on `button`, the file name typed into its dialog and Enter pressed there. Enter
    // comes up only once the dialog has closed and the window has done its work, as under a
    // technician's finger; it does not repeat meanwhile. Every dialog opens in the current folder.
    void answerWithKeys(const char* button, const QString& name) {
        hands.setAutoRepeat("Return", false);
        // The dialog runs its own event loop; this looks in on it, and closes whatever dialog is
        // still open after a while, so that a failure cannot hang the test.
        QTimer watch;
        QElapsedTimer since;
        bool typed = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            const QWidget* focus = QApplication::focusWidget();
            if (dialog == nullptr) {
                return;
            }
            if (!typed && dialog->isActiveWindow() && focus != nullptr &&
                focus->objectName() == u"fileNameEdit") {
                hands.type(name.toStdString());
                hands.press("Return");
                typed = true;
            } else if (since.hasExpired(kGiveUpMs)) {
                dialog->reject();
            }
        });
        since.start();
        watch.start(50);
        click(button);
        QTRY_VERIFY(typed && QApplication::activeModalWidget() == nullptr);
        // What a window manager does when a dialog closes; Xvfb has none.
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        hands.release("Return");
        QTest::qWait(kSettleMs);
        hands.setAutoRepeat("Return", true);
    }
    image::SettingsFileRead save(const QString& name) {
        answerWithKeys("SaveFileCmdBtn", name);
        return image::ReadSettingsFile(QDir::current().filePath(name).toStdString());
    }

    fakes::XTestHands hands{std::getenv("DISPLAY")};
};

}  // namespace

class KeyBoxX11Test : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The file dialogs open here, and the names typed into them are names in it.
        QVERIFY(folder_.isValid());
        QVERIFY(QDir::setCurrent(folder_.path()));
    }

    void enterThatClosesTheLoadDialogChangesNothing_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("focus");
        QTest::newRow("preamble") << 78 << 0x41 << QStringLiteral("PreambleText");
        QTest::newRow("separator") << 95 << 0x2F << QStringLiteral("ExpDateSeparatorText");
    }

    void enterThatClosesTheLoadDialogChangesNothing() {
        QFETCH(int, byte);
        QFETCH(int, value);
        QFETCH(QString, focus);
        XWindow w;
        QVERIFY(w.ready());
        image::ConfigImage settings = image::FactoryImage();
        image::Set(settings, image::kAltModeBit, 1);
        settings[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(value);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        fakes::WriteSoundSettingsFile(settings, name + QStringLiteral(".bin"));
        w.showPage(1);
        w.answerWithKeys("OpenFileCmdBtn", name + QStringLiteral(".bin"));
        QCOMPARE(w.panel(2), name + QStringLiteral(".bin"));
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);

        QCOMPARE(
            int(w.save(name + QStringLiteral("saved.bin")).bytes[static_cast<std::size_t>(byte)]),
            value);
    }

    void altKeypadCodes() {
        XWindow w;
        QVERIFY(w.ready());
        w.click("ALTModeCheck");
        w.showPage(1);
        w.click("PreambleCheck");
        for (const auto* digits : {"65", "130"}) {
            w.altCode(digits);
        }
        QTRY_COMPARE(w.sequence(image::Sequence::kPreamble), Bytes({0x41, 0x82}));
    }

    // A click into another box with Alt still held cuts the entry: it stores nothing in either
    // box, and the next entry stores its own character.
    void altEntryCutByAClickLeavesNothingBehind() {
        XWindow w;
        QVERIFY(w.ready());
        w.click("ALTModeCheck");
        w.showPage(1);
        w.click("PrefixCheck(0)");
        w.click("PrefixCheck(1)");
        w.click("PrefixText(0)");
        w.hands.press("Alt_L");
        w.tap("KP_6");
        w.click("PrefixText(1)");
        w.tap("KP_7");
        w.hands.release("Alt_L");
        QTest::qWait(kSettleMs);

        w.click("PrefixText(0)");
        w.altCode("68");
        QTRY_COMPARE(w.sequence(image::Sequence::kPrefixTK1), Bytes({0x44}));
        QCOMPARE(w.sequence(image::Sequence::kPrefixTK2), Bytes({}));
        QCOMPARE(w.find<QLineEdit>("PrefixText(1)").text(), QString());
    }

    // Alt and "Save to File"'s underlined letter press the button from a control that is no key
    // box, and are keys in a key box.
    void accessKeyPressesAButtonOutsideTheKeyBoxes() {
        XWindow w;
        QVERIFY(w.ready());
        const fakes::FileDialogCanceller dialogs;
        w.click("Text1");
        w.hands.press("Alt_L");
        w.tap("s");
        w.hands.release("Alt_L");
        QTRY_COMPARE(dialogs.cancelled(), 1);

        w.showPage(1);
        w.click("PreambleCheck");
        w.hands.press("Alt_L");
        w.tap("s");
        w.hands.release("Alt_L");
        QTest::qWait(kSettleMs);
        QCOMPARE(w.find<QLineEdit>("PreambleText").text(), QStringLiteral("[Alt]S"));
        QCOMPARE(dialogs.cancelled(), 1);
    }

    void heldKeysStoreOnce() {
        XWindow w;
        QVERIFY(w.ready());
        w.showPage(1);
        w.click("PostambleCheck");
        for (int attempt = 1; attempt <= 10; ++attempt) {
            const Hold hold = w.holdInEmptyPostamble("a");
            QVERIFY2(hold.repeats >= kRepeats && hold.stored == Bytes({0x1C}),
                     qPrintable(QStringLiteral("attempt %1, %2 repeats, stored %3")
                                    .arg(attempt)
                                    .arg(hold.repeats)
                                    .arg(QString::fromLatin1(hold.stored.toHex(' ')))));
        }
        const Hold shifted = w.holdInEmptyPostamble("a", "Shift_L");
        QVERIFY(shifted.repeats >= kRepeats);
        QCOMPARE(shifted.stored, Bytes({0x12, 0x1C}));
        const Hold tabbed = w.holdInEmptyPostamble("Tab", "a");
        QVERIFY(tabbed.repeats >= kRepeats);
        QCOMPARE(tabbed.stored, Bytes({0x1C, 0x0D}));
    }

    void windowsAndMenuKeys() {
        XWindow w;
        QVERIFY(w.ready());
        image::ConfigImage& settings = w.setup.image();
        settings[image::SequenceBase(image::Sequence::kPreamble)] = 0x1C;
        settings[image::SequenceBase(image::Sequence::kPostamble)] = 0x1C;
        w.setup.ShowConfigImage();
        w.showPage(1);
        w.click("SendControlOption(0)");
        w.click("SetKeyText");
        w.tap("a");
        const struct {
            const char* box;
            const char* key;
        } presses[] = {
            {"PreambleText", "Super_L"}, {"SetKeyText", "Super_R"}, {"PostambleText", "Menu"}};
        for (const auto& press : presses) {
            auto& box = w.find<QLineEdit>(press.box);
            QCOMPARE(box.text(), QStringLiteral("A"));
            w.click(press.box);
            w.tap(press.key);
            QTRY_COMPARE(box.text(), QString());
        }
        QCOMPARE(int(w.setup.image()[image::kOutKey.byte]), 0);

        // No menu came up to swallow the next click.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        auto& check = w.find<QCheckBox>("PreambleCheck");
        QVERIFY(check.isChecked());
        w.click("PreambleCheck");
        QVERIFY(!check.isChecked());
    }

    // Page Down and Page Up alone leave a key box for the next or previous control in the Tab
    // order, and leave its keys as they were; with a modifier they are keys for the box.
    void pageKeysLeaveAKeyBox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("modifier");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focus");
        QTest::newRow("sequence, Page Down") << "PreambleText" << QString() << "Next"
                                             << "PostambleCheck";
        QTest::newRow("sequence, Page Up") << "PostambleText" << QString() << "Prior"
                                           << "PostambleCheck";
        QTest::newRow("single key, Page Down") << "SetKeyText" << QString() << "Next"
                                               << "FieldOutputCheck";
        QTest::newRow("keypad Page Down") << "PreambleText" << QString() << "KP_Next"
                                          << "PostambleCheck";
        QTest::newRow("Ctrl+Page Down stays") << "PreambleText"
                                              << "Control_L"
                                              << "Next"
                                              << "PreambleText";
    }

    void pageKeysLeaveAKeyBox() {
        QFETCH(QString, box);
        QFETCH(QString, modifier);
        QFETCH(QString, key);
        QFETCH(QString, focus);
        XWindow w;
        QVERIFY(w.ready());
        image::ConfigImage& settings = w.setup.image();
        settings[image::SequenceBase(image::Sequence::kPreamble)] = 0x1C;
        settings[image::SequenceBase(image::Sequence::kPostamble)] = 0x1C;
        settings[image::kOutKey.byte] = 0x1C;
        w.setup.ShowConfigImage();
        w.showPage(1);
        w.click(qPrintable(box));
        const QByteArray preamble = w.sequence(image::Sequence::kPreamble);
        const QByteArray postamble = w.sequence(image::Sequence::kPostamble);
        if (!modifier.isEmpty()) {
            w.hands.press(modifier.toStdString());
        }
        w.tap(qPrintable(key));
        if (!modifier.isEmpty()) {
            w.hands.release(modifier.toStdString());
        }
        QTest::qWait(kSettleMs);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        if (modifier.isEmpty()) {
            QCOMPARE(w.find<QLineEdit>(qPrintable(box)).text(), QStringLiteral("A"));
            QCOMPARE(w.sequence(image::Sequence::kPreamble), preamble);
            QCOMPARE(w.sequence(image::Sequence::kPostamble), postamble);
            QCOMPARE(int(w.setup.image()[image::kOutKey.byte]), 0x1C);
        }
    }

    // Tab is a character in Manual Setting's text; Ctrl+Tab leaves it forward and Ctrl+Shift+Tab
    // back, as in the multi-line boxes of the desktops.
    void ctrlTabLeavesManualSettingsText() {
        XWindow w;
        QVERIFY(w.ready());
        w.showPage(2);
        w.click("ManualSettingText");
        w.tap("Tab");
        QTest::qWait(kSettleMs);
        QCOMPARE(w.setup.form().ManualSettingText.text(), std::string("\t"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ManualSettingText"));
        w.hands.press("Control_L");
        w.tap("Tab");
        w.hands.release("Control_L");
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ClearCmdBtn"));
        QCOMPARE(w.find<QTabBar>("qt_tabwidget_tabbar").currentIndex(), 2);
        w.click("ManualSettingText");
        w.hands.press("Control_L");
        w.hands.press("Shift_L");
        w.tap("Tab");
        w.hands.release("Shift_L");
        w.hands.release("Control_L");
        QTRY_COMPARE(QApplication::focusWidget()->objectName(),
                     QStringLiteral("qt_tabwidget_tabbar"));
        QCOMPARE(w.setup.form().ManualSettingText.text(), std::string("\t"));
    }

  private:
    QTemporaryDir folder_;
};

}  // namespace talverk::app

int main(int argc, char** argv) {
    const talverk::app::fakes::XvfbServer server(talverk::app::kFastRepeat);
    if (server.display().empty()) {
        std::fputs("Xvfb did not start\n", stderr);
        return 1;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication application(argc, argv);
    talverk::app::KeyBoxX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "key_box_x11_test.moc"
