/*
 * Drives the real main window with mouse, key, accessibility and signal events over a simulated
 * controller, then checks widgets, status panels, the form behind them and the recorded driver
 * calls. Each test builds a window of its own on a virtual clock, so timed exchanges need no real
 * waiting. A click that starts a transfer or opens a file dialog returns only once that has
 * finished. Whatever must happen in the meantime is therefore posted to the clock or to a zero
 * timer before the click.
 */
#include "app/bindings/main_window.hpp"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "app/instance/close_signals.hpp"
#include "app/qt/qt_file_chooser.hpp"
#include "app/qt/qt_message_box.hpp"
#include "app/qt_virtual_pump.hpp"
#include "emulator/simulated_controller.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "image/layout.hpp"
#include "native_scan_code.hpp"
#include "window_harness.hpp"

namespace talverk::app {
namespace {

using namespace std::chrono_literals;

using Harness = fakes::WindowHarness<fakes::QtVirtualPump>;
using fakes::AnswerFileDialog;
using fakes::FactoryEeprom;

// Object names as the widgets carry them, since find looks them up by name. A command button left
// out here would escape both the disabled and the enabled checks.
const char* const kButtons[] = {"OpenFileCmdBtn",   "SaveFileCmdBtn",    "ResetDefaultCmd",
                                "ReadEEPROMCmdBtn", "WriteEEPROMCmdBtn", "CloseCmdBtn"};

// False only when the whole list is disabled at once; a single button still enabled makes it true.
bool AnyButtonEnabled(Harness& h) {
    return std::ranges::any_of(
        kButtons, [&](const char* name) { return h.find<QPushButton>(name).isEnabled(); });
}

// Counts over the whole transcript, start-up included, so a test that asks what a later step added
// must compare with the count before it.
int DriverCalls(const Harness& h, emulator::DriverOp op) {
    return static_cast<int>(
        std::ranges::count_if(h.controller.transcript(),
                              [op](const emulator::DriverCall& call) { return call.op == op; }));
}

// Runs `press` from the event loop, once, as soon as `button` is enabled again during a
// transfer: a user's first press on a button the moment it is given back.
class PressWhenGivenBack final : public QObject {
  public:
    // Holds references to the harness and the button, so both must outlive this object; declared
    // after them in a test, it is destroyed first.
    PressWhenGivenBack(Harness& h, QPushButton& button, std::function<void()> press)
        : h_(h), button_(button), press_(std::move(press)) {
        button_.installEventFilter(this);
    }

    bool pressed() const { return pressed_; }

  protected:
    // Qt sends EnabledChange after the state has changed, so isEnabled() already tells the new
    // state, and the disabling at a transfer's start does not match. The running() check leaves
    // out an enabling outside a transfer. The pressed_ flag matters when the press itself starts a
    // Read: that transfer gives the same button back again, and without the flag each Read would
    // start another.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && button_.isEnabled() && !pressed_ &&
            h_.setup.transfer().running()) {
            pressed_ = true;
            // A zero timer lets the code that is enabling the button finish first; pressing from
            // inside the filter would re-enter the window halfway through its update.
            QTimer::singleShot(0, press_);
        }
        // The base class returns false, so the button still handles its own event and repaints as
        // enabled.
        return QObject::eventFilter(watched, event);
    }

  private:
    Harness& h_;
    QPushButton& button_;
    std::function<void()> press_;
    bool pressed_ = false;
};

// Carries no time, so the events built from it leave their timestamp unset.
struct KeyStroke {
    bool press;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// One key event as the platform delivers it; QTest's own helpers would add modifier key events.
void Send(QWidget& widget, const KeyStroke& stroke) {
    // The native scan code is derived from key and modifiers together, because a keypad key and
    // its twin on the main block can share one Qt::Key.
    QKeyEvent event(stroke.press ? QEvent::KeyPress : QEvent::KeyRelease, stroke.key,
                    stroke.modifiers, fakes::NativeScanCode(stroke.key, stroke.modifiers), 0, 0);
    // Delivered straight to the given widget, whatever has the focus, and handled before the call
    // returns, so the event can live on the stack.
    QApplication::sendEvent(&widget, &event);
}

}  // namespace
}  // namespace talverk::app

// Lets a test data column hold a list of strokes. The macro specializes a Qt template and has to
// stand at global scope, which is why the namespace closes above and opens again below.
Q_DECLARE_METATYPE(std::vector<talverk::app::KeyStroke>)

