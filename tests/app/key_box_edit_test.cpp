// Key events in the window's key boxes as the platform delivers them: each goes to the widget that
// has the focus when it arrives, with the time the platform gives it.
#include "app/bindings/key_box_edit.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <vector>

#include "app/qt/virtual_key.hpp"
#include "app/qt_virtual_pump.hpp"
#include "native_scan_code.hpp"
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

// A key held from `from` until `to` while the platform repeats it every 33 ms, sending each repeat
// as a release and a press with one time and flagging none of them.
std::vector<Stroke> Held(Qt::Key key, Qt::KeyboardModifiers modifiers, std::uint64_t from,
                         std::uint64_t to) {
    std::vector<Stroke> strokes{{true, key, modifiers, from}};
    for (std::uint64_t at = from + 500; at < to; at += 33) {
        strokes.push_back({false, key, modifiers, at});
        strokes.push_back({true, key, modifiers, at});
    }
    strokes.push_back({false, key, modifiers, to});
    return strokes;
}

std::vector<Stroke> Join(std::initializer_list<std::vector<Stroke>> parts) {
    std::vector<Stroke> strokes;
    for (const auto& part : parts) {
        strokes.insert(strokes.end(), part.begin(), part.end());
    }
    return strokes;
}

// Alt held over keypad digits, as under X: every event with a time of its own.
std::vector<Stroke> AltCode(std::initializer_list<Qt::Key> digits) {
    const auto altKeypad = Qt::AltModifier | Qt::KeypadModifier;
    std::uint64_t time = 1000;
    std::vector<Stroke> strokes{{true, Qt::Key_Alt, Qt::AltModifier, time}};
    for (const Qt::Key digit : digits) {
        strokes.push_back({true, digit, altKeypad, time += 90});
        strokes.push_back({false, digit, altKeypad, time += 90});
    }
    strokes.push_back({false, Qt::Key_Alt, Qt::NoModifier, time += 90});
    return strokes;
}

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
                            stroke.modifiers, fakes::NativeScanCode(stroke.key, stroke.modifiers),
                            0, 0);
            event.setTimestamp(stroke.time);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        }
    }
    // Lets the wait of a release for its repeat's press run out.
    void settle() {
        bool over = false;
        pump.clock().postAfter(RepeatReleaseFilter::kWait, [&over] { over = true; });
        while (!over) {
            pump.waitForEvents();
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
}  // namespace talverk::app

Q_DECLARE_METATYPE(std::vector<talverk::app::Stroke>)

namespace talverk::app {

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

    void altEntryStoresTheCodeAtAltsRelease_data() {
        QTest::addColumn<std::vector<Stroke>>("strokes");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("65") << AltCode({Qt::Key_6, Qt::Key_5}) << QByteArray("A");
        QTest::newRow("130") << AltCode({Qt::Key_1, Qt::Key_3, Qt::Key_0}) << QByteArray("\x82");
        QTest::newRow("065 with Num Lock off")
            << AltCode({Qt::Key_Insert, Qt::Key_Right, Qt::Key_Clear}) << QByteArray("A");
    }

    void altEntryStoresTheCodeAtAltsRelease() {
        QFETCH(std::vector<Stroke>, strokes);
        QFETCH(QByteArray, code);
        KeyWindow w;
        w.click("ALTModeCheck");
        w.click("PreambleCheck");
        w.Send(strokes);
        w.settle();
        QCOMPARE(w.sequence(image::Sequence::kPreamble), code + QByteArray(5, 0));

        // A release that waits is let through by a click as well.
        w.Send(strokes);
        w.click("PostambleCheck");
        QCOMPARE(w.sequence(image::Sequence::kPreamble), code + code + QByteArray(4, 0));
    }

    void heldKeysStoreOnceWhateverTheRepeatsLookLike_data() {
        QTest::addColumn<std::vector<Stroke>>("strokes");
        QTest::addColumn<QString>("shown");
        const auto shift = Qt::ShiftModifier;
        QTest::newRow("A held") << Held(Qt::Key_A, {}, 1000, 4000) << QStringLiteral("A");
        QTest::newRow("A held within a Shift chord") << Join({{{true, Qt::Key_Shift, shift, 900}},
                                                              Held(Qt::Key_A, shift, 1000, 4000),
                                                              {{false, Qt::Key_Shift, {}, 4100}}})
                                                     << QStringLiteral("[SHF]A");
        QTest::newRow("Tab held under a held A") << Join({{{true, Qt::Key_A, {}, 900}},
                                                          Held(Qt::Key_Tab, {}, 1000, 4000),
                                                          {{false, Qt::Key_A, {}, 4100}}})
                                                 << QStringLiteral("A[Tab]");
        QTest::newRow("Tab held alone repeats")
            << Held(Qt::Key_Tab, {}, 1000, 1580) << QStringLiteral("[Tab][Tab][Tab][Tab]");
        QTest::newRow("A typed twice") << std::vector<Stroke>{{true, Qt::Key_A, {}, 1000},
                                                              {false, Qt::Key_A, {}, 1090},
                                                              {true, Qt::Key_A, {}, 1120},
                                                              {false, Qt::Key_A, {}, 1200}}
                                       << QStringLiteral("AA");
    }

    void heldKeysStoreOnceWhateverTheRepeatsLookLike() {
        QFETCH(std::vector<Stroke>, strokes);
        QFETCH(QString, shown);
        KeyWindow w;
        w.click("PostambleCheck");
        w.Send(strokes);
        w.settle();
        QCOMPARE(w.find<QLineEdit>("PostambleText").text(), shown);
    }

    void windowsAndMenuKeysAreKeysWithoutACode_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("left Windows key") << int(Qt::Key_Super_L);
        QTest::newRow("right Windows key") << int(Qt::Key_Super_R);
        QTest::newRow("Menu key") << int(Qt::Key_Menu);
    }

    void windowsAndMenuKeysAreKeysWithoutACode() {
        QFETCH(int, key);
        KeyWindow w;
        image::ConfigImage& settings = w.setup.image();
        settings[image::SequenceBase(image::Sequence::kPreamble)] = 0x1C;
        image::Set(settings, image::kCRCode, 0x1C);
        w.setup.ShowConfigImage();
        w.click("SendControlOption(0)");
        w.click("SetKeyText");
        w.Send({{true, Qt::Key_A}, {false, Qt::Key_A}});
        for (const char* box : {"PreambleText", "CRCodeText", "SetKeyText"}) {
            QCOMPARE(w.find<QLineEdit>(box).text(), QStringLiteral("A"));
            w.click(box);
            w.Send({{true, Qt::Key(key)}, {false, Qt::Key(key)}});
            QCOMPARE(w.find<QLineEdit>(box).text(), QString());
        }
        QCOMPARE(int(w.save().bytes[image::kCRCode.byte]), 0);
        QCOMPARE(int(w.setup.image()[image::kOutKey.byte]), 0);
        QVERIFY(w.find<QRadioButton>("SendControlOption(0)").isChecked());
    }

    void nativeCodesOfTheWindowsAndMenuKeys() {
        // X hands over the evdev code plus 8.
        const struct {
            quint32 native;
            int code;
        } keys[] = {{133, 91}, {134, 92}, {135, 93}};
        for (const auto& key : keys) {
            const QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key.native, 0,
                                  0);
            const std::optional<std::uint8_t> code = VirtualKeyCode(event, u"xcb");
            QVERIFY(code);
            QCOMPARE(int(*code), key.code);
        }
    }

    // The letters that press the command buttons with Alt from other controls are keys in a key
    // box, Alt with them.
    void accessKeysAreKeysInAKeyBox() {
        KeyWindow w;
        w.click("PostambleCheck");
        auto& box = w.find<QLineEdit>("PostambleText");
        QCOMPARE(QApplication::focusWidget(), &box);
        for (QPushButton* button : w.window.findChildren<QPushButton*>()) {
            const QKeySequence keys = QKeySequence::mnemonic(button->text());
            QVERIFY2(keys.count() == 1, qPrintable(button->objectName()));
            QTest::mouseDClick(&box, Qt::LeftButton);
            QTest::keyClick(&box, keys[0].key(), keys[0].keyboardModifiers());
            w.settle();
            QCOMPARE(box.text(), QStringLiteral("[Alt]") + QKeySequence(keys[0].key()).toString());
            QVERIFY2(!button->isDown(), qPrintable(button->objectName()));
        }
    }

    void keyBoxesOpenNoContextMenu() {
        KeyWindow w;
        w.click("PreambleCheck");
        auto& box = w.find<QLineEdit>("PreambleText");
        const QPoint inside = box.rect().center();
        for (const auto reason : {QContextMenuEvent::Keyboard, QContextMenuEvent::Mouse}) {
            QContextMenuEvent menu(reason, inside, box.mapToGlobal(inside));
            QApplication::sendEvent(&box, &menu);
            QCOMPARE(QApplication::activePopupWidget(), nullptr);
        }
        // The next click reaches what it is meant for.
        w.click("PostambleCheck");
        QVERIFY(w.find<QCheckBox>("PostambleCheck").isChecked());
    }
};

}  // namespace talverk::app

QTEST_MAIN(talverk::app::KeyBoxEditTest)
#include "key_box_edit_test.moc"