namespace talverk::app {

// Qt Test runs each private slot as a test, once per row of the slot with the same name and
// "_data" at its end, so the two must be renamed together. A failing QVERIFY or QCOMPARE returns
// only from the function it stands in: inside a lambda the rest of the test still runs, though it
// is marked as failed.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void startsUpLikeTheCatalogue() {
        Harness h;
        QCOMPARE(h.window.windowTitle(),
                 QStringLiteral("Talverk Configuration Setup AP  (Rev. TVKR05AN)"));
        QCOMPARE(h.window.size(), QSize(805, 581));
        QCOMPARE(h.panel(1), QStringLiteral("Filename"));
        QCOMPARE(h.panel(2), QStringLiteral("N/A"));
        QCOMPARE(h.find<QPushButton>("ReadEEPROMCmdBtn").geometry(), QRect(368, 504, 137, 41));
        QCOMPARE(h.find<QCheckBox>("PrefixCheck(2)").text(), QStringLiteral("TK3 Prefix Enable"));
        QCOMPARE(h.find<QLineEdit>("PrefixText(0)").toolTip(),
                 QStringLiteral("Double click the text box to clear it. Page Down or Page Up "
                                "leaves it."));
        QCOMPARE(h.find<QComboBox>("CountryCombo").count(), 10);
    }

    // A page is built when first needed: shown before the window was ever painted, it holds every
    // control where and as the window built whole shows it.
    void aPageShownBeforeTheFirstPaintIsWhole_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("Set String Editing") << 1;
        QTest::newRow("Manual Setting") << 2;
    }
    // Compares two windows: one from the harness that is switched to the page afterwards, and one
    // whose tab is clicked right after show(), with no turn of the event loop in between to paint
    // it.
    void aPageShownBeforeTheFirstPaintIsWhole() {
        QFETCH(int, page);
        Harness whole;
        whole.find<QTabWidget>("SSTab1").setCurrentIndex(page);

        emulator::SimulatedController controller(FactoryEeprom());
        fakes::QtVirtualPump pump;
        QtFileChooser files;
        QtMessageBox messages;
        // Locals are destroyed in reverse order, so the window goes before setup, and setup before
        // the controller, pump, chooser and message box it was built from. Keep the declarations
        // in this order.
        editor::SetupWindow setup(controller, pump, files, messages);
        MainWindow early(setup);
        setup.StartUp();
        early.show();
        auto& tabs = *early.findChild<QTabBar*>(QStringLiteral("qt_tabwidget_tabbar"));
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(page).center());

        const QString pageName = QStringLiteral("SSTab1Page%1").arg(page);
        const auto* builtWhole = whole.window.findChild<QWidget*>(pageName);
        const auto* builtEarly = early.findChild<QWidget*>(pageName);
        const QList<QWidget*> expected = builtWhole->findChildren<QWidget*>();
        // Without this check an empty page would let the loop below pass without comparing
        // anything.
        QVERIFY(!expected.isEmpty());
        for (const QWidget* widget : expected) {
            // Widgets without a name cannot be paired between the two windows.
            if (widget->objectName().isEmpty()) {
                continue;
            }
            const auto* twin = builtEarly->findChild<QWidget*>(widget->objectName());
            QVERIFY2(twin != nullptr, qPrintable(widget->objectName()));
            QCOMPARE(twin->geometry(), widget->geometry());
            // isVisible() is true only if the ancestors are visible too, so this also shows that
            // the click brought the page to the front.
            QCOMPARE(twin->isVisible(), widget->isVisible());
        }
    }

    // Asks for the focus twice: Qt's own focus widget and the form's record of it have to agree.
    void checkBoxClickEnablesAndFocusesItsBox() {
        Harness h;
        auto& box = h.find<QLineEdit>("PrefixText(0)");
        QVERIFY(!box.isEnabled());
        QTest::mouseClick(&h.find<QCheckBox>("PrefixCheck(0)"), Qt::LeftButton);
        QVERIFY(box.isEnabled());
        QCOMPARE(QApplication::focusWidget(), &box);
        QVERIFY(h.setup.form().PrefixText[0].hasFocus());
    }

    void keyEventsReachTheKeyBox_data() {
        QTest::addColumn<std::vector<KeyStroke>>("strokes");
        QTest::addColumn<QString>("shown");
        const auto shift = Qt::ShiftModifier;
        QTest::newRow("Shift+A") << std::vector<KeyStroke>{{true, Qt::Key_Shift, shift},
                                                           {true, Qt::Key_A, shift},
                                                           {false, Qt::Key_A, shift},
                                                           {false, Qt::Key_Shift}}
                                 << QStringLiteral("[SHF]A");
        // Compare with the row above: a single letter under Shift is shown bare, as [SHF]A, while
        // two letters under one held Shift are each bracketed.
        QTest::newRow("Shift held over A then B")
            << std::vector<KeyStroke>{{true, Qt::Key_Shift, shift}, {true, Qt::Key_A, shift},
                                      {false, Qt::Key_A, shift},    {true, Qt::Key_B, shift},
                                      {false, Qt::Key_B, shift},    {false, Qt::Key_Shift}}
            << QStringLiteral("[SHF][A][B]");
        QTest::newRow("Tab stays in the box")
            << std::vector<KeyStroke>{{true, Qt::Key_Tab}, {false, Qt::Key_Tab}}
            << QStringLiteral("[Tab]");
        // Qt reports Tab pressed with Shift as Key_Backtab, a key value of its own, and the box
        // has to show it as the same [Tab].
        QTest::newRow("Shift+Tab stays in the box")
            << std::vector<KeyStroke>{{true, Qt::Key_Shift, shift},
                                      {true, Qt::Key_Backtab, shift},
                                      {false, Qt::Key_Backtab, shift},
                                      {false, Qt::Key_Shift}}
            << QStringLiteral("[SHF][Tab]");
        QTest::newRow("Caps Lock is never captured")
            << std::vector<KeyStroke>{{true, Qt::Key_A},        {false, Qt::Key_A},
                                      {true, Qt::Key_CapsLock}, {false, Qt::Key_CapsLock},
                                      {true, Qt::Key_B},        {false, Qt::Key_B}}
            << QStringLiteral("AB");
    }

    void keyEventsReachTheKeyBox() {
        QFETCH(std::vector<KeyStroke>, strokes);
        QFETCH(QString, shown);
        Harness h;
        QTest::mouseClick(&h.find<QCheckBox>("PrefixCheck(0)"), Qt::LeftButton);
        auto& box = h.find<QLineEdit>("PrefixText(0)");
        for (const KeyStroke& stroke : strokes) {
            Send(box, stroke);
        }
        QCOMPARE(box.text(), shown);
        // Qt would normally move the focus on Tab and Backtab; this shows that the box kept it.
        QCOMPARE(QApplication::focusWidget(), &box);

        // The double-click empties the box whatever the row put there.
        QTest::mouseDClick(&box, Qt::LeftButton);
        QCOMPARE(box.text(), QString());
    }

    // The strokes are the digits 1 and 0 under a held Alt. Insert is what the keypad's 0 sends
    // with Num Lock off, so the entry is 10, and character 10 is the line feed expected at the
    // end.
    void altKeypadDigitsInAltMode() {
        Harness h;
        QTest::mouseClick(&h.find<QCheckBox>("ALTModeCheck"), Qt::LeftButton);
        QTest::mouseClick(&h.find<QCheckBox>("PrefixCheck(0)"), Qt::LeftButton);
        auto& box = h.find<QLineEdit>("PrefixText(0)");
        const auto altKeypad = Qt::AltModifier | Qt::KeypadModifier;
        // Num Lock on gives digits, off the cursor keys of the same physical keys.
        for (const KeyStroke& stroke :
             {KeyStroke{true, Qt::Key_Alt, Qt::AltModifier}, KeyStroke{true, Qt::Key_1, altKeypad},
              KeyStroke{false, Qt::Key_1, altKeypad}, KeyStroke{true, Qt::Key_Insert, altKeypad},
              KeyStroke{false, Qt::Key_Insert, altKeypad}, KeyStroke{false, Qt::Key_Alt}}) {
            Send(box, stroke);
        }
        QCOMPARE(h.setup.form().PrefixText[0].text(), std::string("\n"));
    }

    void listPickRunsItsCascade() {
        Harness h;
        QTest::mouseClick(&h.find<QCheckBox>("FieldOutputCheck"), Qt::LeftButton);
        auto& first = h.find<QComboBox>("FieldOrderCombo(0)");
        QVERIFY(first.isEnabled());
        QVERIFY(!h.find<QComboBox>("FieldOrderCombo(1)").isEnabled());
        // What the list does when the user picks "Account".
        first.setCurrentIndex(2);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex(),
        // so the test emits it by hand; without it the cascade would not run and the second list
        // would stay disabled.
        emit first.activated(2);
        QCOMPARE(h.setup.form().FieldOrderCombo[0].position(), 2);
        QVERIFY(h.find<QComboBox>("FieldOrderCombo(1)").isEnabled());
    }

    void fileDialogsSaveLoadAndCancel() {
        Harness h;
        const QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("saved.BIN"));
        // Has to be arranged before the click: the click opens a modal dialog and does not return
        // until something has answered it.
        AnswerFileDialog(saved);
        QTest::mouseClick(&h.find<QPushButton>("SaveFileCmdBtn"), Qt::LeftButton);
        QVERIFY(QFile::exists(saved));

        // A lower-case extension is offered as well.
        const QString lower = folder.filePath(QStringLiteral("copy.bin"));
        QVERIFY(QFile::copy(saved, lower));
        AnswerFileDialog(lower);
        QTest::mouseClick(&h.find<QPushButton>("OpenFileCmdBtn"), Qt::LeftButton);
        QCOMPARE(h.panel(2), QStringLiteral("copy.bin"));
        QCOMPARE(h.panel(8), QString());

        // An empty path stands for a cancelled dialog.
        AnswerFileDialog({});
        QTest::mouseClick(&h.find<QPushButton>("OpenFileCmdBtn"), Qt::LeftButton);
        QCOMPARE(h.panel(8), QStringLiteral("File is not selected."));
    }

    void writeDisablesTheButtonsWhileItRuns() {
        Harness h;
        // Looks at the window every 100 ms of the exchange.
        int disabledLooks = 0;
        // A std::function rather than a plain lambda, because it has to name itself to post the
        // next look. It goes on only while the transfer runs, so the looks end with it.
        std::function<void()> look = [&] {
            // The transfer runs for a while before the buttons are disabled, so an early look may
            // find them enabled; the cursor is checked only in looks that find them disabled.
            if (!AnyButtonEnabled(h)) {
                ++disabledLooks;
                QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
            if (h.setup.transfer().running()) {
                h.pump.clock().postAfter(100ms, look);
            }
        };
        h.pump.clock().postAfter(100ms, look);
        QTest::mouseClick(&h.find<QPushButton>("WriteEEPROMCmdBtn"), Qt::LeftButton);
        // At least eleven looks, 100 ms apart, so the buttons were disabled for a second or more
        // of virtual time.
        QVERIFY(disabledLooks > 10);
        QCOMPARE(h.panel(8), QStringLiteral("Write EEPROM OK"));
        for (const char* name : kButtons) {
            QVERIFY2(h.find<QPushButton>(name).isEnabled(), name);
        }
        // Qt keeps override cursors on a stack, so a null one means that each cursor set was also
        // restored.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void closeDuringATransferWaitsForItsEnd() {
        Harness h;
        // At 50 ms the Read started below is under way: the close must neither hide the window nor
        // end the setup yet, but has to be remembered until the transfer is over.
        h.pump.clock().postAfter(50ms, [&] {
            h.window.close();
            QVERIFY(h.window.isVisible());
            QVERIFY(!h.setup.ended());
        });
        QTest::mouseClick(&h.find<QPushButton>("ReadEEPROMCmdBtn"), Qt::LeftButton);
        // The OK shows that the Read ran to its end and was not cut short by the close.
        QCOMPARE(h.panel(8), QStringLiteral("Read EEPROM OK"));
        QVERIFY(h.setup.ended());
        QVERIFY(!h.window.isVisible());
        QVERIFY(!h.controller.exclusive());
    }

    // Presses each file button 150 ms into a Read, when the input devices are held but the button
    // still takes clicks.
    void noFileDialogWhileATransferHoldsTheLine() {
        Harness h;
        bool dialogShown = false;
        for (const char* button : {"OpenFileCmdBtn", "SaveFileCmdBtn"}) {
            // Before the buttons are disabled, the keyboard and mouse are already taken.
            h.pump.clock().postAfter(150ms, [&h, &dialogShown, button] {
                QVERIFY(h.controller.exclusive());
                // Queued before the press because a dialog would block inside it. The timer would
                // then fire in the dialog's own event loop, note the dialog and reject it, so a
                // failure is reported and does not hang the test.
                QTimer::singleShot(0, [&dialogShown] {
                    if (QWidget* dialog = QApplication::activeModalWidget()) {
                        dialogShown = true;
                        static_cast<QDialog*>(dialog)->reject();
                    }
                });
                QTest::mouseClick(&h.find<QPushButton>(button), Qt::LeftButton);
            });
            QTest::mouseClick(&h.find<QPushButton>("ReadEEPROMCmdBtn"), Qt::LeftButton);
            QCOMPARE(h.panel(8), QStringLiteral("Read EEPROM OK"));
            QVERIFY2(!dialogShown, button);
        }
    }

    // Once a transfer gives the buttons back, its keyboard reset still runs for a moment; a press
    // then acts once the transfer has ended, from a mouse or a screen reader alike.
    void firstPressOnAButtonGivenBackActs_data() {
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("byScreenReader");
        QTest::newRow("Load after a Read")
            << QStringLiteral("ReadEEPROMCmdBtn") << QStringLiteral("OpenFileCmdBtn") << false;
        QTest::newRow("Load after a Write, by a screen reader")
            << QStringLiteral("WriteEEPROMCmdBtn") << QStringLiteral("OpenFileCmdBtn") << true;
        QTest::newRow("Save after a Read")
            << QStringLiteral("ReadEEPROMCmdBtn") << QStringLiteral("SaveFileCmdBtn") << false;
        QTest::newRow("Read after a Write")
            << QStringLiteral("WriteEEPROMCmdBtn") << QStringLiteral("ReadEEPROMCmdBtn") << false;
    }

    // The press comes from PressWhenGivenBack while the outer click on the transfer button is
    // still running, so its effect can be checked as soon as that click returns.
    void firstPressOnAButtonGivenBackActs() {
        QFETCH(QString, transfer);
        QFETCH(QString, button);
        QFETCH(bool, byScreenReader);
        Harness h;
        // Stands ready before the transfer starts, to cancel and count the dialogs that the press
        // opens.
        const fakes::FileDialogCanceller dialogs;
        auto& pressed = h.find<QPushButton>(qPrintable(button));
        const PressWhenGivenBack press(h, pressed, [&pressed, byScreenReader] {
            if (byScreenReader) {
                // The press shows the button down for a moment before it clicks; the click must
                // still come during the transfer, as it does at its real pace.
                const QSignalSpy clicked(&pressed, &QAbstractButton::clicked);
                QAccessible::queryAccessibleInterface(&pressed)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
                QVERIFY(QTest::qWaitFor([&clicked] { return !clicked.isEmpty(); }));
            } else {
                QTest::mouseClick(&pressed, Qt::LeftButton);
            }
        });

        QTest::mouseClick(&h.find<QPushButton>(qPrintable(transfer)), Qt::LeftButton);

        // Fails the test if the button was never given back during the transfer, rather than
        // leaving the checks below to fail for a less clear reason.
        QVERIFY(press.pressed());
        if (button == QStringLiteral("ReadEEPROMCmdBtn")) {
            // One for the Write and one for the Read that the press asked for; a lost press would
            // leave the count short.
            QCOMPARE(DriverCalls(h, emulator::DriverOp::kBeginExclusive), 2);
            QCOMPARE(h.panel(8), QStringLiteral("Read EEPROM OK"));
        } else {
            // Exactly one dialog: the press was neither lost nor acted on twice.
            QCOMPARE(dialogs.cancelled(), 1);
        }
    }

    // Tries to start a transfer 10 ms into the shutdown, well inside its wait for the keyboard.
    void shutdownTakesNoTransferAndAlwaysEnds() {
        Harness h;
        // The shutdown's keyboard reset waits some 500 ms for the keyboard's answers.
        h.pump.clock().postAfter(10ms, [&] {
            QVERIFY(!AnyButtonEnabled(h));
            QTest::mouseClick(&h.find<QPushButton>("ReadEEPROMCmdBtn"), Qt::LeftButton);
            // Goes through the form's own button, past the disabled widget that stops the mouse
            // click above, so the setup itself has to refuse the transfer.
            h.setup.form().WriteEEPROMCmdBtn.click();
        });
        QTest::mouseClick(&h.find<QPushButton>("CloseCmdBtn"), Qt::LeftButton);
        QVERIFY(h.setup.ended());
        QVERIFY(!h.window.isVisible());
        const std::vector<emulator::PortByte> written = h.controller.writtenBytes();
        // Looks through the bytes written in the controller's whole life; the setting-mode byte on
        // the data port would mean that one of the two attempts got through.
        QVERIFY(
            std::ranges::find(written, emulator::PortByte{link::kDataPort, reader::kSettingMode}) ==
            written.end());
    }

    void shutdownDoesNotOpenADriverThatFailedAtStartUp() {
        Harness h(FactoryEeprom(), {.openFails = true});
        // The failed attempt at start-up is itself in the transcript, so the count is 1 before the
        // close and has to be 1 after it.
        QCOMPARE(DriverCalls(h, emulator::DriverOp::kOpen), 1);
        QTest::mouseClick(&h.find<QPushButton>("CloseCmdBtn"), Qt::LeftButton);
        QVERIFY(h.setup.ended());
        QCOMPARE(DriverCalls(h, emulator::DriverOp::kOpen), 1);
    }

    void readJudgesTheChecksumOnTheBytesAsTheyArrived() {
        // Sound settings that the window stores otherwise once shown: speed "120" with a low bit
        // set, which showing clears.
        image::ConfigImage sound = image::FactoryImage();
        image::Set(sound, image::kKBSpeed, 0x81);
        // Computed after the speed byte is set, so that the checksum covers 0x81. Showing turns
        // that byte into 0x80, so a check made after the settings are shown would judge other
        // bytes than those the reader sent.
        image::ComputeChecksum(sound);
        Harness h(emulator::EepromOf(sound));
        QTest::mouseClick(&h.find<QPushButton>("ReadEEPROMCmdBtn"), Qt::LeftButton);
        QCOMPARE(h.panel(8), QStringLiteral("Read EEPROM OK"));
        QCOMPARE(h.find<QComboBox>("KBSpeedCombo").currentText(), QStringLiteral("120"));
    }

    void saveDialogAddsTheExtension() {
        Harness h;
        const QTemporaryDir folder;
        fakes::TypeIntoFileDialog(folder.path(), QStringLiteral("reader1"));
        QTest::mouseClick(&h.find<QPushButton>("SaveFileCmdBtn"), Qt::LeftButton);
        // Lists the whole folder, so it also shows that no second file was left under the bare
        // name.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"reader1.BIN"});
    }

    void closeSignalClosesLikeTheCloseBox() {
        Harness h;
        // Has to exist before the signal is raised; with no handler installed, SIGTERM would end
        // the test process.
        const CloseSignals closeSignals([&h] { h.window.closeOnSignal(); });
        std::raise(SIGTERM);
        // The handler only wrote to the pipe; the close runs from the event loop.
        QVERIFY(!h.setup.ended());
        // One pass of the event loop is enough to take the signal from the pipe and run the whole
        // close.
        QCoreApplication::processEvents();
        QVERIFY(h.setup.ended());
        QVERIFY(!h.window.isVisible());
    }

    void closeSignalEndsAnOpenFileDialog() {
        Harness h;
        bool signalled = false;
        const CloseSignals closeSignals([&] {
            // Set before the close is asked for, so that a look from then on judges the dialog and
            // does not go on waiting.
            signalled = true;
            h.window.closeOnSignal();
        });
        bool dialogOutlivedTheSignal = false;
        // Looks once the signal has been taken from the event loop; the dialog must be gone then.
        std::function<void()> look = [&] {
            // The signal arrives through the event loop, so the first look may come too early; it
            // then tries again every 10 ms.
            if (!signalled) {
                QTimer::singleShot(10, look);
            } else if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialogOutlivedTheSignal = true;
                // Closes a dialog that should have gone, so that the click below returns and the
                // failure is reported.
                static_cast<QDialog*>(dialog)->reject();
            }
        };
        // Fires inside the event loop of the dialog that the click below opens, so the signal is
        // raised while the dialog is up.
        QTimer::singleShot(0, [&] {
            std::raise(SIGTERM);
            look();
        });
        QTest::mouseClick(&h.find<QPushButton>("OpenFileCmdBtn"), Qt::LeftButton);
        QVERIFY(signalled);
        QVERIFY(!dialogOutlivedTheSignal);
        QVERIFY(h.setup.ended());
        QVERIFY(!h.window.isVisible());
    }
};

}  // namespace talverk::app

// Supplies main() with a QApplication and runs the slots above. The include after it has to stay:
// the class is declared in a .cpp file, so its generated meta-object code is compiled only from
// there.
QTEST_MAIN(talverk::app::MainWindowTest)
#include "main_window_test.moc"
